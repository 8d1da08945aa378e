/*
 * Chooses, for each character of a CJK font that is not embedded, between a glyph of the
 * substitute face and one of a multiple-master face. GlyphOf turns to the multiple-master face
 * first where a fitted glyph is wanted, and otherwise asks the substitute's Unicode charmap.
 * There, kNoGlyph sends the search on to the charmap of the collection's code page, while 0 does
 * not. The lookups take the graphics lock themselves, so GlyphOf must be able to load the
 * multiple-master face before or between them, without that lock.
 */
#include "pdf/font/cjk_fallback_face.h"

#include FT_CID_H

#include <utility>

#include "graphics/graphics_module.h"
#include "pdf/font/cid_font.h"
#include "pdf/font/code_page_codes.h"
#include "pdf/font/faces.h"
#include "pdf/font/utf16.h"
#include "pdf/module_manager.h"

namespace {

using enum PDF_CharacterCollection;

bool IsHalfWidthCID(uint16_t cid) { return cid >= 3 && cid <= 94; }
bool IsAsciiUnicode(uint32_t unicode) { return unicode >= U'!' && unicode <= U'~'; }

int32_t MarkAsFallback(uint32_t glyph, bool* from_fallback) {
  // A missing glyph leaves the flag alone, so the caller does not measure the fallback face for
  // nothing.
  if (glyph == 0) return kNoGlyph;
  if (from_fallback) *from_fallback = true;
  return static_cast<int32_t>(glyph) | kFallbackGlyphBit;
}

}  // namespace

int32_t CPDF_CJKFallbackFace::GlyphOf(uint16_t cid, uint32_t unicode, bool* vertical_substitute,
                                      bool* from_fallback) {
  if (unicode == 0) return kNoGlyph;
  const bool fitted = WantsFittedGlyph(cid, unicode);
  // If the multiple-master face cannot be loaded, the character carries on to the substitute's
  // charmaps. Once it is loaded its answer is final, even when it lacks the character.
  if (fitted && !NeedsUnicodeRoute(cid) && EnsureMultipleMasterFace())
    return MarkAsFallback(FittedGlyphOfUnicode(unicode), from_fallback);

  int32_t glyph = PDF_GlyphByUnicodeCharmap(owner_, unicode, vertical_substitute);
  // A character that did not ask for fitting may still be lent a glyph, here by CID. This must
  // come before the code page is tried, whose own 0 is not treated so.
  if (glyph == 0 && !fitted)
    return MarkAsFallback(EnsureMultipleMasterFace() ? FittedGlyphOfCID(cid) : 0, from_fallback);
  if (glyph == kNoGlyph)
    glyph = PDF_GlyphByCodePage(owner_, unicode, owner_.collection(), vertical_substitute);
  // A character that wanted fitting reports a miss as kNoGlyph; for the others 0 is returned as it
  // is.
  return glyph == 0 && fitted ? kNoGlyph : glyph;
}

bool CPDF_CJKFallbackFace::WantsFittedGlyph(uint16_t cid, uint32_t unicode) const {
  const CPDF_ModuleManager* modules = PDF_GetModuleManager();
  const CKV_SubstFont* substitute = owner_.graphics_font().subst_font();
  if (!modules || !modules->IsCJKFallbackEnabled() || !substitute || !owner_.HasWidths())
    return false;
  constexpr uint32_t kHowFound = CKV_SubstFont::kFromCodePage | CKV_SubstFont::kExactMatch;
  // The substitute must have been picked by code page and not by an exact match, whose own letters
  // are kept.
  if ((substitute->flags & kHowFound) != CKV_SubstFont::kFromCodePage) return false;
  const bool chinese = owner_.collection() == kGB1 || owner_.collection() == kCNS1;
  return chinese ? IsHalfWidthCID(cid) : IsAsciiUnicode(unicode);
}

// The yen sign and the transformed glyphs rely on the habits of a Japanese font.
bool CPDF_CJKFallbackFace::NeedsUnicodeRoute(uint16_t cid) const {
  // SubstituteGlyph has already turned the yen sign into U+005C, which a face without the Japanese
  // habit would draw as a reverse solidus.
  constexpr uint16_t kYenSignCID = 61;
  return owner_.collection() == kJapan1 &&
         (cid == kYenSignCID || owner_.FindJapan1VerticalTransform(cid));
}

// The font manager's lock comes before the graphics lock, so that one is not held here.
bool CPDF_CJKFallbackFace::EnsureMultipleMasterFace() {
  // The attempt is recorded before the load, so a failed one is not repeated for every glyph.
  if (!std::exchange(load_tried_, true)) font_.LoadMultipleMaster(flags_, weight_, italic_angle_);
  return font_.face() != nullptr;
}

uint32_t CPDF_CJKFallbackFace::FittedGlyphOfUnicode(uint32_t unicode) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  // A simple font that shares the face may have left another charmap selected.
  pdf::SelectUnicodeCharmap(font_.face());
  return FT_Get_Char_Index(font_.face(), unicode);
}

// Only a CID-keyed face, which a font source may supply, has any.
uint32_t CPDF_CJKFallbackFace::FittedGlyphOfCID(uint16_t cid) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  FT_UInt own_cid = 0;
  // The call only tests whether the face is CID-keyed and has a glyph at this index. The CID it
  // reports is ignored, and the given one is returned as the glyph index.
  return FT_Get_CID_From_Glyph_Index(font_.face(), cid, &own_cid) == 0 ? cid : 0;
}

int32_t PDF_GlyphByUnicodeCharmap(CPDF_CIDFont& font, uint32_t unicode, bool* vertical_substitute) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  const FT_Face face = font.graphics_font().face();
  if (!face || !face->charmap) return kNoGlyph;
  // A charmap that is already Unicode is kept. When none can be selected, only Shift-JIS is worth
  // a lookup by code page, and any other encoding gives 0.
  if (face->charmap->encoding != FT_ENCODING_UNICODE && !pdf::SelectUnicodeCharmap(face))
    return face->charmap->encoding == FT_ENCODING_SJIS ? kNoGlyph : 0;
  return font.GlyphIndexWithVertical(unicode, vertical_substitute);
}

int32_t PDF_GlyphByCodePage(CPDF_CIDFont& font, uint32_t unicode,
                            PDF_CharacterCollection collection, bool* vertical_substitute) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  const FT_Face face = font.graphics_font().face();
  if (!face || face->num_charmaps == 0 || collection == kUnknown) return kNoGlyph;
  const PDF_CMapCoding coding = pdf::NativeCoding(collection);
  const CKV_CharMap code_page(pdf::IsCJK(collection) ? pdf::CodePageOf(coding) : kSystemCodePage);
  // The charmap is asked with the character's code in the code page: in Shift-JIS, U+3042 has the
  // bytes 82 A0 and so the code 0x82A0.
  const CKV_ByteString bytes = code_page.GetByteString(pdf::TextOfCodePoint(unicode));

  // Created before the selection, so that it puts the earlier charmap back after the lookup.
  const pdf::ScopedCharmap keep_charmap(face);
  FT_Select_Charmap(face, pdf::CharmapEncodingOf(coding));
  return font.GlyphIndexWithVertical(pdf::CodeOfBytes(bytes), vertical_substitute);
}
