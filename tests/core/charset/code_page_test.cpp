/*
 * Runs tables of short texts through the code page converters in both directions, then tests the
 * character maps, the string classes and the streaming UTF-8 decoder built for the same encodings.
 * The converters take two counts by pointer: the caller puts in the input length and the room, and
 * gets back what was consumed and produced. They work in whole characters, so a character that is
 * cut off or doesn't fit is left unconsumed. Unmappable ones become a question mark, or stop a
 * strict conversion.
 */
#include "core/charset/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "core/charset/char_map.h"
#include "core/charset/utf8_decoder.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/string_printers.h"

namespace {

using namespace std::string_view_literals;

// One conversion and its outcome. The consumed count is in units of the input and the room in
// units of the output, and the defaults suit a lenient conversion with ample room.
template <typename From, typename To>
struct Case {
  uint32_t code_page;
  std::basic_string_view<From> input;
  std::basic_string_view<To> output;
  int32_t consumed;
  int32_t room = 16;
  bool strict = false;
  int32_t result = kConversionDone;
};

TEST(CodePageTest, DecodesWholeCharacters) {
  // In the 932 row, 82 20 is no valid pair and F0 40 is private use, so each pair yields one
  // question mark, and the lone 82 at the end stays unconsumed: 6 of 7 bytes. Only the low 16 bits
  // of the code page number count, as 0x10000 + 1252 shows. A strict conversion whose room is used
  // up before the bad byte still ends as done.
  const Case<char, char16_t> cases[] = {
      {1252, "\x80\x41\x81", u"\u20ACA?", 3},
      {0x10000 + 1252, "abc", u"ab", 2, 2},
      {1252, "a\x81", u"a", 1, 16, true, kConversionStopped},
      {1252, "a\x81", u"a", 1, 1, true},
      {932, "\x82\xA0\x82\x20\xF0\x40\x82", u"\u3042??", 6},
      {936, "\x80\xFFz", u"\u20AC?z", 3},
      {949, "\x80\x41\x42\xFF\xB0\xA1", u"\u0080AB?\uAC00", 6},
      {950, "\x80\x41\xFF\x41", u"\u0080A?A", 4},
      {950, "\xC6\xA1\xA2\xCC", u"?\u5341", 4},
      {1200, "\x41\0\xAC\x20"sv, u"A", 2, 1},
      {1201, "\0\x41\0"sv, u"A", 2},
      {65001, "\xF0\x9F\x98\x80\xC3", u"\U0001F600", 4},
      {65001, "a\xF0\x9F\x98\x80z", u"a", 1, 2},
      {65001, "a\x80z", u"a", 1, 16, true},
      {65001, "a\xFEz", u"a", 1},
      {65001, "\xF4\x90\x80\x80\xE2\x82z", u"z", 1},
      {65001, "\xC0\x80\xED\xA0\xBD", u"\0\xD83D"sv, 5},
      {1258, "a", u"", 0, 16, false, kConversionRefused},
      {850, "", u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    std::u16string output(c.room, 0);
    int32_t consumed = static_cast<int32_t>(c.input.size()), produced = c.room;
    EXPECT_EQ(KV_CodePageToWide(c.code_page, CKV_ByteStringView(c.input).data(), &consumed,
                                output.data(), &produced, c.strict),
              c.result);
    EXPECT_EQ(output.substr(0, produced), c.output);
    EXPECT_EQ(consumed, c.consumed);
  }
}

TEST(CodePageTest, EncodesWholeCharacters) {
  // Where a character doesn't fit, conversion ends there and no later, shorter one is slipped in:
  // in the 932 row with room 2, the two-byte character after the letter a fails and z is not
  // tried. Unpaired surrogates become three UTF-8 bytes each, a proper pair four. Code page 950
  // decodes A2 CC to U+5341 above, but that unit is written as A4 51.
  const Case<char16_t, char> cases[] = {
      {1252, u"\u20AC\u4E00\uFEFF", "\x80??", 3},
      {1252, u"a\u4E00", "a", 1, 16, true, kConversionStopped},
      {932, u"\u3042\uE000", "\x82\xA0?", 2},
      {932, u"a\u3042z", "a", 1, 2},
      {950, u"\u5341", "\xA4\x51", 1},
      {1200, u"\u20ACz", "\xAC\x20", 1, 3},
      {1201, u"\u20AC", "\x20\xAC", 1},
      {65001, u"\u00E9\U0001F600", "\xC3\xA9\xF0\x9F\x98\x80", 3},
      {65001, u"\xD83Dz\xDE00\xD83D", "\xED\xA0\xBDz\xED\xB8\x80\xED\xA0\xBD", 4},
      {65001, u"a\U0001F600", "a", 1, 4},
      {850, u"a", "", 0, 16, false, kConversionRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    std::string output(c.room, 0);
    int32_t consumed = static_cast<int32_t>(c.input.size()), produced = c.room;
    EXPECT_EQ(KV_WideToCodePage(c.code_page, c.input.data(), &consumed,
                                reinterpret_cast<uint8_t*>(output.data()), &produced, c.strict),
              c.result);
    EXPECT_EQ(output.substr(0, produced), c.output);
    EXPECT_EQ(consumed, c.consumed);
  }
}

TEST(CodePageTest, MeasuresWithoutRoomAndRefusesWithoutALength) {
  uint8_t untouched = 0;
  int32_t consumed = 2, produced = 0;
  // No room means measuring: one byte for the letter and three for the euro sign are counted, and
  // none is written.
  EXPECT_EQ(KV_WideToUTF8(u"a\u20AC", &consumed, &untouched, &produced), kConversionDone);
  EXPECT_EQ(produced, 4);
  EXPECT_EQ(untouched, 0);
  // Without an input length the call is refused, and the 4 left in the output count is reset to 0.
  EXPECT_EQ(KV_UTF8ToWide(&untouched, nullptr, nullptr, &produced), kConversionRefused);
  EXPECT_EQ(produced, 0);
}

TEST(CodePageTest, SwapsBytesUpToTheCountOrTheTerminator) {
  char16_t text[] = u"\x1234\x5678";
  KV_SwapBytes16(text, -1);
  // The first call swaps both units up to the terminator, and this one swaps the first back, so
  // only the second ends up changed.
  KV_SwapBytes16(text, 1);
  EXPECT_EQ(CKV_WideStringView(text), u"\x1234\x7856");
}

TEST(CharMapTest, ConvertsStringsWithItsOwnCodePage) {
  const CKV_CharMap* japanese = KV_GetCharMapByCodePage(932);
  CKV_WideString wide;
  // The explicit length of 4 carries the zero byte along, and it must survive the conversion both
  // ways.
  wide.ConvertFrom(CKV_ByteString("\x82\xA0\0z", 4), japanese);
  EXPECT_EQ(wide, CKV_WideString(u"\u3042\0z", 3));
  CKV_ByteString bytes;
  bytes.ConvertFrom(wide, japanese);
  EXPECT_EQ(bytes, CKV_ByteString("\x82\xA0\0z", 4));

  // Comes last because the strings above need memory. From here the conversion can't get its block
  // and must give an empty string.
  const ScopedAllocationFailure failure;
  EXPECT_EQ(japanese->GetWideString(bytes), u"");
}

TEST(CharMapTest, CodePage1258HasAMapButNoTable) {
  EXPECT_EQ(KV_GetCharMapByCodePage(1258)->GetWideString("abc"), u"");
  EXPECT_EQ(KV_GetCharMapByCodePage(1258)->GetByteString(u"abc"), "");
  EXPECT_EQ(KV_GetCharMapByCodePage(kCodePageUtf8), nullptr);
}

// The tests run with a Western system code page.
TEST(CharMapTest, StringsUseTheSystemCodePageByDefault) {
  EXPECT_EQ(CKV_WideString::FromLocal("a\x80"), u"a\u20AC");
  // The length of 2 leaves out the z.
  EXPECT_EQ(CKV_ByteString::FromUnicode(u"\u20AC\u4E00z", 2), "\x80?");
  EXPECT_EQ(CKV_WideString::FromLocal(nullptr), u"");
}

TEST(Utf8DecoderTest, SkipsWhatFitsNoSequence) {
  // A plain character ends an open sequence, as the z after C3 does, while FF is skipped and the
  // sequence goes on to A9. An overlong zero gives U+FFFD.
  const std::pair<std::string_view, std::u16string_view> cases[] = {
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20AC\U0001F600"},
      {"\0\xC0\x80"sv, u"\0\uFFFD"sv},
      {"\xC3z\xA9\x80y", u"zy"},
      {"\xC3\xFF\xA9\xE2", u"\u00E9"},
      {"\x82\xAC\xF8\x88\x80\x80\x80\xF4\x90\x80\x80", u""},
      {"\xED\xA0\x80", u"\xD800"},
  };
  CKV_UTF8Decoder decoder;
  for (const auto& [input, expected] : cases) {
    // Needed because a case may end inside a sequence: the E2 left by the fourth would join the 82
    // AC of the fifth into a euro sign.
    decoder.Clear();
    for (const char byte : input) decoder.Input(static_cast<uint8_t>(byte));
    EXPECT_EQ(decoder.GetResult(), CKV_WideStringView(expected));
  }
}

}  // namespace
