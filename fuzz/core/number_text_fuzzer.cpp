// Holds the number parsers against the C library's, on the part of the text that is a number, and
// the one-pass reader against the general one.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "core/strings/number_text.h"
#include "tests/support/core/require.h"

namespace {

void CheckFloat(CKV_ByteStringView view, std::string text) {
  const bool negative = text.starts_with('-');
  text.erase(0, text.find_first_not_of("+-"));
  text = text.substr(0, text.find_first_not_of("0123456789."));
  const double expected = std::strtod(text.c_str(), nullptr) * (negative ? -1 : 1);
  const float value = KV_StringToFloat(view);
  if (std::fabs(expected) < 1e38)
    Require(std::fabs(value - expected) <= std::fabs(expected) * 1e-5 + 1e-44);

  char written[kNumberTextSize];
  const float reread = KV_StringToFloat({written, KV_FormatFloatToBuffer(value, written, true)});
  if (std::fabs(value) < 2e9) Require(std::fabs(reread - value) <= std::fabs(value) * 1e-4 + 1e-6);
}

void CheckInteger(CKV_ByteStringView view, std::string text) {
  text = text.substr(0, text.find_first_not_of("+-0123456789"));
  errno = 0;
  int64_t expected = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || expected == INT64_MIN) expected = 0;

  bool is_integer = false;
  int64_t value = 0;
  KV_StringToNumber(view, is_integer, &value, sizeof value);
  if (is_integer) Require(value == expected);
  const int32_t wrapped = KV_ParseInt(text.c_str());
  if (expected != 0) Require(wrapped == static_cast<int32_t>(expected));
}

// Where the one-pass reader takes the whole text, it agrees with the general one to the bit.
void CheckShortNumber(CKV_ByteStringView view) {
  KV_ShortNumber number;
  if (const size_t size = KV_ReadShortNumber(view.span(), number); size == 0 || size != view.size())
    return;
  bool is_integer = false;
  uint32_t bits = 0;
  KV_StringToNumber(view, is_integer, &bits);
  Require(number.is_integer == is_integer);
  Require((is_integer ? static_cast<uint32_t>(number.integer)
                      : std::bit_cast<uint32_t>(number.real)) == bits);
}

// With room to spare, the reader without end tests agrees with the checked one, whatever follows.
void CheckShortNumberWithRoom(std::span<const uint8_t> text) {
  if (text.size() < kShortNumberRoom) return;
  KV_ShortNumber checked, unchecked;
  const size_t size = KV_ReadShortNumber(text, checked);
  Require(KV_ReadShortNumberWithRoom(text.data(), unchecked) == size);
  if (size == 0) return;
  Require(checked.is_integer == unchecked.is_integer);
  Require(checked.is_integer
              ? checked.integer == unchecked.integer
              : std::bit_cast<uint32_t>(checked.real) == std::bit_cast<uint32_t>(unchecked.real));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CKV_ByteStringView view(data, static_cast<int32_t>(size));
  CheckFloat(view, std::string(view.AsStd()));
  CheckInteger(view, std::string(view.AsStd()));
  CheckShortNumber(view);
  CheckShortNumberWithRoom({data, size});
  return 0;
}
