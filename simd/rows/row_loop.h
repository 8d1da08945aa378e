// The one loop behind every plain row routine, and the descriptions of the rows that it takes.
//
// A clip row or an alpha row has one byte a pixel. Nothing here tests a row's pointer or length,
// and a width of 0 or less does nothing.

#pragma once

#include <cstdint>

#include "graphics/blend_type.h"

namespace simd {

inline constexpr int kRgbBytes = 3;
inline constexpr int kArgbBytes = 4;
inline constexpr int kCmykBytes = 4;

// Steps are in bytes. Without `alpha` the row is opaque.
template <typename Byte>
struct PixelRow {
  Byte* pixels;
  int step;
  Byte* alpha = nullptr;
  int alpha_step = 1;
};

using SourceRow = PixelRow<const uint8_t>;
using DestRow = PixelRow<uint8_t>;

// 3-byte pixels beside an alpha row, or, without one, 4-byte pixels that end in their alpha.
template <typename Byte>
constexpr PixelRow<Byte> Argb(Byte* pixels, Byte* alpha = nullptr) {
  if (alpha) return {pixels, kRgbBytes, alpha};
  return {pixels, kArgbBytes, pixels + kRgbBytes, kArgbBytes};
}

// Indices of 8 bits, or of 1 bit from `bit_offset` on, most significant first.
struct PaletteRow {
  const uint8_t* indices;
  const uint32_t* palette;
  int bits;
  int bit_offset = 0;
  const uint8_t* alpha = nullptr;
};

// What the bytes of a destination pixel are. A source pixel has the same ones, except that its
// blue always comes first.
enum class Colorants {
  kBgr,
  kRgb,
  kCmyk,
  kInks,  // As many as the pixel has bytes. The non-separable blends leave such a row untouched.
};

// Whether a destination pixel of alpha 0 takes the source's colour even where nothing is painted.
// It stays invisible either way.
enum class EmptyPixel { kTakesColor, kKeepsColor };

// ISO 32000, 11.3.6. The source's alpha is scaled by `clip`, which may be null. Undefined types
// below hue act as normal, and those above luminosity blend to the backdrop.
void CompositeRow(Colorants colorants, DestRow dest, SourceRow source, int width,
                  KV_BlendType blend, const uint8_t* clip = nullptr,
                  EmptyPixel empty = EmptyPixel::kTakesColor);

// The same with the normal blend, for kBgr (entries 0x..RRGGBB) and kCmyk (0xCCMMYYKK).
void CompositePaletteRow(Colorants colorants, DestRow dest, PaletteRow source, int width,
                         const uint8_t* clip);

// An opaque row onto one of the same layout, every byte included. `dest_alpha` may be null.
void CopyRow(uint8_t* dest, const uint8_t* source, int width, int pixel_bytes,
             uint8_t* dest_alpha = nullptr);

}  // namespace simd
