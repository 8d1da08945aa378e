// The work of loading each glyph of a TrueType 'glyf' table, counted before the font engine loads
// any: a glyph's own bytes and points, and a composite's components expanded, each glyph's total
// found once and remembered, so that the count costs about the table's size however deep the
// components nest.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/memory/heap_array.h"

namespace fonts::charstrings {

// Work by glyph index, or nothing when the font has no 'glyf' table. The unit is one byte of a
// glyph record or one point of an outline; a glyph that uses itself, through its components, has
// UINT64_MAX. `largest_own` is the most that one glyph's own record costs. False when there is
// no memory for the count.
std::optional<bool> MeasureGlyf(std::span<const uint8_t> font, int32_t face_index,
                                HeapArray<uint64_t>& glyph_work, uint64_t& largest_own);

}  // namespace fonts::charstrings
