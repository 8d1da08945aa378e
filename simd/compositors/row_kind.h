// What sets one compositor's rows apart from another's.

#pragma once

#include <cstdint>

namespace simd {

enum class Source {
  kArgb,            // 4-byte pixels, or 3-byte ones beside an alpha row.
  kArgb32,          // Always 4-byte pixels.
  kTranslatedArgb,  // The same, with the colour taken through the transform.
  kRgb,             // Opaque, 3 or 4 bytes a pixel.
  kCmyka,           // With or without an alpha row.
  kAlphaRow,        // Only alpha: the source row is an alpha row, or null for an opaque source.
  kBitPalette,
  kBytePalette,
  kBitMask,
  kByteMask,
  kColor,
};

enum class Dest {
  kArgb,    // 4-byte pixels, or 3-byte ones beside an alpha row.
  kArgb32,  // Always the first.
  kRgba,    // Always the second.
  kRgb,     // Opaque, 3 or 4 bytes a pixel. A fourth byte is kept.
  kArgb32RedFirst,
  kRgbRedFirst,
  kRect,  // Like kArgb, or opaque with a fourth byte of 255: each set-up says which.
  kGray,
  kGraya,
  kMask,
};

// The set-up operations of CKVHAL_SIMDContext.
enum class Setup {
  kCompositeRect,
  kMaskRow,
  kPaletteRow,
  kPaletteToGrayRow,
  kPaletteRowRgbByteOrder,
  kArgbRow,
  kArgbToRgbRow,
  kRgbToArgbRow,
  kRowWithClip,
  kRow,
  kRgbToMaskRow,
};

enum class Ignores { kNothing, kBlendType, kClip };

struct RowKind {
  Source source;
  Dest dest;
  Setup setup;
  Ignores ignores = Ignores::kNothing;

  // A colour source is made gray for these, through the transform if there is one.
  constexpr bool onto_gray() const { return dest == Dest::kGray || dest == Dest::kGraya; }
  constexpr bool onto_color() const { return !onto_gray() && dest != Dest::kMask; }
  constexpr bool red_first() const {
    return dest == Dest::kArgb32RedFirst || dest == Dest::kRgbRedFirst;
  }
  constexpr bool may_have_alpha_row() const {
    return dest == Dest::kArgb || dest == Dest::kRgba || dest == Dest::kRect ||
           dest == Dest::kGraya;
  }
  constexpr bool has_dest_alpha() const {
    return dest != Dest::kRgb && dest != Dest::kRgbRedFirst && dest != Dest::kGray;
  }
};

}  // namespace simd
