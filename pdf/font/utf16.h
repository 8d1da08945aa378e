// Code points as UTF-16 text, and as the packed pairs that are the char codes of UTF-16 CMaps.
#pragma once

#include <cstdint>

#include "core/charset/unicode.h"
#include "core/strings/wide_string.h"

namespace pdf {

// A value beyond Unicode gives two zeros.
inline CKV_WideString TextOfCodePoint(uint32_t value) {
  if (value < kFirstSupplementary) return CKV_WideString(static_cast<char16_t>(value));
  if (value > kMaxCodePoint) return CKV_WideString(u"\0\0", 2);
  const char16_t pair[] = {HighSurrogate(value), LowSurrogate(value)};
  return CKV_WideString(pair, 2);
}

// The first unit of a text or, with the first in the high half, its leading surrogate pair. 0 for
// an empty text.
inline uint32_t FirstPackedCharacter(CKV_WideStringView text) {
  if (text.GetLength() >= 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]))
    return uint32_t{text[0]} << 16 | text[1];
  return text.IsEmpty() ? 0 : text[0];
}

// These two leave any other value as it is.

constexpr uint32_t PackSurrogates(uint32_t value) {
  if (value < kFirstSupplementary || value > kMaxCodePoint) return value;
  return uint32_t{HighSurrogate(value)} << 16 | LowSurrogate(value);
}

constexpr uint32_t UnpackSurrogates(uint32_t value) {
  const auto high = static_cast<char16_t>(value >> 16), low = static_cast<char16_t>(value);
  return IsHighSurrogate(high) && IsLowSurrogate(low) ? CombineSurrogates(high, low) : value;
}

inline uint32_t FirstCodePoint(CKV_WideStringView text) {
  return UnpackSurrogates(FirstPackedCharacter(text));
}

}  // namespace pdf
