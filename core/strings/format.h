// printf-style formatting that never consults a locale and gives the same text on every target.
//
// The conversions are those of Windows: c C s S d i o u x X e E f g G a A p n. 'C', 'S' and the
// prefix 'l' take char16_t text, of which units above 255 print as '?'. Integers are 32 bits wide,
// with 'l' too, unless the prefix is 'h', "I64" or "ll". A width or precision that is negative or
// above 131072 is refused.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <span>

// As snprintf: writes at most `size` characters, the terminator among them, and answers the length
// of the whole text. A refused format answers -1.
int KV_FormatToBuffer(char* buffer, size_t size, const char* format, ...);

namespace core {

struct FormatResult {
  size_t length = 0;              // Of the whole text.
  const char* refusal = nullptr;  // "Bad width", "Bad precision" or null.
};

// Writes as much as fits, without a terminator. `arguments` can be used again afterwards.
FormatResult Format(std::span<char> output, const char* format, va_list arguments);

}  // namespace core
