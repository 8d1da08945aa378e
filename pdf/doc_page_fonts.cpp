// The fonts of a document's page data.
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/font/font.h"

namespace {

bool IsBoldJunicode(CKV_ByteStringView name) {
  constexpr int32_t kSubsetTagLength = 7;
  if (name.GetLength() > kSubsetTagLength && name[kSubsetTagLength - 1] == '+')
    name = name.Mid(kSubsetTagLength);
  return name == "Junicode,Bold" || name == "Junicode,BoldItalic";
}

bool DeservesMarker(CPDF_Font& font) {
  if (const CKV_SubstFont* substitute = font.graphics_font().subst_font())
    return !(substitute->flags & CKV_SubstFont::kMultipleMaster) && !substitute->cjk_substitute;
  if (font.type() == PDF_FontType::kType1 || font.type() == PDF_FontType::kCID) return false;
  return !IsBoldJunicode(font.base_font());
}

}  // namespace

CPDF_Font* CPDF_DocPageData::GetFont(const CPDF_Dictionary* dictionary, bool find_only) {
  if (!dictionary) return nullptr;
  if (find_only) return fonts_.Retain(fonts_.Find(dictionary));
  return fonts_.Get(dictionary, [&] {
    std::unique_ptr<CPDF_Font> font = PDF_LoadFont(document_, dictionary);
    if (font) font->SetMarker(DeservesMarker(*font));
    return font;
  });
}

PDF_CacheEntry<CPDF_Font>* CPDF_DocPageData::FindFontEntry(const CPDF_Dictionary* dictionary) {
  return fonts_.Find(dictionary);
}

void CPDF_DocPageData::ReleaseFont(const CPDF_Dictionary* dictionary, bool force) {
  fonts_.Release(fonts_.Find(dictionary), force);
}

CPDF_Font* PDF_GetFont(CPDF_Document* document, const CPDF_Dictionary* dictionary) {
  CPDF_DocPageData* page_data = PDF_GetPageData(document);
  return page_data ? page_data->GetFont(dictionary) : nullptr;
}
