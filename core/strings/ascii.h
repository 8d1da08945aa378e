// Character tests and case folding that know ASCII only, whatever the locale.
#pragma once

template <typename Char>
constexpr bool IsAsciiDigit(Char c) {
  return c >= '0' && c <= '9';
}

template <typename Char>
constexpr Char ToLowerAscii(Char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char>
constexpr Char ToUpperAscii(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

// The value of a hexadecimal digit of either case, and -1 for any other character.
template <typename Char>
constexpr int HexDigitValue(Char c) {
  if (IsAsciiDigit(c)) return c - '0';
  const Char letter = ToLowerAscii(c);
  return letter >= 'a' && letter <= 'f' ? letter - 'a' + 10 : -1;
}
