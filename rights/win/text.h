// Where the core's UTF-16 strings meet those of Windows.
#pragma once

#include <windows.h>

#include "core/memory/heap_array.h"
#include "core/strings/wide_string.h"

namespace win {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline const wchar_t* Chars(const CKV_WideString& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// A negative length means zero-terminated. Null gives the empty string.
inline CKV_WideString Text(const wchar_t* chars, int length = -1) {
  return CKV_WideString(reinterpret_cast<const char16_t*>(chars), length);
}

// The text that `write` puts into a zeroed buffer of `length` characters and a terminator. Empty,
// without the call, when there is no such buffer.
template <typename Write>
CKV_WideString ReadText(int length, Write write) {
  if (length <= 0) return {};
  HeapArray<wchar_t> buffer;
  if (!buffer.Allocate(static_cast<size_t>(length) + 1)) return {};
  write(buffer.data());
  buffer[length] = 0;
  return Text(buffer.data());
}

// Ignores the case of every letter, not only of A to Z.
inline bool EqualsIgnoringCase(const CKV_WideString& a, const CKV_WideString& b) {
  return CompareStringOrdinal(Chars(a), a.GetLength(), Chars(b), b.GetLength(), TRUE) == CSTR_EQUAL;
}

}  // namespace win
