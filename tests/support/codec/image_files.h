// Sample pictures, and small writers for the image formats that the product only reads.

#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

#include "graphics/dib/dib_bitmap.h"
#include "tests/support/codec/stream_fixtures.h"

namespace codec_test {

Bytes Join(std::initializer_list<Bytes> parts);

// Each value in as many bytes as its type has.
template <typename... T>
Bytes LittleEndian(T... values) {
  const auto bytes_of = [](const auto& value) {
    const auto* first = reinterpret_cast<const uint8_t*>(&value);
    return Bytes(first, first + sizeof value);
  };
  return Join({bytes_of(values)...});
}

// Soft shapes with a little grain, in a format of whole bytes.
std::unique_ptr<CKV_DIBitmap> Photograph(int width, int height, KV_DIBFormat format);

// A header with a global table of two colours.
Bytes GifHeader(uint16_t width, uint16_t height);
Bytes GifDescriptor(const CKV_Rect& rect, uint8_t packed_fields = 0);

struct GifLzwOptions {
  int min_code_size = 8;
  bool clear_when_full = true;
  bool end_code = true;
  size_t block_size = 255;
};

// From the code size byte to the block terminator.
Bytes GifImageData(std::span<const uint8_t> pixels, const GifLzwOptions& options = {});

// Takes B, G, R or B, G, R, A pixels, and is lossless without a quality.
Bytes EncodeWebp(const CKV_DIBitmap& bitmap, float quality = 0);

}  // namespace codec_test
