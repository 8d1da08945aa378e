// The core's string of UTF-16 text. Lengths and indexes count code units. Most of its operations
// are in core/strings/basic_string.h.
#pragma once

#include <cstdint>

#include "core/strings/basic_string.h"
#include "core/strings/string_view.h"

class CKV_ByteString;
class CKV_CharMap;

using CKV_WideStringData = StringData<char16_t>;

class CKV_WideString : public BasicString<CKV_WideString, char16_t> {
 public:
  using BasicString::BasicString;
  using BasicString::operator=;
  using BasicString::Find;

  CKV_WideString() = default;

  // Converted from the system's code page. A negative length means terminated text.
  static CKV_WideString FromLocal(const char* text, int32_t length = -1);

  // The text up to its terminator. The length only tells whether there is any.
  static CKV_WideString FromUTF16LE(const char16_t* text, int32_t length) {
    return length == 0 ? CKV_WideString() : CKV_WideString(text);
  }

  // A null map means the system's code page.
  void ConvertFrom(const CKV_ByteString& bytes, const CKV_CharMap* map = nullptr);

  // An empty pattern is found at `start`, unless the string is empty.
  int32_t Find(View pattern, int32_t start = 0) const { return FindPattern(pattern, start); }

  friend CKV_WideString operator+(View first, View second) { return {first, second}; }

 private:
  friend BasicString;

  int64_t GrownCapacity(int64_t needed) const;
};
