// The core's string of bytes: names, keys, formatted numbers and text in a code page. Most of its
// operations are in core/strings/basic_string.h.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "core/strings/basic_string.h"
#include "core/strings/number_text.h"
#include "core/strings/string_view.h"

class CKV_CharMap;
class CKV_WideString;

using CKV_ByteStringData = StringData<char>;

class CKV_ByteString : public BasicString<CKV_ByteString, char> {
 public:
  using BasicString::BasicString;
  using BasicString::operator=;
  using BasicString::Find;

  CKV_ByteString() = default;
  CKV_ByteString(const uint8_t* bytes, int32_t length) : BasicString(View(bytes, length)) {}

  // Converted with the system's code page. A negative length means terminated text.
  static CKV_ByteString FromUnicode(const CKV_WideString& text);
  static CKV_ByteString FromUnicode(const char16_t* text, int32_t length = -1);

  // See KV_FormatIntegerToBuffer and KV_FormatFloatToBuffer.
  static CKV_ByteString FormatInteger(int32_t value, uint32_t flags = 0);
  static CKV_ByteString FormatFloat(float value, bool force_fraction = false);

  // Replaces the text as core/strings/format.h describes. A refused width or precision gives the
  // text "Bad width" or "Bad precision".
  void Format(const char* format, ...);
  void FormatV(const char* format, va_list arguments);

  // A null map means the system's code page.
  void ConvertFrom(const CKV_WideString& text, const CKV_CharMap* map = nullptr);

  // Replaces the text with a copy that has no spare room.
  void Load(const uint8_t* bytes, int32_t length) { *this = CKV_ByteString(bytes, length); }

  // An empty pattern is never found.
  int32_t Find(View pattern, int32_t start = 0) const {
    return pattern.IsEmpty() ? -1 : FindPattern(pattern, start);
  }

  uint32_t GetID(int32_t start = 0) const { return view().GetID(start); }

  friend CKV_ByteString operator+(View first, View second) { return {first, second}; }

 private:
  friend BasicString;

  int64_t GrownCapacity(int64_t needed) const;
};
