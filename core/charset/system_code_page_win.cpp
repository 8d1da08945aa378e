#include <windows.h>

#include "core/charset/system_code_page.h"

int32_t core::ConvertWithSystemCodePage(CKV_ByteStringView bytes, char16_t* output, int32_t room) {
  return MultiByteToWideChar(CP_ACP, 0, bytes.chars(), bytes.GetLength(),
                             reinterpret_cast<wchar_t*>(output), room);
}

int32_t core::ConvertWithSystemCodePage(CKV_WideStringView text, char* output, int32_t room) {
  return WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(text.chars()),
                             text.GetLength(), output, room, nullptr, nullptr);
}
