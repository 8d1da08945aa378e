/*
 * Pins what Format does by its own rules: refused fields, Windows conversions, arguments that
 * alias the target, and the result of the buffer form.
 */
#include "core/strings/format.h"

#include <gtest/gtest.h>

#include "core/strings/byte_string.h"
#include "tests/support/core/string_printers.h"

namespace {

template <typename... Arguments>
CKV_ByteString Format(const char* format, Arguments... arguments) {
  CKV_ByteString text = "replaced";
  text.Format(format, arguments...);
  return text;
}

TEST(FormatTest, LongTextIsNeverCut) {
  const CKV_ByteString text = Format("%lf", 1e300);
  // 301 digits stand before the point; the point and six decimals make the other 7.
  EXPECT_EQ(text.GetLength(), 301 + 7);
  EXPECT_EQ(text.Right(12), "40160.000000");
  EXPECT_EQ(Format("%131072d", 1).GetLength(), 131072);
}

TEST(FormatTest, RefusesFieldsThatAreNegativeOrHuge) {
  EXPECT_EQ(Format("a%131073d", 1), "Bad width");
  // This is 2^64 + 1, which would pass as width 1 if the parsing wrapped.
  EXPECT_EQ(Format("%18446744073709551617d", 1), "Bad width");
  EXPECT_EQ(Format("%*d", -5, 1), "Bad width");
  EXPECT_EQ(Format("%.200000d", 1), "Bad precision");
  EXPECT_EQ(Format("%.*f", -1, 1.0), "Bad precision");
}

TEST(FormatTest, FollowsTheConventionsOfWindowsOnEveryTarget) {
  EXPECT_EQ(Format("%S %ls %hS %s", u"wide", u"\u00E9\u4E00", "narrow", nullptr),
            "wide \xE9? narrow (null)");
  EXPECT_EQ(Format("%c%C%lc%hC", '\xE9', u'b', u'\u4E00', 'd'),
            "\xE9"
            "b?d");
  // The h forms keep the low 16 bits: 0x8000 is -32768 when signed.
  EXPECT_EQ(Format("%I64d %ld %hd %hx", INT64_MIN, -1, 0x18000, 0x18000),
            "-9223372036854775808 -1 -32768 8000");
  EXPECT_EQ(Format("%p %a", reinterpret_cast<void*>(0xAB), 1.5),
            "00000000000000AB 0x1.8000000000000p+0");
  int count = 0;
  // %n stores the length so far, 6 for the field and 1 for the percent sign. The lone % at the end
  // writes nothing.
  EXPECT_EQ(Format("%*.*f%%%n %Lg%", 6, 1, 0.25, &count, 2.0), "   0.2% 2");
  EXPECT_EQ(count, 7);
}

TEST(FormatTest, ArgumentMayBeTheStringItself) {
  CKV_ByteString text = "abc";
  // Both arguments point into the text being replaced, so they must be read before it is released.
  text.Format("%s:%s", text.c_str(), text.c_str());
  EXPECT_EQ(text, "abc:abc");
}

TEST(FormatTest, BufferFormTerminatesAndAnswersTheWholeLength) {
  char buffer[4];
  EXPECT_EQ(KV_FormatToBuffer(buffer, sizeof buffer, "%d:%d", 12, 345), 6);
  EXPECT_STREQ(buffer, "12:");
  EXPECT_EQ(KV_FormatToBuffer(nullptr, 0, "%d", 12), 2);
  EXPECT_EQ(KV_FormatToBuffer(buffer, sizeof buffer, "%999999d", 1), -1);
}

}  // namespace
