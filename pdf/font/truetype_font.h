// TrueType fonts (ISO 32000-1, 9.6.3 and 9.6.6.4).
#pragma once

#include <cstdint>

#include "pdf/font/simple_font.h"

class CPDF_TrueTypeFont final : public CPDF_SimpleFont {
 public:
  CPDF_TrueTypeFont() : CPDF_SimpleFont(PDF_FontType::kTrueType) {}

  // The number in a name such as "g12", which writers give to glyphs without a name; otherwise 0.
  static uint32_t GlyphIndexFromName(CKV_ByteStringView name);

 private:
  enum class Charmap { kOther, kWindowsUnicode, kWindowsSymbol, kMacRoman };

  bool LoadFont() override { return LoadShared(); }
  void LoadGlyphMap() override;
  PDF_FontEncoding EncodingThatFitsFace() const;

  void MapTextFont(PDF_FontEncoding encoding);
  void MapInOrderFromFirstChar();
  Charmap SelectTextCharmap();
  void MapTextCode(uint32_t code, const char* name, Charmap charmap);
  void MapNamedCode(uint32_t code, const char* name, Charmap charmap);
  void MapCodeThatCharmapLacks(uint32_t code, const char* name);

  // Each answers whether its result stands.
  bool MapSymbolsByName(PDF_FontEncoding encoding);
  bool MapSymbolsByCode(PDF_FontEncoding encoding);
  bool MapSymbolsByMacCode();
  bool MapSymbolsByUnicode(PDF_FontEncoding encoding);
  void SetUnicodeByNameOrTable(uint32_t code, const char* name, PDF_FontEncoding encoding);

  bool named_symbols_ = false;  // MapSymbolsByName set the text of every code
  bool mac_text_ = false;       // MapSymbolsByMacCode did
};
