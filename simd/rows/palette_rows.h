// The plain row routines for palette sources, which always use the normal blend.
//
// An RGB entry is 0x..RRGGBB and a CMYK entry 0xCCMMYYKK. A palette must have an entry for every
// index that occurs. The clip row and the source alpha row may be null.

#pragma once

#include <cstdint>

#include "simd/rows/row_loop.h"

// Turns a row of palette indices into colours and lays them over the destination through
// simd::CompositePaletteRow. For a painted pixel the index picks a 32-bit entry, the entry is
// spread into blue-green-red or CMYK bytes, and these are mixed in by source alpha times clip. The
// 1-bit routines differ from the 8-bit ones in passing a bit offset and no source alpha. Whether
// that alpha is given also decides if an empty destination pixel takes colour where nothing is
// painted. In this routine `dest_bytes` is just the step, and a fourth byte stays as it was.
inline void KVDIB_CompositeRow_8bppRgb2Rgb_NoBlend(uint8_t* dest, const uint8_t* src,
                                                   const uint32_t* palette, int width,
                                                   int dest_bytes, const uint8_t* clip,
                                                   const uint8_t* src_alpha) {
  simd::CompositePaletteRow(simd::Colorants::kBgr, {dest, dest_bytes},
                            {.indices = src, .palette = palette, .bits = 8, .alpha = src_alpha},
                            width, clip);
}

// `dest_alpha` selects the path: given a row, the loop unites the alphas and weighs the colour by
// the result; given null, it would treat the destination as opaque. With `src_alpha` present, a
// pixel of coverage 0 over alpha 0 still takes its palette colour.
inline void KVDIB_CompositeRow_8bppRgb2Rgba_NoBlend(uint8_t* dest, const uint8_t* src, int width,
                                                    const uint32_t* palette, const uint8_t* clip,
                                                    uint8_t* dest_alpha, const uint8_t* src_alpha) {
  simd::CompositePaletteRow(simd::Colorants::kBgr, {dest, simd::kRgbBytes, dest_alpha},
                            {.indices = src, .palette = palette, .bits = 8, .alpha = src_alpha},
                            width, clip);
}

// Without an alpha row, simd::Argb points at byte 3 of the first pixel and steps by 4, so alpha is
// updated inside the pixels themselves.
inline void KVDIB_CompositeRow_8bppRgb2Argb_NoBlend(uint8_t* dest, const uint8_t* src, int width,
                                                    const uint32_t* palette, const uint8_t* clip,
                                                    const uint8_t* src_alpha) {
  simd::CompositePaletteRow(simd::Colorants::kBgr, simd::Argb(dest),
                            {.indices = src, .palette = palette, .bits = 8, .alpha = src_alpha},
                            width, clip);
}

// The entry's highest byte is stored first: 0x10203040 becomes the inks 0x10, 0x20, 0x30, 0x40.
// The destination is opaque, so an index under coverage 0 is not looked up.
inline void KVDIB_CompositeRow_8bppCmyk2Cmyk_NoBlend(uint8_t* dest, const uint8_t* src,
                                                     const uint32_t* palette, int width,
                                                     const uint8_t* clip,
                                                     const uint8_t* src_alpha) {
  simd::CompositePaletteRow(simd::Colorants::kCmyk, {dest, simd::kCmykBytes},
                            {.indices = src, .palette = palette, .bits = 8, .alpha = src_alpha},
                            width, clip);
}

// With `src_alpha` null, an empty pixel under clip 0 keeps its inks. With it given, the same pixel
// takes the entry's inks while its alpha stays 0.
inline void KVDIB_CompositeRow_8bppCmyk2Cmyka_NoBlend(uint8_t* dest, const uint8_t* src, int width,
                                                      const uint32_t* palette, const uint8_t* clip,
                                                      uint8_t* dest_alpha,
                                                      const uint8_t* src_alpha) {
  simd::CompositePaletteRow(simd::Colorants::kCmyk, {dest, simd::kCmykBytes, dest_alpha},
                            {.indices = src, .palette = palette, .bits = 8, .alpha = src_alpha},
                            width, clip);
}

// Pixel x uses bit `bit_offset` + x, so with an offset of 3, pixel 5 reads bit 8, the top bit of
// the second byte. The index is 0 or 1, so two palette entries are enough.
inline void KVDIB_CompositeRow_1bppRgb2Rgb_NoBlend(uint8_t* dest, const uint8_t* src,
                                                   int bit_offset, const uint32_t* palette,
                                                   int width, int dest_bytes, const uint8_t* clip) {
  simd::CompositePaletteRow(
      simd::Colorants::kBgr, {dest, dest_bytes},
      {.indices = src, .palette = palette, .bits = 1, .bit_offset = bit_offset}, width, clip);
}

// Coverage is the clip byte, or 255 without a clip row. At 0 an empty pixel keeps its colour; at
// 255 the palette colour is copied and the alpha becomes 255.
inline void KVDIB_CompositeRow_1bppRgb2Rgba_NoBlend(uint8_t* dest, const uint8_t* src,
                                                    int bit_offset, int width,
                                                    const uint32_t* palette, const uint8_t* clip,
                                                    uint8_t* dest_alpha) {
  simd::CompositePaletteRow(
      simd::Colorants::kBgr, {dest, simd::kRgbBytes, dest_alpha},
      {.indices = src, .palette = palette, .bits = 1, .bit_offset = bit_offset}, width, clip);
}

// The entry's top byte is never taken as alpha. Byte 3 of the pixel is raised by the coverage
// alone.
inline void KVDIB_CompositeRow_1bppRgb2Argb_NoBlend(uint8_t* dest, const uint8_t* src,
                                                    int bit_offset, int width,
                                                    const uint32_t* palette, const uint8_t* clip) {
  simd::CompositePaletteRow(
      simd::Colorants::kBgr, simd::Argb(dest),
      {.indices = src, .palette = palette, .bits = 1, .bit_offset = bit_offset}, width, clip);
}

// Clip 51 over ink 50 with an entry ink of 100 gives (50 * 204 + 100 * 51) / 255 = 60.
inline void KVDIB_CompositeRow_1bppCmyk2Cmyk_NoBlend(uint8_t* dest, const uint8_t* src,
                                                     int bit_offset, const uint32_t* palette,
                                                     int width, const uint8_t* clip) {
  simd::CompositePaletteRow(
      simd::Colorants::kCmyk, {dest, simd::kCmykBytes},
      {.indices = src, .palette = palette, .bits = 1, .bit_offset = bit_offset}, width, clip);
}

// The clip both raises the alpha and weighs the inks. Over alpha 255 the weight is the clip byte
// itself; over alpha 0, any clip above 0 copies the entry's inks whole and becomes the new alpha.
inline void KVDIB_CompositeRow_1bppCmyk2Cmyka_NoBlend(uint8_t* dest, const uint8_t* src,
                                                      int bit_offset, int width,
                                                      const uint32_t* palette, const uint8_t* clip,
                                                      uint8_t* dest_alpha) {
  simd::CompositePaletteRow(
      simd::Colorants::kCmyk, {dest, simd::kCmykBytes, dest_alpha},
      {.indices = src, .palette = palette, .bits = 1, .bit_offset = bit_offset}, width, clip);
}
