// Readers and writers of pixel rows, from which conversion and stretching are put together.
//
// A pixel travels as a word that holds its bytes in memory order, the first in the low bits: an
// ARGB value as it is, a CMYK value reversed. A reader is a callable (row, x) -> word.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/numeric.h"
#include "graphics/dib/dib_source.h"

namespace graphics {

// Where an Argb pixel keeps its alpha.
inline constexpr int kAlphaOffset = 3;

inline constexpr uint32_t kOpaque = 0xFF000000;

template <int kBytes>
uint32_t LoadPixel(const uint8_t* pixel) {
  if constexpr (kBytes == 1) return *pixel;
  if constexpr (kBytes == 3) return LoadLE<uint16_t>(pixel) | uint32_t{pixel[2]} << 16;
  if constexpr (kBytes == 4) return LoadLE<uint32_t>(pixel);
}

template <int kBytes>
void StorePixel(uint8_t* pixel, uint32_t word) {
  if constexpr (kBytes == 1) {
    *pixel = static_cast<uint8_t>(word);
  } else if constexpr (kBytes == 3) {
    StoreLE<uint16_t>(pixel, static_cast<uint16_t>(word));
    pixel[2] = static_cast<uint8_t>(word >> 16);
  } else {
    StoreLE<uint32_t>(pixel, word);
  }
}

template <int kBytes>
struct DirectReader {
  uint32_t operator()(const uint8_t* row, int x) const {
    return LoadPixel<kBytes>(row + static_cast<size_t>(x) * kBytes);
  }
};

// The words that the pixels of a 1-bit or 8-bit row stand for.
using ColorTable = std::array<uint32_t, CKV_DIBSource::kMaxPaletteSize>;

template <int kBits>
struct TableReader {
  uint32_t operator()(const uint8_t* row, int x) const {
    return table[kBits == 1 ? KV_GetBit(row, x) : row[x]];
  }

  const ColorTable& table;
};

// The source's palette, or the default one, as words.
inline ColorTable PaletteWords(const CKV_DIBSource& source) {
  ColorTable table{};
  for (int i = 0; i < source.palette_size(); ++i) {
    table[i] = source.IsCmyk() ? ByteSwap(source.GetPaletteArgb(i)) : source.GetPaletteArgb(i);
  }
  return table;
}

// Calls `use` with the reader for a depth: through `table` up to 8 bits, direct above.
template <typename Use>
auto WithReader(int bpp, const ColorTable& table, Use use) {
  if (bpp == 1) return use(TableReader<1>{table});
  if (bpp == 8) return use(TableReader<8>{table});
  return bpp == 24 ? use(DirectReader<3>{}) : use(DirectReader<4>{});
}

// How many bytes of each word are written, and how far apart.
enum class PixelLayout { kOneByte, kThreeBytes, kThreeOfFourBytes, kFourBytes };

template <int kBytes, int kStride, typename Reader>
void WritePixels(Reader read, const uint8_t* row, int left, int count, uint8_t* dest) {
  for (int x = left; x < left + count; ++x, dest += kStride) StorePixel<kBytes>(dest, read(row, x));
}

template <typename Reader>
void WritePixels(Reader read, const uint8_t* row, int left, int count, uint8_t* dest,
                 PixelLayout layout) {
  switch (layout) {
    case PixelLayout::kOneByte: return WritePixels<1, 1>(read, row, left, count, dest);
    case PixelLayout::kThreeBytes: return WritePixels<3, 3>(read, row, left, count, dest);
    case PixelLayout::kThreeOfFourBytes: return WritePixels<3, 4>(read, row, left, count, dest);
    case PixelLayout::kFourBytes: return WritePixels<4, 4>(read, row, left, count, dest);
  }
}

// The layout for pixels of `dest_bpp` bits, of which no more than `color_bytes` are known.
constexpr PixelLayout LayoutFor(int dest_bpp, int color_bytes = 4) {
  if (dest_bpp == 8) return PixelLayout::kOneByte;
  if (dest_bpp == 24) return PixelLayout::kThreeBytes;
  return color_bytes == 4 ? PixelLayout::kFourBytes : PixelLayout::kThreeOfFourBytes;
}

// Copies one channel of a row. A source step of 0 fills.
inline void CopyBytes(const uint8_t* source, size_t source_step, uint8_t* dest, size_t dest_step,
                      size_t count) {
  for (size_t i = 0; i < count; ++i) dest[i * dest_step] = source[i * source_step];
}

}  // namespace graphics
