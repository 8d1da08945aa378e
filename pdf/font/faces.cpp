/*
 * Chooses charmaps on a FreeType face, converts its units to thousandths of an em, and looks up
 * and measures glyphs. Choosing a charmap changes the face itself, so a later glyph lookup by any
 * user of that face goes through the last one chosen. ScopedCharmap is there for callers that must
 * put the old one back.
 */
#include "pdf/font/faces.h"

#include "core/numeric.h"
#include "pdf/font/encodings.h"

namespace {

// The face's own order decides between several matches. Without a match the current charmap stays
// as it was.
template <typename Predicate>
bool SelectFirstCharmap(FT_Face face, Predicate matches) {
  for (const FT_CharMap charmap : fonts::Charmaps(face)) {
    if (!matches(*charmap)) continue;
    FT_Set_Charmap(face, charmap);
    return true;
  }
  return false;
}

}  // namespace

int32_t PDF_ScaleFontUnits(int64_t value, FT_Face face) {
  const int32_t em = face->units_per_EM;
  // A face without an em size can't be scaled, so the value passes through, cut to 16 bits, and
  // the division by zero is avoided.
  if (em == 0) return static_cast<int16_t>(value);
  // The product is formed as a double, so a large value does not overflow before the cast
  // saturates it. With an em of 2048, 1024 units give (1024 + 1024000) / 2048 = 500.5 before the
  // cast.
  return SaturatingCast<int32_t>((em / 2 + static_cast<double>(value) * 1000) / em);
}

bool PDF_SelectCharmap(FT_Face face, PDF_CharmapId id) {
  return SelectFirstCharmap(face, [id](const FT_CharMapRec& charmap) {
    return charmap.platform_id == id.platform && charmap.encoding_id == id.encoding;
  });
}

bool PDF_SelectNonUnicodeCharmap(FT_Face face) {
  return SelectFirstCharmap(
      face, [](const FT_CharMapRec& charmap) { return charmap.encoding != FT_ENCODING_UNICODE; });
}

void PDF_SelectCharmapByCoding(FT_Face face, PDF_CMapCoding coding) {
  const FT_Encoding encoding = pdf::CharmapEncodingOf(coding);
  // FT_ENCODING_NONE says that the coding has no charmap of its own, so it is not asked for and
  // the Unicode one is tried next.
  if (encoding != FT_ENCODING_NONE && FT_Select_Charmap(face, encoding) == 0) return;
  if (!pdf::SelectUnicodeCharmap(face) && face->num_charmaps > 0)
    FT_Set_Charmap(face, face->charmaps[0]);
}

namespace pdf {

FT_Encoding CharmapEncodingOf(PDF_CMapCoding coding) {
  switch (coding) {
    case PDF_CMapCoding::kGB: return FT_ENCODING_PRC;
    case PDF_CMapCoding::kBig5: return FT_ENCODING_BIG5;
    case PDF_CMapCoding::kShiftJIS: return FT_ENCODING_SJIS;
    case PDF_CMapCoding::kKorean: return FT_ENCODING_WANSUNG;
    default: return FT_ENCODING_NONE;
  }
}

uint32_t MacRomanGlyph(FT_Face face, uint32_t unicode, const char* name) {
  // The code is only meaningful to FT_Get_Char_Index while a Mac Roman charmap is current, so the
  // caller must have selected one.
  const uint32_t code = PDF_GetCharCodeByEncodingTag(FT_ENCODING_APPLE_ROMAN, unicode);
  return code != 0 ? FT_Get_Char_Index(face, code) : FT_Get_Name_Index(face, name);
}

CKV_Rect GlyphBox(const FT_Glyph_Metrics& metrics, FT_Face face) {
  // The 64-bit copies keep the sums below from overflowing where FT_Pos has 32 bits. Each edge is
  // added up in font units first and scaled once.
  const int64_t left = metrics.horiBearingX, top = metrics.horiBearingY;
  return {PDF_ScaleFontUnits(left, face), PDF_ScaleFontUnits(top, face),
          PDF_ScaleFontUnits(left + metrics.width, face),
          PDF_ScaleFontUnits(top - metrics.height, face)};
}

// The pointer doubles as the flag for the destructor: it stays null when there is no width to fit
// or the font has no substitute record.
ScopedDesign::ScopedDesign(CKV_Font& font, uint32_t glyph, int32_t width)
    : adjusted_(width != 0 && font.subst_font() ? &font : nullptr) {
  if (adjusted_) font.AdjustMultipleMaster(glyph, width, font.subst_font()->weight);
}

ScopedDesign::~ScopedDesign() {
  // This asks for the defaults, not for the design that was set before, so scopes on the same font
  // should not be nested.
  if (adjusted_) adjusted_->SetMultipleMasterDefaults();
}

}  // namespace pdf
