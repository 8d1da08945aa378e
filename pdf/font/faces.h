// What the PDF fonts do with a FreeType face. Callers hold the graphics module's lock.
#pragma once

#include <cstdint>

#include "core/geometry/rect.h"
#include "graphics/fonts/font.h"
#include "graphics/fonts/font_engine.h"
#include "pdf/cmap/collections.h"

struct PDF_CharmapId {
  uint16_t platform;
  uint16_t encoding;
};

inline constexpr PDF_CharmapId kMacRomanCharmap = {1, 0};
inline constexpr PDF_CharmapId kWindowsSymbolCharmap = {3, 0};
inline constexpr PDF_CharmapId kWindowsUnicodeCharmap = {3, 1};

// Font units as thousandths of an em. Half a unit is added whatever the sign.
int32_t PDF_ScaleFontUnits(int64_t value, FT_Face face);

// Each makes the first such charmap current, and answers whether the face has one.
bool PDF_SelectCharmap(FT_Face face, PDF_CharmapId id);
bool PDF_SelectNonUnicodeCharmap(FT_Face face);

// The coding's own charmap, else the Unicode one, else the first.
void PDF_SelectCharmapByCoding(FT_Face face, PDF_CMapCoding coding);

namespace pdf {

inline bool SelectUnicodeCharmap(FT_Face face) {
  return FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
}

// The encoding of the charmap for a CJK code page; FT_ENCODING_NONE for any other coding.
FT_Encoding CharmapEncodingOf(PDF_CMapCoding coding);

// The glyph of a character in a Mac Roman charmap or, when that has no code for it, by its name.
uint32_t MacRomanGlyph(FT_Face face, uint32_t unicode, const char* name);

// The box of a glyph loaded without scaling, in thousandths of an em.
CKV_Rect GlyphBox(const FT_Glyph_Metrics& metrics, FT_Face face);

// Makes the charmap that is current now current again at the end of the scope.
class [[nodiscard]] ScopedCharmap {
 public:
  explicit ScopedCharmap(FT_Face face) : face_(face), charmap_(face->charmap) {}
  ScopedCharmap(const ScopedCharmap&) = delete;
  ScopedCharmap& operator=(const ScopedCharmap&) = delete;
  // Unlike FT_Set_Charmap, this can also restore the absence of one.
  ~ScopedCharmap() { face_->charmap = charmap_; }

 private:
  const FT_Face face_;
  const FT_CharMap charmap_;
};

// Fits a multiple-master substitute, which all fonts share, to a glyph's width until the end of the
// scope. A width of 0 leaves the font alone.
class [[nodiscard]] ScopedDesign {
 public:
  ScopedDesign(CKV_Font& font, uint32_t glyph, int32_t width);
  ScopedDesign(const ScopedDesign&) = delete;
  ScopedDesign& operator=(const ScopedDesign&) = delete;
  ~ScopedDesign();

 private:
  CKV_Font* const adjusted_;
};

}  // namespace pdf
