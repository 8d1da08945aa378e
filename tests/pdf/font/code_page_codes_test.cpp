// Single characters of the CJK code pages: the system's converters on Windows and the core's
// tables elsewhere give the same answers.
#include "pdf/font/code_page_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePageCodes, AgreeOnEveryTarget) {
  const struct {
    int32_t code_page;
    CKV_ByteStringView bytes;
    char16_t unit;
  } decoded[] = {
      {932, "\x82\xA0", u'\u3042'},
      {932, "\x80", u'\u0080'},
      {936, "\x80", u'\u20AC'},
      {949, "\x80", u'\u0080'},
      {950, "\x80", u'\u0080'},
      {950, "\xA4\x51", u'\u5341'},
      // Stray bytes, an unfinished pair and a user-defined code have no character.
      {936, "\xFF", 0},
      {949, "\xFF", 0},
      {950, "\xFF", 0},
      {932, "\x82", 0},
      {936, "\xAA\xA1", 0},
      {949, "\x80\x41", 0},
  };
  for (const auto& c : decoded) {
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(pdf::DecodeCodePageCharacter(c.code_page, c.bytes), c.unit);
  }
  const struct {
    int32_t code_page;
    char16_t unit;
    uint16_t code;
  } encoded[] = {{936, u'\u20AC', 0x80}, {949, u'\u0080', 0x80}, {932, u'\u3042', 0x82A0},
                 {936, u'\uF8F5', 0},    {949, u'\uE000', 0},    {950, u'\u4E00', 0xA440}};
  for (const auto& c : encoded) {
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(pdf::EncodeCodePageCharacter(c.code_page, c.unit), c.code);
  }
}

}  // namespace
