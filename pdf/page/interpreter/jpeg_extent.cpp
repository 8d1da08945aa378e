#include "pdf/page/interpreter/jpeg_extent.h"

#include <algorithm>

#include "core/byte_reader.h"

namespace pdf {
namespace {

// ITU-T T.81, Table B.1.
constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kTemporary = 0x01;

// RSTm, SOI, EOI and TEM stand alone; every other marker begins a segment with a length.
bool StandsAlone(uint8_t marker) {
  return (marker >= 0xD0 && marker <= kEndOfImage) || marker == kTemporary;
}

// SOF0 to SOF15, less DHT, JPG and DAC.
bool IsFrameHeader(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The code of the next marker. Bytes before its prefix are skipped, as decoders skip them, and so
// are fill bytes (B.1.1.2).
std::optional<uint8_t> NextMarker(ByteReader& in) {
  const std::span<const uint8_t> rest = in.Rest();
  const auto prefix = std::ranges::find(rest, kMarkerPrefix);
  const auto code = std::find_if(prefix, rest.end(), [](uint8_t byte) { return byte != 0xFF; });
  if (code == rest.end() || !in.Skip(static_cast<size_t>(code - rest.begin()))) return std::nullopt;
  return in.U8();
}

// Entropy-coded data ends at a marker other than RSTm; a 0xFF within it is followed by 0x00
// (F.1.2.3).
bool SkipEntropyCodedData(ByteReader& in) {
  const std::span<const uint8_t> rest = in.Rest();
  for (auto byte = rest.begin(); (byte = std::find(byte, rest.end(), kMarkerPrefix)) != rest.end();
       ++byte) {
    const auto next = std::find_if(byte, rest.end(), [](uint8_t b) { return b != 0xFF; });
    if (next == rest.end()) break;
    if (*next != 0x00 && !(*next >= 0xD0 && *next <= 0xD7))
      return in.Skip(static_cast<size_t>(byte - rest.begin()));
    byte = next;
  }
  return false;
}

bool ReadFrameHeader(ByteReader segment, JpegExtent& extent) {
  return segment.ReadBE(extent.precision, extent.lines, extent.samples_per_line, extent.components);
}

}  // namespace

std::optional<JpegExtent> FindJpegExtent(std::span<const uint8_t> data) {
  ByteReader in(data);
  uint8_t prefix = 0, start = 0;
  if (!in.ReadBE(prefix, start) || prefix != kMarkerPrefix || start != kStartOfImage)
    return std::nullopt;
  JpegExtent extent;
  bool has_frame = false;
  for (;;) {
    const std::optional<uint8_t> marker = NextMarker(in);
    if (!marker || *marker == kStartOfImage) return std::nullopt;
    if (*marker == kEndOfImage) break;
    if (StandsAlone(*marker)) continue;
    const std::optional<uint16_t> length = in.BE<uint16_t>();
    if (!length || *length < 2) return std::nullopt;
    const std::optional<ByteReader> segment = in.SubReader(*length - 2u);
    if (!segment) return std::nullopt;
    if (IsFrameHeader(*marker) && !has_frame) has_frame = ReadFrameHeader(*segment, extent);
    if (*marker == kStartOfScan && !SkipEntropyCodedData(in)) return std::nullopt;
  }
  if (!has_frame) return std::nullopt;
  extent.size = in.position();
  return extent;
}

}  // namespace pdf
