// The character classes and escapes of PDF syntax (ISO 32000-1, 7.2), shared by all its parsers.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/strings/ascii.h"
#include "core/strings/byte_string.h"

enum class PDF_CharClass : char {
  kWhiteSpace = 'W',
  kDelimiter = 'D',
  kNumeric = 'N',
  kRegular = 'R',
};

// The class of each byte. Beyond the standard's white space, 0x80 and 0xFF count as such.
inline constexpr std::array<PDF_CharClass, 256> PDF_SyntaxCharClass = [] {
  using namespace std::string_view_literals;
  std::array<PDF_CharClass, 256> classes;
  classes.fill(PDF_CharClass::kRegular);
  for (const uint8_t byte : "\0\t\n\f\r \x80\xFF"sv) classes[byte] = PDF_CharClass::kWhiteSpace;
  for (const uint8_t byte : "%()/<>[]{}"sv) classes[byte] = PDF_CharClass::kDelimiter;
  for (const uint8_t byte : "+-.0123456789"sv) classes[byte] = PDF_CharClass::kNumeric;
  return classes;
}();

constexpr bool PDF_IsWhiteSpace(uint8_t byte) {
  return PDF_SyntaxCharClass[byte] == PDF_CharClass::kWhiteSpace;
}

constexpr bool PDF_IsDelimiter(uint8_t byte) {
  return PDF_SyntaxCharClass[byte] == PDF_CharClass::kDelimiter;
}

constexpr bool PDF_IsNumeric(uint8_t byte) {
  return PDF_SyntaxCharClass[byte] == PDF_CharClass::kNumeric;
}

// Whether the byte continues a name, a number or a keyword.
constexpr bool PDF_IsWordByte(uint8_t byte) {
  return !PDF_IsWhiteSpace(byte) && !PDF_IsDelimiter(byte);
}

constexpr bool PDF_IsHexDigit(uint8_t byte) { return HexDigitValue(byte) >= 0; }

// 0 for a byte that is no hexadecimal digit.
constexpr int32_t PDF_HexDigitValue(uint8_t byte) { return std::max(HexDigitValue(byte), 0); }

// Replaces each "#" that has two bytes behind it by the byte that they spell.
CKV_ByteString PDF_DecodeName(CKV_ByteStringView name);

// NaN passes unchanged.
constexpr float PDF_ClampToUnit(float value) { return value < 0 ? 0 : value > 1 ? 1 : value; }
