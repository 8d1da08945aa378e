// Decides what kind of font a dictionary describes.
#include <algorithm>

#include "graphics/fonts/font_names.h"
#include "pdf/font/cid_font.h"
#include "pdf/font/font.h"
#include "pdf/font/font_globals.h"
#include "pdf/font/truetype_font.h"
#include "pdf/font/type1_font.h"
#include "pdf/font/type3_font.h"
#include "pdf/objects/dictionary.h"

namespace {

// Chinese writers put GBK text into TrueType fonts, and name the family in GBK too.
bool IsChineseTrueTypeFont(const CPDF_Dictionary& font) {
  // Songti, Kaiti, Heiti, Fangsong and Xinsong.
  constexpr uint32_t kFamilies[] = {0xCBCECCE5, 0xBFACCCE5, 0xBADACCE5, 0xB7C2CBCE, 0xD0C2CBCE};
  // The name is compared through its 32-bit ID only. A family outside the list ends the check
  // before the descriptor is looked at.
  const uint32_t family = font.GetStringView("BaseFont").GetID();
  if (std::count(std::begin(kFamilies), std::end(kFamilies), family) == 0) return false;

  const CPDF_Dictionary* descriptor = font.GetDict("FontDescriptor");
  // A font that brings its own TrueType program stays a TrueType font, unless it also has a
  // CIDToGIDMap, which is an entry of CID fonts.
  if (descriptor && descriptor->KeyExist("FontFile2") && !font.KeyExist("CIDToGIDMap"))
    return false;
  const bool symbolic = descriptor && (descriptor->GetInteger("Flags") & font_flag::kSymbolic) != 0;
  // WinAnsiEncoding alone speaks for a plain TrueType font, but the symbolic flag overrules it. A
  // font without a descriptor counts as not symbolic.
  return symbolic || font.GetStringView("Encoding") != "WinAnsiEncoding";
}

std::unique_ptr<CPDF_Font> NewFontFor(const CPDF_Dictionary& dictionary) {
  const CKV_ByteStringView subtype = dictionary.GetStringView("Subtype");
  // The Chinese case must be tested before the plain TrueType one, which would otherwise take
  // those fonts too.
  if (subtype == "Type0" || (subtype == "TrueType" && IsChineseTrueTypeFont(dictionary)))
    return std::make_unique<CPDF_CIDFont>();
  if (subtype == "TrueType") return std::make_unique<CPDF_TrueTypeFont>();
  if (subtype == "Type3") return std::make_unique<CPDF_Type3Font>();
  // Any other subtype, even an unknown one, is treated as Type 1, so this function never answers
  // null.
  return std::make_unique<CPDF_Type1Font>();
}

}  // namespace

std::unique_ptr<CPDF_Font> PDF_LoadFont(CPDF_Document* document,
                                        const CPDF_Dictionary* dictionary) {
  std::unique_ptr<CPDF_Font> font = dictionary ? NewFontFor(*dictionary) : nullptr;
  if (!font) return nullptr;
  font->CreateTextCodec();
  // Both pointers must be set before LoadFromDict, which reads the dictionary at once and needs
  // the document to reach the page data.
  font->document_ = document;
  font->dictionary_ = dictionary;
  // The half-loaded font is destroyed here, and its members give back any font file that it had
  // taken.
  if (!font->LoadFromDict()) return nullptr;
  return font;
}

CPDF_Font* CPDF_Font::GetStockFont(CPDF_Document* document, CKV_ByteStringView name) {
  // The lookup works on a copy of the name, and only the index it answers is used afterwards, so
  // an alias and the standard name lead to the same stock font.
  CKV_ByteString standard_name = name;
  const KV_StandardFontIndex index = KV_GetStandardFontName(standard_name);
  CPDF_FontGlobals* globals = PDF_GetFontGlobals();
  return globals && index != kNoStandardFont ? globals->GetStockFont(document, index) : nullptr;
}
