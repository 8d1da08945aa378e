#include "core/strings/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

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

// A short text and whether the one-pass reader promises to read all of it.
struct ShortText {
  std::string text;
  bool short_form;
};

std::string Digits(std::minstd_rand& random, size_t count) {
  std::string digits;
  for (size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

// Every sign, whole part below 1000 and fraction of up to two digits, then random texts on both
// sides of the limits of the short form.
std::vector<ShortText> ShortTexts() {
  std::vector<ShortText> texts;
  for (const char* sign : {"", "-", "+"}) {
    for (int whole = -1; whole < 1000; ++whole) {
      const std::string written = sign + (whole < 0 ? "" : std::to_string(whole));
      if (whole >= 0) texts.push_back({written, true});
      for (int fraction = -1; fraction < 110; ++fraction) {
        const std::string digits = fraction < 0    ? ""
                                   : fraction < 10 ? std::to_string(fraction)
                                                   : std::to_string(fraction - 10 + 100).substr(1);
        texts.push_back({written + "." + digits, true});
      }
    }
  }
  std::minstd_rand random(7);
  for (int i = 0; i < 100000; ++i) {
    const std::string sign = i % 3 == 0 ? "-" : "";
    const size_t whole = random() % 11;
    const bool point = random() % 4 != 0;
    const size_t fraction = point ? random() % 13 : 0;
    std::string text = sign + Digits(random, whole);
    if (point) text += "." + Digits(random, fraction);
    texts.push_back({text, point ? whole <= 7 && fraction <= 10 : whole >= 1 && whole <= 9});
  }
  return texts;
}

// Whether the one-pass reading of all of `text` is the general one, to the bit.
testing::AssertionResult IsTheGeneralReading(CKV_ByteStringView text,
                                             const KV_ShortNumber& number) {
  bool is_integer = false;
  uint32_t bits = 0;
  KV_StringToNumber(text, is_integer, &bits);
  const uint32_t own = number.is_integer ? static_cast<uint32_t>(number.integer)
                                         : std::bit_cast<uint32_t>(number.real);
  if (number.is_integer == is_integer && own == bits) return testing::AssertionSuccess();
  return testing::AssertionFailure() << text.AsStd() << " reads as " << own << ", not " << bits;
}

// Whether the reader for text with room to spare reads `text` as the checked reader does, in a
// buffer of just the room that it needs, so that the sanitizer sees a read past it, and filled out
// with a byte that ends a number, a digit that goes on with it to the end, or a point.
testing::AssertionResult ReadsAlikeWithRoom(std::string_view text) {
  for (const char fill : {' ', '5', '.'}) {
    std::vector<uint8_t> bytes(std::max(text.size() + 1, kShortNumberRoom), fill);
    std::copy(text.begin(), text.end(), bytes.begin());
    KV_ShortNumber checked, unchecked;
    const size_t size = KV_ReadShortNumber(bytes, checked);
    const size_t unchecked_size = KV_ReadShortNumberWithRoom(bytes.data(), unchecked);
    const auto bits = [](const KV_ShortNumber& number) {
      return number.is_integer ? static_cast<uint32_t>(number.integer)
                               : std::bit_cast<uint32_t>(number.real);
    };
    if (size != unchecked_size || (size != 0 && (checked.is_integer != unchecked.is_integer ||
                                                 bits(checked) != bits(unchecked)))) {
      return testing::AssertionFailure()
             << text << " followed by '" << fill << "' reads apart with room";
    }
  }
  return testing::AssertionSuccess();
}

TEST(NumberTextTest, ShortNumbersReadAsTheGeneralParserReadsThem) {
  for (const auto& [text, short_form] : ShortTexts()) {
    const CKV_ByteStringView view(text.data(), static_cast<int32_t>(text.size()));
    KV_ShortNumber number;
    const size_t size = KV_ReadShortNumber(view.span(), number);
    ASSERT_EQ(size != 0 && size == text.size(), short_form) << text;
    ASSERT_TRUE(ReadsAlikeWithRoom(text));
    if (!short_form) continue;
    ASSERT_TRUE(IsTheGeneralReading(view, number));
  }
}

// Every text of up to 5 number bytes, so every run of signs, points and digits that a content
// stream's word reader can hand over: the one-pass reader takes all of it exactly when it is in the
// short form, and then gives the general reading to the bit.
TEST(NumberTextTest, EveryShortRunOfNumberBytesReadsAsTheGeneralParserReadsIt) {
  constexpr std::string_view kNumberBytes = "+-.0123456789";
  const auto in_short_form = [](std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
      return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(whole) || !digits(fraction)) return false;
    return point == std::string_view::npos ? !whole.empty() && whole.size() <= 9
                                           : whole.size() <= 7 && fraction.size() <= 10;
  };
  std::string text;
  std::vector<size_t> at;  // the index in kNumberBytes of each byte of `text`
  while (text.size() <= 5) {
    const CKV_ByteStringView view(text.data(), static_cast<int32_t>(text.size()));
    KV_ShortNumber number;
    const size_t size = KV_ReadShortNumber(view.span(), number);
    ASSERT_EQ(size != 0 && size == text.size(), in_short_form(text)) << text;
    if (size != 0 && size == text.size()) {
      ASSERT_TRUE(IsTheGeneralReading(view, number));
    }
    ASSERT_TRUE(ReadsAlikeWithRoom(text));
    // The next text, counting in base 13 with the last byte the fastest.
    size_t i = text.size();
    while (i > 0 && at[i - 1] + 1 == kNumberBytes.size()) {
      at[i - 1] = 0;
      text[i - 1] = kNumberBytes[0];
      --i;
    }
    if (i == 0) {
      at.insert(at.begin(), 0);
      text.insert(text.begin(), kNumberBytes[0]);
    } else {
      text[i - 1] = kNumberBytes[++at[i - 1]];
    }
  }
}

TEST(NumberTextTest, ShortNumbersEndWhereTheShortFormEnds) {
  const std::pair<const char*, size_t> cases[] = {
      {"1.5.2", 3}, {"1-2", 1}, {"12abc", 2}, {"-7 ", 2},        {"+-2", 0},
      {"-", 0},     {"", 0},    {"e5", 0},    {"1234567890", 0}, {"12345678.5", 0},
  };
  for (const auto& [text, size] : cases) {
    KV_ShortNumber number;
    EXPECT_EQ(KV_ReadShortNumber(CKV_ByteStringView(text).span(), number), size) << text;
  }
}

TEST(NumberTextTest, ParseIntWraps) {
  EXPECT_EQ(KV_ParseInt(nullptr), 0);
  EXPECT_EQ(KV_ParseInt("+12x3"), 12);
  EXPECT_EQ(KV_ParseInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(KV_ParseInt("4294967297"), 1);
}

}  // namespace
