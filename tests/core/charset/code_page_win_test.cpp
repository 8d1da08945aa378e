// Holds the double-byte tables against the system's own converters, which the PDF layer uses on
// Windows for single characters, in both directions.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/charset/code_page_table.h"

namespace {

// A valid character of the system, outside the private use area, or nothing.
uint16_t SystemUnit(int code_page, const char* bytes, int length) {
  wchar_t units[2] = {};
  const int count = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes, length, units, 2);
  if (count != 1 || (units[0] >= 0xE000 && units[0] <= 0xF8FF)) return kUnmappedCharacter;
  return units[0];
}

class SystemCodePageTest : public testing::TestWithParam<int> {};

TEST_P(SystemCodePageTest, DecodesAsTheSystemDoes) {
  const KV_CodePageInfo& page = *KV_GetCodePageInfo(GetParam());
  for (int first = 0; first <= 0xFF; ++first) {
    const char single[] = {static_cast<char>(first)};
    // A lead byte alone is no character to the system.
    const bool lead = IsDBCSLeadByteEx(GetParam(), static_cast<BYTE>(first));
    ASSERT_EQ(page.IsLeadByte(first), lead) << std::hex << first;
    if (!lead) {
      ASSERT_EQ(page.DecodeSingle(first), SystemUnit(GetParam(), single, 1)) << std::hex << first;
      continue;
    }
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const char pair[] = {static_cast<char>(first), static_cast<char>(trail)};
      ASSERT_EQ(page.DecodePair(first, trail), SystemUnit(GetParam(), pair, 2))
          << std::hex << (first << 8 | trail);
    }
  }
}

// The code the system writes for each unit, without best-fit mappings, or nothing.
TEST_P(SystemCodePageTest, EncodesAsTheSystemDoes) {
  const KV_CodePageInfo& page = *KV_GetCodePageInfo(GetParam());
  for (int unit = 0; unit <= 0xFFFF; ++unit) {
    const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
    if (surrogate || (unit >= 0xE000 && unit <= 0xF8FF) || unit == kUnmappedCharacter) continue;
    const wchar_t wide = static_cast<wchar_t>(unit);
    char bytes[2] = {};
    BOOL used_default = FALSE;
    const int count = WideCharToMultiByte(GetParam(), WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, 2,
                                          nullptr, &used_default);
    const auto byte = [&](int i) { return static_cast<uint8_t>(bytes[i]); };
    uint16_t expected = kUnmappedCharacter;
    if (!used_default && count == 1) expected = byte(0);
    if (!used_default && count == 2) expected = static_cast<uint16_t>(byte(0) << 8 | byte(1));
    ASSERT_EQ(page.Encode(static_cast<char16_t>(unit)), expected) << std::hex << unit;
  }
}

INSTANTIATE_TEST_SUITE_P(DoubleByte, SystemCodePageTest, testing::Values(932, 936, 949, 950),
                         testing::PrintToStringParamName());

}  // namespace
