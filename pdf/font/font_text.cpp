// CPDF_Font's conversions between char codes and text.
#include <utility>

#include "pdf/font/font.h"
#include "pdf/font/unicode_map.h"
#include "pdf/font/unicode_map_parser.h"
#include "pdf/font/utf16.h"
#include "pdf/objects/objects.h"
#include "pdf/objects/stream_accessor.h"

void CPDF_Font::CreateTextCodec() {
  text_codec_ = {
      [](CPDF_Font* font, const CKV_ByteString& codes) { return font->CodesToText(codes); },
      [](CPDF_Font* font, const CKV_WideString& text) { return font->TextToCodes(text); }, this};
}

void CPDF_Font::EnsureUnicodeMap() {
  if (std::exchange(unicode_map_loaded_, true)) return;
  const CPDF_Object* entry = dictionary_->GetElementValue("ToUnicode");
  if (const auto* stream = PDF_Cast<CPDF_Stream>(entry)) {
    unicode_map_ = std::make_unique<CPDF_FontUnicodeMap>();
    if (unicode_map_) LoadUnicodeMap(*unicode_map_, *stream, type_ == PDF_FontType::kCID);
  } else if (const auto* name = PDF_Cast<CPDF_Name>(entry); name && name->value() == "Identity-H") {
    unicode_map_ = std::make_unique<CPDF_FontUnicodeMap>();
    if (unicode_map_) unicode_map_->SetIdentity();
  }
}

void CPDF_Font::LoadUnicodeMap(CPDF_FontUnicodeMap& map, const CPDF_Stream& stream, bool cid) {
  CPDF_StreamAccessor accessor;
  accessor.LoadAllData(&stream);
  map = pdf::ParseUnicodeMap(accessor.span(), cid);
}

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

uint32_t CPDF_Font::SpaceCode() {
  const CKV_ScopedLock lock(&mutex_);
  if (!space_code_) space_code_ = FindCharCode(' ');
  return *space_code_;
}

CKV_WideString CPDF_Font::CodesToText(const CKV_ByteString& codes) {
  CKV_WideString text;
  for (size_t position = 0; position < codes.span().size();) {
    const uint32_t code = NextCharCode(codes.span(), position);
    const CKV_WideString piece = GetCharText(code);
    text += piece.IsEmpty() ? CKV_WideString(static_cast<char16_t>(code)) : piece;
  }
  return text;
}

CKV_ByteString CPDF_Font::TextToCodes(const CKV_WideString& text) {
  CKV_ByteString codes;
  for (CKV_WideStringView rest = text; !rest.IsEmpty();) {
    const uint32_t value = pdf::FirstPackedCharacter(rest);
    rest = rest.Mid(value > 0xFFFF ? 2 : 1);
    const uint32_t code = FindCharCode(value);
    if (code == kNoCharCode) continue;
    PDF_CharCodeBytes bytes;
    codes += CKV_ByteStringView(std::span(bytes).first(AppendCharCode(bytes, code)));
  }
  return codes;
}
