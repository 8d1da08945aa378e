// The work of drawing each glyph of a CFF, CFF2 or Type 1 font, its subroutine calls expanded, and
// of a TrueType font, its components expanded, counted before the font engine loads any glyph.
// Each subroutine is read once for each state in which it is entered, and each glyph's components
// once, so the count costs about the font's size however the calls fan out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/memory/heap_array.h"

namespace fonts {

// The unit of work is one charstring byte read by the interpreter; the engine spends some 150
// instructions on each when it loads a glyph.
//
// Bounds measured on real fonts: the TeX Gyre families as OpenType (CFF) and as Type 1, their CFF
// tables alone, the same written again by fontTools without subroutines and as small subsets with
// them, the groff Type 1 fonts and the built-in programs (102 fonts). The largest glyph there costs
// 3,548 bytes and the largest font 531,641; no font costs more than 3.1 times its size (a bare CFF
// table), since subroutines never shrink a real font much. A glyph may cost 37 times the largest
// real one, which the engine still draws in some 20 M instructions. A font may cost 16 times its
// size, and 4 KiB more for the smallest subsets: what a megabyte of fonts may have the engine do
// is then bounded near 2.5 G instructions, however its glyphs are shown.
inline constexpr uint64_t kGlyphWorkLimit = uint64_t{1} << 17;
inline constexpr uint64_t kFontWorkFloor = uint64_t{1} << 12;
inline constexpr uint64_t kFontWorkPerByte = 16;

// TrueType, in bytes of glyph records and points of outlines: real fonts cost at most 3.1 times
// their size (a CJK font whose composites share their parts) and no glyph more than 15,593
// (pictures); a composite may cost 8 times the dearest glyph record of its font.
inline constexpr uint64_t kTrueTypeWorkPerByte = 64;
inline constexpr uint64_t kComponentsWorth = 8;

// Reading the font's subroutines once in every state they are entered in may cost this many times
// the font's size; real fonts take at most 1.2 (most subroutines are entered in one state). The
// count stops where it passes this, within a glyph.
inline constexpr uint64_t kScanWorkPerByte = 64;

enum class CharstringFormat : uint8_t { kCff, kCff2, kType1, kTrueType };

struct CharstringWork {
  CharstringFormat format = CharstringFormat::kCff;
  bool beyond_reach = false;  // the count stopped at its own budget: the font is refused
  uint64_t font_work = 0;     // of the glyphs within the glyph bound, which alone are run
  // TrueType: a glyph may cost this much, less than the glyph bound when the font's allowance is
  // spent on its cheaper glyphs first.
  uint64_t glyph_limit = kGlyphWorkLimit;
  uint64_t largest_glyph_work = 0;
  uint64_t scan_work = 0;  // what the count itself read, up to where it stopped

  // By glyph in program order; a glyph whose charstring cannot be followed has UINT64_MAX.
  HeapArray<uint64_t> glyph_work;
  // CFF, CFF2 and TrueType: the font engine's index of each glyph (its CID in a CID-keyed font).
  HeapArray<uint32_t> engine_index;
  // Type 1: the name of each glyph, as offsets into `names` (one more than the glyphs).
  HeapArray<uint8_t> names;
  HeapArray<uint32_t> name_offsets;

  bool TooCostly(std::span<const uint8_t> font) const;
  bool GlyphTooCostly(size_t glyph) const { return glyph_work[glyph] > glyph_limit; }
};

// Null when the data is neither a CFF font (bare or in an sfnt), a CFF2 font, a TrueType font nor
// a Type 1 font. A font of that kind that cannot be read is answered with `beyond_reach`; a font
// with more than one kind of glyph table has the glyphs of each.
std::optional<CharstringWork> MeasureCharstrings(std::span<const uint8_t> font, int32_t face_index);

}  // namespace fonts
