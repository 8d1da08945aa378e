// The segment-mapped 'cmap' subtable (OpenType, format 4).
#pragma once

#include <cstdint>
#include <span>

#include "graphics/fonts/sfnt/table_builder.h"

namespace sfnt {

// The value of a glyph that no character maps to.
inline constexpr uint16_t kNoUnicode = 0xFFFF;

// Takes one value for each glyph, at most 65,535 of them. Of the glyphs that share a value, the
// lowest gets it. Fails when the subtable would be too long for its 16-bit length.
TableBuilder BuildCmapFormat4(std::span<const uint16_t> unicodes);

}  // namespace sfnt
