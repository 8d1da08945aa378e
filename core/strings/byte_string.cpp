#include "core/strings/byte_string.h"

#include <algorithm>
#include <span>
#include <utility>

#include "core/charset/char_map.h"
#include "core/strings/format.h"
#include "core/strings/wide_string.h"

CKV_ByteString CKV_ByteString::FromUnicode(const CKV_WideString& text) {
  return KV_GetCharMapByCodePage(kSystemCodePage)->GetByteString(text);
}

CKV_ByteString CKV_ByteString::FromUnicode(const char16_t* text, int32_t length) {
  return FromUnicode(CKV_WideString(text, length));
}

CKV_ByteString CKV_ByteString::FormatInteger(int32_t value, uint32_t flags) {
  char text[kNumberTextSize];
  return {text, KV_FormatIntegerToBuffer(text, value, flags)};
}

CKV_ByteString CKV_ByteString::FormatFloat(float value, bool force_fraction) {
  char text[kNumberTextSize];
  return {text, KV_FormatFloatToBuffer(value, text, force_fraction)};
}

void CKV_ByteString::Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FormatV(format, arguments);
  va_end(arguments);
}

void CKV_ByteString::FormatV(const char* format, va_list arguments) {
  const core::FormatResult measured = core::Format({}, format, arguments);
  if (measured.refusal) {
    *this = measured.refusal;
    return;
  }
  // Built aside, since an argument may be this string's own text.
  CKV_ByteString result;
  if (measured.length <= INT32_MAX) {
    if (char* text = result.GetBuffer(static_cast<int32_t>(measured.length))) {
      core::Format({text, measured.length}, format, arguments);
      result.ReleaseBuffer();
    }
  }
  *this = std::move(result);
}

void CKV_ByteString::ConvertFrom(const CKV_WideString& text, const CKV_CharMap* map) {
  *this = map ? map->GetByteString(text) : FromUnicode(text);
}

// Half as much again as the text, whatever room it had.
int64_t CKV_ByteString::GrownCapacity(int64_t needed) const {
  return std::max(needed, int64_t{GetLength()} + GetLength() / 2);
}
