// Numbers as short text and back. The decimal point is '.' in every locale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "core/strings/ascii.h"
#include "core/strings/string_view.h"

// Flags of KV_FormatIntegerToBuffer.
inline constexpr uint32_t kFormatSigned = 1;
inline constexpr uint32_t kFormatHex = 2;
inline constexpr uint32_t kFormatUpperCase = 4;

// The room that the two writers need. They answer the length, and write no terminator.
inline constexpr size_t kNumberTextSize = 32;

int32_t KV_FormatIntegerToBuffer(char* buffer, int32_t value, uint32_t flags);

// About six significant digits without trailing zeros: at most six decimals, and three above 10.
// The magnitude saturates at 2147483647. `force_fraction` adds ".0" to whole numbers other than 0.
int32_t KV_FormatFloatToBuffer(float value, char* buffer, bool force_fraction);

// The parsers read as far as the text is a number, and answer 0 when it is none.

// An optional sign and digits, wrapping in 32 bits. Null is 0.
int32_t KV_ParseInt(const char* text);

// Signs, of which the first counts, then digits with an optional point. There is no exponent.
float KV_StringToFloat(CKV_ByteStringView text);

// An optional sign and digits. A magnitude above the int64 maximum gives 0.
int64_t StringToInt64(CKV_ByteStringView text);

// Text with a '.' anywhere is stored as a float. Other text is stored as an int64 when
// `value_size` is 8, and otherwise as the low 32 bits of one.
void KV_StringToNumber(CKV_ByteStringView text, bool& is_integer, void* value,
                       int32_t value_size = 4);

// A number in the form that content streams mostly write, read in one pass: an optional sign and
// up to 9 digits, or an optional sign, up to 7 digits, a point and up to 10 digits.
struct KV_ShortNumber {
  bool is_integer = false;
  int32_t integer = 0;
  float real = 0;
};

namespace core {

inline constexpr float kFractionWeights[] = {1e-1f, 1e-2f, 1e-3f, 1e-4f, 1e-5f,
                                             1e-6f, 1e-7f, 1e-8f, 1e-9f, 1e-10f};

// Each fraction digit's share, kFractionWeights[i] × digit, as KV_StringToFloat rounds it.
inline constexpr auto kFractionTerms = [] {
  std::array<std::array<float, 10>, std::size(kFractionWeights)> terms = {};
  for (size_t i = 0; i < terms.size(); ++i) {
    for (size_t digit = 0; digit < 10; ++digit)
      terms[i][digit] = kFractionWeights[i] * static_cast<float>(digit);
  }
  return terms;
}();

// Short enough that a 32-bit integer holds them; and whole parts that single precision holds
// exactly, so that converting them at once equals summing them digit by digit.
inline constexpr size_t kMaxShortIntegerDigits = 9;
inline constexpr size_t kMaxShortWholeDigits = 7;

}  // namespace core

// How many bytes at the start of `text` make such a number, or 0 when they make none. When they are
// all of `text`, the number is what KV_StringToNumber gives for it, to the bit. A caller checks
// what follows: "1.5.2" answers 3, and its general reading differs. Content streams are mostly
// such numbers, so the parsers have it inline.
inline size_t KV_ReadShortNumber(std::span<const uint8_t> text, KV_ShortNumber& number) {
  const uint8_t* at = text.data();
  const uint8_t* const end = at + text.size();
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '+' || *at == '-')) ++at;

  const uint8_t* const digits = at;
  uint32_t whole = 0;  // wraps only for texts that are refused below
  for (; at != end && IsAsciiDigit(*at); ++at) whole = whole * 10 + (*at - '0');
  const size_t whole_digits = static_cast<size_t>(at - digits);
  if (at == end || *at != '.') {
    if (whole_digits == 0 || whole_digits > core::kMaxShortIntegerDigits) return 0;
    const int32_t magnitude = static_cast<int32_t>(whole);
    number = {.is_integer = true, .integer = negative ? -magnitude : magnitude};
    return static_cast<size_t>(at - text.data());
  }
  if (whole_digits > core::kMaxShortWholeDigits) return 0;

  // The same steps as the digit sum of KV_StringToFloat, so the same roundings.
  float value = static_cast<float>(whole);
  ++at;
  for (size_t i = 0; at != end && IsAsciiDigit(*at); ++at, ++i) {
    if (i == std::size(core::kFractionWeights)) return 0;
    value += core::kFractionTerms[i][*at - '0'];
  }
  number = {.real = negative ? -value : value};
  return static_cast<size_t>(at - text.data());
}

// The most bytes that a short number and the byte after it take: a sign, 7 digits, a point, 10
// digits, and one more to see that the fraction ends.
inline constexpr size_t kShortNumberRoom = 20;

// KV_ReadShortNumber for text of at least kShortNumberRoom bytes, which looks at no byte past them
// and so needs no test for the end. The answer is always short of kShortNumberRoom, and the float
// steps are the same, in the same order.
inline size_t KV_ReadShortNumberWithRoom(const uint8_t* text, KV_ShortNumber& number) {
  const uint8_t* at = text;
  const bool negative = *at == '-';
  at += *at == '+' || *at == '-';

  // A tenth digit makes the text too long for either form, so the loop need go no further.
  const uint8_t* const digits = at;
  const uint8_t* const too_many = digits + core::kMaxShortIntegerDigits + 1;
  uint32_t whole = 0;
  for (; at != too_many && IsAsciiDigit(*at); ++at) whole = whole * 10 + (*at - '0');
  if (at == too_many) return 0;
  const size_t whole_digits = static_cast<size_t>(at - digits);
  if (*at != '.') {
    if (whole_digits == 0) return 0;
    const int32_t magnitude = static_cast<int32_t>(whole);
    number = {.is_integer = true, .integer = negative ? -magnitude : magnitude};
    return static_cast<size_t>(at - text);
  }
  if (whole_digits > core::kMaxShortWholeDigits) return 0;

  float value = static_cast<float>(whole);
  ++at;
  for (size_t i = 0; IsAsciiDigit(*at); ++at, ++i) {
    if (i == std::size(core::kFractionWeights)) return 0;
    value += core::kFractionTerms[i][*at - '0'];
  }
  number = {.real = negative ? -value : value};
  return static_cast<size_t>(at - text);
}
