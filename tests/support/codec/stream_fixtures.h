// Sample data for the stream codecs, and small conveniences for calling them.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "codec/scanline_decoder.h"
#include "core/memory/memory.h"

namespace codec_test {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Packs a text of 0s and 1s, most significant bit first. Spaces are skipped.
Bytes PackBits(std::string_view digits);

Bytes Noise(size_t size, uint32_t seed = 1);

// Words from a small vocabulary, with runs of one byte between them.
Bytes CompressibleData(size_t size);

// Unpadded rows, with 1 for white in the padding bits too.
struct BilevelImage {
  BilevelImage(int32_t width, int32_t height)
      : width(width), height(height), pixels(pitch() * height, 0xFF) {}

  size_t pitch() const { return (width + 7) / 8; }
  void FillBlack(int32_t y, int32_t start, int32_t end);

  int32_t width;
  int32_t height;
  Bytes pixels;
};

// Lines of glyph-like marks with ragged edges, as on a scanned page.
BilevelImage TextPage(int32_t width, int32_t height);

// Runs `produce(&out, &size)`, and answers a copy of its block if it succeeds.
template <typename Produce>
std::optional<Bytes> Output(Produce produce) {
  uint8_t* out = nullptr;
  uint32_t size = 0;
  const bool succeeded = produce(&out, &size);
  const HeapPtr<uint8_t[]> owner(out);
  if (!succeeded) return std::nullopt;
  return Bytes(out, out + size);
}

// The first `row_bytes` of each of the first `rows` rows, up to the first that is missing.
Bytes ReadRows(ICodec_ScanlineDecoder& decoder, int32_t rows, size_t row_bytes);

}  // namespace codec_test
