#include <windows.h>

#include "pdf/font/code_page_codes.h"

// As the core's own tables, which the other targets use: an invalid sequence gives nothing, and
// so does the private use area, where the system puts user-defined codes and a few stray bytes.

namespace {

bool IsPrivateUse(wchar_t unit) { return unit >= 0xE000 && unit <= 0xF8FF; }

}  // namespace

char16_t pdf::DecodeCodePageCharacter(int32_t code_page, CKV_ByteStringView bytes) {
  wchar_t unit = 0;
  const int count = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.chars(),
                                        bytes.GetLength(), &unit, 1);
  return count == 1 && !IsPrivateUse(unit) ? unit : 0;
}

uint16_t pdf::EncodeCodePageCharacter(int32_t code_page, char16_t character) {
  if (IsPrivateUse(character)) return 0;
  const wchar_t unit = character;
  char bytes[2];
  BOOL used_default = FALSE;
  const int length =
      WideCharToMultiByte(code_page, 0, &unit, 1, bytes, sizeof bytes, nullptr, &used_default);
  return used_default ? 0 : CodeOfBytes({bytes, length});
}
