// libtiff as an independent coder of fax, LZW, PackBits and differenced data.

#pragma once

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <span>

#include "tests/support/codec/stream_fixtures.h"

namespace codec_test {

struct TiffStripFormat {
  uint16_t compression;
  int32_t width;
  int32_t height;
  int32_t samples = 1;
  int32_t bits = 8;
  uint16_t predictor = PREDICTOR_NONE;
  uint32_t group3_options = 0;
  int fax_mode = FAXMODE_CLASSF;  // of Group 3 data; FAXMODE_CLASSIC ends it with RTC
};

// A big-endian file in memory that holds one strip. libtiff's fax coders take 1 for black.
class TiffStrip {
 public:
  TiffStrip(const TiffStripFormat& format, Bytes pixels);

  // The compressed bytes.
  Bytes Encoded() const;
  bool Decode(std::span<uint8_t> pixels) const;

 private:
  using Handle = std::unique_ptr<TIFF, decltype(&TIFFClose)>;

  Handle Open(const char* mode);

  Bytes file_;
  size_t position_ = 0;
  Handle reader_{nullptr, TIFFClose};
};

inline Bytes Inverted(Bytes bytes) {
  for (uint8_t& byte : bytes) byte ^= 0xFF;
  return bytes;
}

}  // namespace codec_test
