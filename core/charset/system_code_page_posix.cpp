#include "core/charset/code_page.h"
#include "core/charset/system_code_page.h"

namespace {

// There is no ANSI code page here, so that of a Western installation of Windows stands in.
constexpr uint32_t kWesternCodePage = 1252;

}  // namespace

int32_t core::ConvertWithSystemCodePage(CKV_ByteStringView bytes, char16_t* output, int32_t room) {
  int32_t length = bytes.GetLength();
  KV_CodePageToWide(kWesternCodePage, bytes.data(), &length, output, &room);
  return room;
}

int32_t core::ConvertWithSystemCodePage(CKV_WideStringView text, char* output, int32_t room) {
  int32_t length = text.GetLength();
  KV_WideToCodePage(kWesternCodePage, text.data(), &length, reinterpret_cast<uint8_t*>(output),
                    &room);
  return room;
}
