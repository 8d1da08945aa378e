#include <windows.h>

#include "pdf/font/code_page_codes.h"

char16_t pdf::DecodeCodePageCharacter(int32_t code_page, CKV_ByteStringView bytes) {
  wchar_t unit = 0;
  return MultiByteToWideChar(code_page, 0, bytes.chars(), bytes.GetLength(), &unit, 1) == 1 ? unit
                                                                                            : 0;
}

uint16_t pdf::EncodeCodePageCharacter(int32_t code_page, char16_t character) {
  const wchar_t unit = character;
  char bytes[2];
  BOOL used_default = FALSE;
  const int length =
      WideCharToMultiByte(code_page, 0, &unit, 1, bytes, sizeof bytes, nullptr, &used_default);
  return used_default ? 0 : CodeOfBytes({bytes, length});
}
