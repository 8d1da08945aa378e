// Font programs for PDF fonts to embed or to be given as substitutes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graphics/fonts/external_fonts.h"
#include "graphics/fonts/subst_font.h"
#include "tests/support/graphics/test_font.h"

class CPDF_Font;

// A TrueType font of 16 glyphs, with an ascender of 800 and a descender of -200. Glyph n is
// 500 + n wide, and its box reaches from the origin to (50 n, 50 n).
test_font::Bytes TrueTypeProgram(const std::vector<test_font::Charmap>& charmaps,
                                 const test_font::Tables& more_tables = {});

// One of the library's own programs; see graphics/fonts/builtin_fonts.h.
test_font::Bytes BuiltinProgram(int32_t index);

// A GSUB table with one "vert" feature, which has one lookup with these subtables.
test_font::Bytes VerticalGsub(const std::vector<test_font::Bytes>& subtables);

// Asks the font everything about the codes of the string, and aborts on a broken promise.
void ExerciseFont(CPDF_Font& font, std::span<const uint8_t> string);

// While it lives, every substitute is the given program, found in the way that the flags tell.
class ScopedSubstitute : private IKV_FontSource {
 public:
  explicit ScopedSubstitute(test_font::Bytes program, uint32_t flags = 0, float width_scale = 0);
  ~ScopedSubstitute();

  FT_Face face() const { return face_.get(); }
  int16_t requested_weight() const { return requested_weight_; }

 private:
  FT_Face FindSubstFont(CKV_ByteStringView, bool, uint32_t, int16_t weight, int32_t, int32_t,
                        CKV_SubstFont* subst) override;
  FT_Face GetMultipleMasterFace(uint32_t font_flags, int16_t weight, int32_t italic_angle,
                                CKV_SubstFont* subst) override;
  void ReleaseFace(FT_Face) override {}

  const test_font::Bytes program_;
  const KV_FacePtr face_;
  const uint32_t flags_;
  const float width_scale_;
  int16_t requested_weight_ = 0;
};
