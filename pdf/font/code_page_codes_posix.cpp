#include "core/charset/char_map.h"
#include "pdf/font/code_page_codes.h"

// The core's maps answer a question mark for what they cannot convert.

char16_t pdf::DecodeCodePageCharacter(int32_t code_page, CKV_ByteStringView bytes) {
  const CKV_WideString text = CKV_CharMap(code_page).GetWideString(bytes);
  return text.GetLength() == 1 && (text[0] != u'?' || bytes == "?") ? text[0] : 0;
}

uint16_t pdf::EncodeCodePageCharacter(int32_t code_page, char16_t character) {
  const CKV_ByteString bytes = CKV_CharMap(code_page).GetByteString({&character, 1});
  return bytes != "?" || character == u'?' ? CodeOfBytes(bytes) : 0;
}
