#include "core/charset/char_map.h"

#include <algorithm>
#include <iterator>

#include "core/charset/code_page.h"
#include "core/charset/system_code_page.h"

namespace {

constexpr CKV_CharMap kCharMaps[] = {
    kSystemCodePage, 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258,
};

// Both answer the length of the result, or 0 on failure. With no room they only measure it.

int32_t Convert(int32_t code_page, CKV_ByteStringView bytes, char16_t* output, int32_t room) {
  if (code_page == kSystemCodePage) return core::ConvertWithSystemCodePage(bytes, output, room);
  int32_t length = bytes.GetLength();
  KV_CodePageToWide(code_page, bytes.data(), &length, output, &room);
  return room;
}

int32_t Convert(int32_t code_page, CKV_WideStringView text, char* output, int32_t room) {
  if (code_page == kSystemCodePage) return core::ConvertWithSystemCodePage(text, output, room);
  int32_t length = text.GetLength();
  KV_WideToCodePage(code_page, text.data(), &length, reinterpret_cast<uint8_t*>(output), &room);
  return room;
}

template <typename String, typename View>
String MeasureAndConvert(int32_t code_page, View input) {
  String result;
  const int32_t length = Convert(code_page, input, nullptr, 0);
  if (auto* output = result.GetBuffer(length))
    result.ReleaseBuffer(Convert(code_page, input, output, length));
  return result;
}

}  // namespace

CKV_WideString CKV_CharMap::GetWideString(CKV_ByteStringView bytes) const {
  return MeasureAndConvert<CKV_WideString>(code_page_, bytes);
}

CKV_ByteString CKV_CharMap::GetByteString(CKV_WideStringView text) const {
  return MeasureAndConvert<CKV_ByteString>(code_page_, text);
}

const CKV_CharMap* KV_GetCharMapByCodePage(int32_t code_page) {
  const CKV_CharMap* map = std::ranges::find(kCharMaps, code_page, &CKV_CharMap::GetCodePage);
  return map != std::end(kCharMaps) ? map : nullptr;
}
