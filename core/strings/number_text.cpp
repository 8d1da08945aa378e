/*
 * Writes integers and floats into a caller's buffer and parses them from borrowed text, keeping no
 * state between calls. The float writer first reduces a value to a whole count over a power of
 * ten, then prints that with integer division. The parsers that take a view strip the sign first
 * and negate the magnitude at the end. KV_StringToNumber chooses between the integer and the float
 * parser and copies the result out as bytes.
 */
#include "core/strings/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

#include "core/numeric.h"
#include "core/strings/ascii.h"

namespace {

using core::kFractionWeights;

// A magnitude as `units` / `scale`, where the scale is a power of ten.
struct Decimal {
  int32_t units;
  int32_t scale;
};

Decimal ToShortDecimal(float magnitude) {
  constexpr int32_t kSixDigits = 100000;
  const int32_t max_scale = magnitude > 10 ? 1000 : 1000000;
  Decimal decimal = {KV_RoundToInt(magnitude), 1};
  while (decimal.units < kSixDigits && decimal.scale < max_scale) {
    decimal.scale *= 10;
    decimal.units = KV_RoundToInt(static_cast<float>(decimal.scale) * magnitude);
  }
  return decimal;
}

bool IsSign(char c) { return c == '+' || c == '-'; }

// Consumes one sign, if there is one, and tells whether it is a minus.
bool TakeSign(std::string_view& text) {
  const bool negative = text.starts_with('-');
  if (!text.empty() && IsSign(text.front())) text.remove_prefix(1);
  return negative;
}

std::string_view TakeDigits(std::string_view& text) {
  const std::string_view digits(text.begin(), std::ranges::find_if_not(text, IsAsciiDigit<char>));
  text.remove_prefix(digits.size());
  return digits;
}

// Adds up digit by digit in single precision: quick, though not always the nearest float.
float SumDigits(std::string_view whole, std::string_view fraction) {
  float value = 0;
  for (const char digit : whole) value = value * 10 + static_cast<float>(digit - '0');
  // The caller keeps `fraction` within the table's ten weights. KV_ReadShortNumber promises the
  // same bits, so the order of these additions must match there.
  for (size_t i = 0; i < fraction.size(); ++i)
    value += kFractionWeights[i] * static_cast<float>(fraction[i] - '0');
  return value;
}

// The nearest float to `whole`, a point and `fraction`, which lie next to each other.
float RoundDigits(std::string_view whole, std::string_view fraction) {
  float value = 0;
  const char* end = fraction.data() + fraction.size();
  if (std::from_chars(whole.data(), end, value, std::chars_format::fixed).ec == std::errc())
    return value;
  // A failure leaves `value` at 0. With a nonzero digit before the point the number was too large,
  // otherwise too small.
  const bool too_large = whole.find_first_not_of('0') != std::string_view::npos;
  return too_large ? std::numeric_limits<float>::infinity() : 0;
}

template <typename T>
void StoreNumber(void* destination, T value) {
  std::memcpy(destination, &value, sizeof value);
}

}  // namespace

int32_t KV_FormatIntegerToBuffer(char* buffer, int32_t value, uint32_t flags) {
  // Widening to 64 bits lets one call print both readings: -1 gives "-1" when signed and
  // "4294967295" when not.
  const int64_t number = (flags & kFormatSigned) ? int64_t{value} : static_cast<uint32_t>(value);
  const int base = (flags & kFormatHex) ? 16 : 10;
  char* end = std::to_chars(buffer, buffer + kNumberTextSize, number, base).ptr;
  if (flags & kFormatUpperCase) std::transform(buffer, end, buffer, ToUpperAscii<char>);
  return static_cast<int32_t>(end - buffer);
}

int32_t KV_FormatFloatToBuffer(float value, char* buffer, bool force_fraction) {
  const auto [units, scale] = ToShortDecimal(std::fabs(value));
  char* out = buffer;
  // A tiny negative value that rounds to no units prints "0", not "-0".
  if (value < 0 && units != 0) *out++ = '-';
  out = std::to_chars(out, buffer + kNumberTextSize, units / scale).ptr;

  int32_t fraction = units % scale;
  if (fraction != 0 || (force_fraction && units != 0)) {
    *out++ = '.';
    // Long division, which keeps zeros after the point: 1.05 is 105000 / 100000, whose remainder
    // 5000 gives '0', then '5'. A forced fraction of 0 passes once and gives ".0".
    do {
      fraction *= 10;
      *out++ = static_cast<char>('0' + fraction / scale);
      fraction %= scale;
    } while (fraction != 0);
  }
  return static_cast<int32_t>(out - buffer);
}

int32_t KV_ParseInt(const char* text) {
  if (!text) return 0;
  const bool negative = *text == '-';
  if (IsSign(*text)) ++text;
  uint32_t value = 0;
  // Unsigned arithmetic makes the wrap well defined: "4294967297" gives 1. The terminator is no
  // digit, so it ends the loop.
  for (; IsAsciiDigit(*text); ++text) value = value * 10 + static_cast<uint32_t>(*text - '0');
  return static_cast<int32_t>(negative ? 0 - value : value);
}

float KV_StringToFloat(CKV_ByteStringView text) {
  std::string_view rest = text.AsStd();
  // Later signs are skipped without effect, so "+-5" gives 5.
  const bool negative = TakeSign(rest);
  while (!rest.empty() && IsSign(rest.front())) rest.remove_prefix(1);
  if (rest.empty()) return 0;  // Not minus zero.

  const std::string_view whole = TakeDigits(rest);
  std::string_view fraction;
  if (rest.starts_with('.')) {
    rest.remove_prefix(1);
    fraction = TakeDigits(rest);
  }
  // The long form needs both parts in one piece of text, which holds because just the point was
  // taken from between them.
  const float magnitude = fraction.size() <= std::size(kFractionWeights)
                              ? SumDigits(whole, fraction)
                              : RoundDigits(whole, fraction);
  return negative ? -magnitude : magnitude;
}

int64_t StringToInt64(CKV_ByteStringView text) {
  std::string_view rest = text.AsStd();
  const bool negative = TakeSign(rest);
  // std::from_chars would accept a second minus by itself, so "--5" must be turned away here.
  if (rest.empty() || !IsAsciiDigit(rest.front())) return 0;
  int64_t magnitude = 0;  // Left as it is by a number out of range.
  std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
  return negative ? -magnitude : magnitude;
}

void KV_StringToNumber(CKV_ByteStringView text, bool& is_integer, void* value, int32_t value_size) {
  is_integer = std::ranges::find(text, '.') == text.end();
  if (!is_integer) return StoreNumber(value, KV_StringToFloat(text));
  const int64_t integer = StringToInt64(text);
  if (value_size == sizeof(int64_t)) return StoreNumber(value, integer);
  StoreNumber(value, static_cast<int32_t>(integer));
}
