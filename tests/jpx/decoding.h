// Decodes into planes and compares them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/numeric.h"
#include "jpx/markers.h"
#include "tests/support/jpx/encoder.h"
#include "tests/support/jpx/jpx_file.h"

namespace jpx_test {

using Id = JpxLib_PropertyId;

// Lies far below what a sample of a few bytes can hold, so no delivered value equals it. Halving
// INT64_MIN leaves room for the subtraction in Matches, which would overflow near the true
// minimum.
inline constexpr int64_t kNotDelivered = INT64_MIN / 2;

struct Decoded {
  int32_t result = 0;
  Planes planes;  // from (0, 0) up to the furthest sample delivered
};

// Allocates planes at the size the properties report, lets the output callback fill them, then
// crops them to what arrived. A scale must therefore be set on the file beforehand. A file that
// did not open yields its open result and no planes.
inline Decoded Decode(const JpxFile& file, JpxLib_Rect region = {}) {
  if (file.open_result() != kJpxOk) return {file.open_result(), {}};
  Decoded decoded;
  std::vector<jpx::Area> extents(file.Get(Id::kComponents));
  for (int c = 0; c < std::ssize(extents); ++c) {
    const auto size = [&](Id id) { return jpx::Range{0, static_cast<int64_t>(file.Get(id, c))}; };
    // The plane spans the whole component even when `region` is small, as the delivered size is
    // known only afterwards.
    decoded.planes.emplace_back(jpx::Area{size(Id::kWidth), size(Id::kHeight)}, kNotDelivered);
  }
  decoded.result =
      file.Decode(region, [&](const uint8_t* bytes, int c, int64_t y, int64_t x, int64_t count) {
        const size_t size = SampleBytes(file.Get(Id::kDepth, c));
        // The sign bit of the stored width, or 0 for unsigned samples. With two bytes it is
        // 0x8000: 0xFFFE becomes 0x7FFE by the exclusive or, and subtracting 0x8000 gives -2.
        const int64_t sign = static_cast<int64_t>(file.Get(Id::kSigned, c)) << (8 * size - 1);
        extents[c] = {{0, std::max(extents[c].x.end, x + count)},
                      {0, std::max(extents[c].y.end, y + 1)}};
        // Clipping shrinks the extent only if the delivery left the plane, so this must come
        // before the write. The non-zero return stops the decode and shows up as its result.
        if (extents[c].Clip(decoded.planes[c].area).size() != extents[c].size()) return 1;
        for (int64_t& sample : std::span(&decoded.planes[c](x, y), count)) {
          // A sample that already holds a value was delivered twice.
          if (sample != kNotDelivered) return 2;
          sample = 0;
          // Fills only the low `size` bytes, hence the zeroing before it, and moves `bytes` on to
          // the next sample.
          std::memcpy(&sample, std::exchange(bytes, bytes + size), size);
          sample = (sample ^ sign) - sign;
        }
        return 0;
      });
  // Gaps inside the extent keep kNotDelivered and so fail a later comparison.
  for (size_t c = 0; c < extents.size(); ++c)
    decoded.planes[c] = decoded.planes[c].Crop(extents[c]);
  return decoded;
}

inline Decoded Decode(const Bytes& data) { return Decode(JpxFile(data)); }

// Compares sizes and samples, wherever the planes lie.
inline testing::AssertionResult Matches(const Decoded& decoded, const Planes& expected,
                                        int64_t tolerance = 0) {
  if (decoded.result != kJpxOk) return testing::AssertionFailure() << "result " << decoded.result;
  if (decoded.planes.size() != expected.size())
    return testing::AssertionFailure() << "channel count";
  for (size_t c = 0; c < expected.size(); ++c) {
    const Plane& got = decoded.planes[c];
    const int64_t width = got.area.x.size();
    // With equal widths, equal sample counts imply equal heights.
    if (width != expected[c].area.x.size() || got.values.size() != expected[c].values.size())
      return testing::AssertionFailure()
             << "channel " << c << " is " << width << " x " << got.area.y.size();
    for (int64_t i = 0; i < std::ssize(got.values); ++i) {
      if (std::abs(got.values[i] - expected[c].values[i]) <= tolerance) continue;
      return testing::AssertionFailure()
             << "channel " << c << " at (" << i % width << ", " << i / width << ") is "
             << got.values[i] << ", not " << expected[c].values[i];
    }
  }
  return testing::AssertionSuccess();
}

// The position of the marker's occurrence number `skip`, from 0.
inline size_t Find(const Bytes& data, uint16_t marker, int skip = 0) {
  const Bytes code = U16(marker);
  // Without a match the result is data.size(). Each further search starts one byte behind the last
  // match.
  auto at = std::search(data.begin(), data.end(), code.begin(), code.end());
  while (skip-- > 0) at = std::search(at + 1, data.end(), code.begin(), code.end());
  return at - data.begin();
}

// Works on its own copy. The bytes must fit behind `position`, as nothing grows here.
inline Bytes Overwrite(Bytes data, size_t position, const Bytes& bytes) {
  std::copy(bytes.begin(), bytes.end(), data.begin() + position);
  return data;
}

inline Bytes Insert(Bytes data, size_t position, const Bytes& bytes) {
  data.insert(data.begin() + position, bytes.begin(), bytes.end());
  return data;
}

// Adds segments to the header of a tile-part.
inline Bytes InsertInTilePart(const Bytes& data, int tile_part, const Bytes& segments) {
  const size_t sot = Find(data, jpx::kSOT, tile_part);
  const uint32_t length = LoadBE<uint32_t>(&data[sot + 6]);
  // The SOT segment takes 12 bytes, with the tile-part's length at offset 6. The length grows by
  // what is inserted directly behind the segment.
  return Insert(Overwrite(data, sot + 6, U32(length + segments.size())), sot + 12, segments);
}

}  // namespace jpx_test
