/*
 * Makes synthetic pictures and writes them, or parts of files, in GIF and WebP form. The GIF
 * functions return separate blocks that a caller joins into a file, with an LZW encoder for the
 * pixels whose options can vary the stream. WebP goes through libwebp's encoder.
 */
#include "tests/support/codec/image_files.h"

#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace codec_test {

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

std::unique_ptr<CKV_DIBitmap> Photograph(int width, int height, KV_DIBFormat format) {
  auto bitmap = KV_NewBitmap(width, height, format);
  const int channels = bitmap->bpp() / 8;
  for (int y = 0; y < height; ++y) {
    const Bytes grain = Noise(static_cast<size_t>(width) * channels, y + 1);
    for (int i = 0; i < width * channels; ++i) {
      // i / channels is the pixel's column, and i % channels shifts the wave for each channel. The
      // sum stays between 15 and 238, so the cast does not wrap.
      const double shade = std::sin(i / channels / 37.0 + i % channels) * std::cos(y / 53.0);
      bitmap->GetWritableScanline(y)[i] = static_cast<uint8_t>(125 + 110 * shade + grain[i] % 4);
    }
  }
  return bitmap;
}

Bytes GifHeader(uint16_t width, uint16_t height) {
  // 0x80 announces a global table, and its zero size bits mean two colours, the two triples at the
  // end.
  return Join({ToBytes("GIF89a"), LittleEndian(width, height), {0x80, 1, 49}, {1, 2, 3, 4, 5, 6}});
}

Bytes GifDescriptor(const CKV_Rect& rect, uint8_t packed_fields) {
  // The explicit types fix the field widths at 1, 8 and 1 bytes, whatever the types in the
  // rectangle.
  return LittleEndian<char, uint16_t, uint16_t, uint16_t, uint16_t, uint8_t>(
      ',', rect.left, rect.top, rect.Width(), rect.Height(), packed_fields);
}

// Pixels must be below the clear code. With 8-bit codes, the pixels 7 7 7 become 256 (clear), 7,
// 258 (the new pair 7 7) and 257 (end).
Bytes GifImageData(std::span<const uint8_t> pixels, const GifLzwOptions& options) {
  constexpr uint32_t kTableSize = 4096;
  const uint32_t clear_code = 1 << options.min_code_size;
  std::unordered_map<uint32_t, uint32_t> table;
  uint32_t next_code = clear_code + 2;
  Bytes packed;
  size_t bit_count = 0;
  const auto put = [&](uint32_t code) {
    // The width follows next_code, lowest bit first: 9 bits up to 512 and 10 from 513. It stops at
    // 12 bits because next_code stops at 4096.
    for (uint32_t bit = 1; bit < next_code; bit <<= 1, ++bit_count) {
      if (bit_count % 8 == 0) packed.push_back(0);
      if (code & bit) packed.back() |= 1 << bit_count % 8;
    }
  };

  put(clear_code);
  for (size_t i = 0; i < pixels.size();) {
    uint32_t code = pixels[i++];
    for (; i < pixels.size() && table.contains(code << 8 | pixels[i]); ++i)
      code = table[code << 8 | pixels[i]];
    put(code);
    if (next_code < kTableSize) {
      if (i < pixels.size()) table[code << 8 | pixels[i]] = next_code;
      // Advances even after the last run, which adds no entry, because the width of the end code
      // depends on it.
      ++next_code;
    } else if (options.clear_when_full) {
      // Written while next_code is still 4096, so the clear code has 12 bits; resetting first
      // would shorten it. Without this option the table stays frozen and the codes stay at 12
      // bits.
      put(clear_code);
      table.clear();
      next_code = clear_code + 2;
    }
  }
  if (options.end_code) put(clear_code + 1);

  Bytes data = {static_cast<uint8_t>(options.min_code_size)};
  // block_size must lie between 1 and 255: the length takes one byte, and zero would never
  // advance.
  for (size_t start = 0; start < packed.size(); start += options.block_size) {
    const size_t size = std::min(options.block_size, packed.size() - start);
    data.push_back(static_cast<uint8_t>(size));
    data.insert(data.end(), &packed[start], &packed[start] + size);
  }
  data.push_back(0);
  return data;
}

Bytes EncodeWebp(const CKV_DIBitmap& bitmap, float quality) {
  // A quality of zero or less selects the lossless encoder, so lossy quality 0 cannot be
  // requested.
  const auto lossless = bitmap.HasAlpha() ? WebPEncodeLosslessBGRA : WebPEncodeLosslessBGR;
  const auto lossy = bitmap.HasAlpha() ? WebPEncodeBGRA : WebPEncodeBGR;
  const int pitch = static_cast<int>(bitmap.pitch());
  uint8_t* data = nullptr;
  const size_t size =
      quality > 0
          ? lossy(bitmap.GetBuffer(), bitmap.width(), bitmap.height(), pitch, quality, &data)
          : lossless(bitmap.GetBuffer(), bitmap.width(), bitmap.height(), pitch, &data);
  Bytes file(data, data + size);
  WebPFree(data);
  return file;
}

}  // namespace codec_test
