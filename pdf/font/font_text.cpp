// CPDF_Font's conversions between char codes and text.
#include <utility>

#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/font/font.h"
#include "pdf/font/unicode_map.h"
#include "pdf/font/unicode_map_parser.h"
#include "pdf/font/utf16.h"
#include "pdf/objects/objects.h"
#include "pdf/objects/stream_accessor.h"

// The lambdas capture nothing; the font they work on is the `this` stored beside them.
void CPDF_Font::CreateTextCodec() {
  text_codec_ = {
      [](CPDF_Font* font, const CKV_ByteString& codes) { return font->CodesToText(codes); },
      [](CPDF_Font* font, const CKV_WideString& text) { return font->TextToCodes(text); }, this};
}

// The flag is set before the work, so a map that fails to load is not tried again. Callers hold
// mutex_, which guards both the flag and the map.
void CPDF_Font::EnsureUnicodeMap() {
  if (std::exchange(unicode_map_loaded_, true)) return;
  const CPDF_Object* entry = dictionary_->GetElementValue("ToUnicode");
  if (const auto* stream = PDF_Cast<CPDF_Stream>(entry)) {
    unicode_map_ = LoadUnicodeMap(*stream);
  } else if (const auto* name = PDF_Cast<CPDF_Name>(entry); name && name->value() == "Identity-H") {
    unicode_map_ = PDF_MakeShared<CPDF_FontUnicodeMap>();
    if (unicode_map_) unicode_map_->SetIdentity();
  }
}

// Fonts of a document that name one stream share its map.
PDF_Shared<CPDF_FontUnicodeMap> CPDF_Font::LoadUnicodeMap(const CPDF_Stream& stream) const {
  // The parse depends on whether the font is a CID font, so the page data keeps the maps of the
  // two kinds apart.
  const bool cid = type_ == PDF_FontType::kCID;
  const auto parse = [&] {
    CPDF_StreamAccessor accessor;
    accessor.LoadAllData(&stream);
    return PDF_MakeShared<CPDF_FontUnicodeMap>(pdf::ParseUnicodeMap(accessor.span(), cid));
  };
  CPDF_DocPageData* page_data = PDF_GetPageData(document_);
  // A stream with object number 0 is parsed for this font alone.
  if (!page_data || stream.object_number() == 0) return parse();
  return page_data->unicode_maps(cid).Get(&stream, parse);
}

// The font's ToUnicode map comes first, then the single character of the encoding, then its
// sequence of characters. The text is empty when none of them knows the code.
CKV_WideString CPDF_Font::GetCharText(uint32_t code) {
  const CKV_ScopedLock lock(&mutex_);
  EnsureUnicodeMap();
  CKV_WideString text = unicode_map_ ? unicode_map_->Lookup(code) : CKV_WideString();
  if (!text.IsEmpty()) return text;
  if (const uint32_t unicode = UnicodeOfCharCode(code)) return pdf::TextOfCodePoint(unicode);
  UnicodesOfCharCode(code, text);
  return text;
}

uint32_t CPDF_Font::FindCharCode(uint32_t value) {
  const CKV_ScopedLock lock(&mutex_);
  EnsureUnicodeMap();
  const uint32_t code = unicode_map_ ? unicode_map_->ReverseLookup(value) : kNoCharCode;
  // Only in a Type 3 font is code 0 likely to be a real glyph.
  const bool found = code != kNoCharCode && (code != 0 || type_ == PDF_FontType::kType3);
  return found ? code : CharCodeOfUnicode(value);
}

// FindCharCode locks mutex_ again on the same thread, so the mutex has to be recursive. A failed
// search is remembered too, as kNoCharCode.
uint32_t CPDF_Font::SpaceCode() {
  const CKV_ScopedLock lock(&mutex_);
  if (!space_code_) space_code_ = FindCharCode(' ');
  return *space_code_;
}

CKV_WideString CPDF_Font::CodesToText(const CKV_ByteString& codes) {
  CKV_WideString text;
  // NextCharCode moves the position on; the loop has no step of its own.
  for (size_t position = 0; position < codes.span().size();) {
    const uint32_t code = NextCharCode(codes.span(), position);
    const CKV_WideString piece = GetCharText(code);
    // A code without text stands for itself, cut to 16 bits: 0x12345 becomes 0x2345.
    text += piece.IsEmpty() ? CKV_WideString(static_cast<char16_t>(code)) : piece;
  }
  return text;
}

CKV_ByteString CPDF_Font::TextToCodes(const CKV_WideString& text) {
  CKV_ByteString codes;
  for (CKV_WideStringView rest = text; !rest.IsEmpty();) {
    const uint32_t value = pdf::FirstPackedCharacter(rest);
    // A value above 0xFFFF was made from two units of the text, so both are passed over.
    rest = rest.Mid(value > 0xFFFF ? 2 : 1);
    const uint32_t code = FindCharCode(value);
    // A character that the font has no code for is left out of the result.
    if (code == kNoCharCode) continue;
    PDF_CharCodeBytes bytes;
    codes += CKV_ByteStringView(std::span(bytes).first(AppendCharCode(bytes, code)));
  }
  return codes;
}
