// Holds the double-byte tables against the system's own converters, which the PDF layer uses on
// Windows for single characters.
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

INSTANTIATE_TEST_SUITE_P(DoubleByte, SystemCodePageTest, testing::Values(932, 936, 949, 950),
                         testing::PrintToStringParamName());

}  // namespace
