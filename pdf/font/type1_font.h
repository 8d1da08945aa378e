// Type 1 fonts (ISO 32000-1, 9.6.2), and every font of an unknown subtype.
#pragma once

#include <cstdint>

#include "graphics/fonts/builtin_fonts.h"
#include "pdf/font/simple_font.h"

class CPDF_Type1Font final : public CPDF_SimpleFont {
 public:
  CPDF_Type1Font() : CPDF_SimpleFont(PDF_FontType::kType1) {}

  KV_StandardFontIndex standard_font() const { return standard_font_; }

  // A Type 1 font has no second choice of glyphs.
  int32_t GlyphOfCharCodeAlt(uint32_t /*code*/) override { return kNoGlyph; }

 private:
  bool LoadFont() override;
  void AssumeStandardFont();

  void LoadGlyphMap() override;
  void MapSfntSubstitute();
  void MapTextFont();
  void MapNamedCode(uint32_t code, const char* name, bool by_unicode);
  void MapSymbolicFont();
  void GuessUnicodesOfDifferences();
  char16_t UnicodeOfUnnamedCode(uint32_t code) const;

  KV_StandardFontIndex standard_font_ = kNoStandardFont;
};
