#include "core/strings/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "core/strings/byte_string.h"
#include "tests/support/core/string_printers.h"

namespace {

TEST(NumberTextTest, IntegersFollowTheirFlags) {
  const std::tuple<int32_t, uint32_t, const char*> cases[] = {
      {0, 0, "0"},
      {-1, 0, "4294967295"},
      {INT32_MIN, kFormatSigned, "-2147483648"},
      {-1, kFormatHex, "ffffffff"},
      {-255, kFormatSigned | kFormatHex | kFormatUpperCase, "-FF"},
      {255, kFormatUpperCase, "255"},
  };
  for (const auto& [value, flags, expected] : cases)
    EXPECT_EQ(CKV_ByteString::FormatInteger(value, flags), expected);
}

TEST(NumberTextTest, FloatsAreShortAndHaveNoTrailingZeros) {
  const std::tuple<float, bool, const char*> cases[] = {
      {0.5f, false, "0.5"},
      {-3.1f, true, "-3.1"},
      {1.234567f, false, "1.23457"},
      {12.3456f, false, "12.346"},
      {0.000012f, false, "0.000012"},
      {123456.7f, false, "123457"},
      {100, false, "100"},
      {100, true, "100.0"},
      {123456.7f, true, "123457.0"},
      {-0.0f, true, "0"},
      {-0.0000004f, true, "0"},
      {NAN, true, "0"},
      {-INFINITY, false, "-2147483647"},
  };
  for (const auto& [value, force_fraction, expected] : cases)
    EXPECT_EQ(CKV_ByteString::FormatFloat(value, force_fraction), expected);
}

TEST(NumberTextTest, FloatParsingStopsWhereTheNumberEnds) {
  const std::pair<const char*, float> cases[] = {
      {"", 0},
      {"-", 0},
      {".", 0},
      {"abc", 0},
      {"12abc", 12},
      {".5", 0.5f},
      {"-1.5", -1.5f},
      {"+-2", 2},
      {"--2.", -2},
      {"1.5-3", 1.5f},
      {"1.5.5", 1.5f},
      {"1e3", 1},
      {"-.000000000001e5", -1e-12f},
      {"3.14159265358979", 3.14159265f},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(KV_StringToFloat(text), expected) << text;
  EXPECT_FALSE(std::signbit(KV_StringToFloat("-")));
}

TEST(NumberTextTest, LongFractionsStayInsideTheViewAndTheRangeOfFloat) {
  EXPECT_EQ(KV_StringToFloat({"0.0000000000019", 14}), 1e-12f);
  const std::string zeros(60, '0');
  EXPECT_EQ(KV_StringToFloat(("1" + zeros + "." + zeros).c_str()), INFINITY);
  EXPECT_EQ(KV_StringToFloat(("0." + zeros + "1").c_str()), 0);
}

TEST(NumberTextTest, IntegersBeyondInt64AreZero) {
  const std::pair<const char*, int64_t> cases[] = {
      {"", 0},
      {"+42x", 42},
      {"-7", -7},
      {"--7", 0},
      {"+-7", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", 0},
      {"18446744073709551617", 0},
  };
  for (const auto& [text, expected] : cases) {
    bool is_integer = false;
    int64_t value = -1;
    KV_StringToNumber(text, is_integer, &value, sizeof value);
    EXPECT_TRUE(is_integer);
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(NumberTextTest, FourByteNumbersAreAFloatOrTheLowBits) {
  bool is_integer = false;
  int32_t integer = 0;
  KV_StringToNumber("4294967292", is_integer, &integer, sizeof integer);
  EXPECT_EQ(integer, -4);
  float real = 0;
  KV_StringToNumber("3.0", is_integer, &real, sizeof real);
  EXPECT_FALSE(is_integer);
  EXPECT_EQ(real, 3);
}

TEST(NumberTextTest, ParseIntWraps) {
  EXPECT_EQ(KV_ParseInt(nullptr), 0);
  EXPECT_EQ(KV_ParseInt("+12x3"), 12);
  EXPECT_EQ(KV_ParseInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(KV_ParseInt("4294967297"), 1);
}

}  // namespace
