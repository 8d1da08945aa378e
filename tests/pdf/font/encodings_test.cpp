/*
 * Checks how simple fonts turn glyph names and one-byte codes into Unicode, and Unicode back into
 * codes. Expected rows pin single table entries, and loops over every code catch what the rows
 * miss. Lookups go either by PDF_FontEncoding or by FreeType charmap tag. Zero stands for "no
 * character" or "no code", and the tests share no state.
 */
#include "pdf/font/encodings.h"

#include <gtest/gtest.h>

#include "graphics/fonts/font_engine.h"
#include "pdf/font/glyph_names.h"

namespace {

using enum PDF_FontEncoding;

TEST(PdfEncodings, GlyphNamesGiveTheirUnicode) {
  const std::pair<const char*, uint32_t> kCases[] = {
      {"uni0041", 0x41},
      {"uni0041.sc", 0x41},
      {"uni00e9", 0},
      {"u1F600", 0x1F600},
      {"ffi", 0xFB03},
      {"afii10017", 0x410},
      {"a1", 0x2701},
      {"A.swash", 0x41},
      {".notdef", 0},
      {"NULL", 0},
      {"", 0},
      {"Diaeresis", 0xF6CB},
      {"diaeresis", 0xA8},
      {"zukatakana", 0x30BA},
  };
  // A suffix after a dot is dropped, so "A.swash" gives 0x41, while lowercase hex as in "uni00e9"
  // gives 0.
  for (const auto& [name, unicode] : kCases)
    EXPECT_EQ(PDF_UnicodeFromGlyphName(name), unicode) << name;
}

TEST(PdfEncodings, TablesHaveTheirTellingRows) {
  const struct {
    PDF_FontEncoding encoding;
    uint8_t code;
    // Null where the code has no glyph name; EXPECT_STREQ accepts null and tells it from "".
    const char* name;
    // Independent of the name: kMacRoman 0xBD has a name but 0 here, and kPdfDoc 23 has no name
    // but maps to 23.
    char16_t unicode;
  } kCases[] = {
      {kStandard, 39, "quoteright", 0x2019},
      {kStandard, 0x80, nullptr, 0},
      {kWinAnsi, 24, nullptr, 0},
      {kWinAnsi, 0x81, "bullet", 0x2022},
      {kWinAnsi, 0xAD, "hyphen", '-'},
      {kMacRoman, 0xBD, "Omega", 0},
      {kMacRoman, 0xDB, "currency", 0xA4},
      {kMacExpert, 33, "exclamsmall", 0xF721},
      {kMacExpert, 0x3C, "NULL", 0},
      {kMacExpert, 0xFB, "Ringsmall", 0xF6FC},
      {kPdfDoc, 23, nullptr, 23},
      {kPdfDoc, 24, "breve", 0x2D8},
      {kPdfDoc, 0x80, "bullet", 0x2022},
      {kPdfDoc, 0x9E, "zcaron", 0x17E},
      {kPdfDoc, 0xAD, nullptr, 0},
      {kSymbol, 0x66, "phi", 0x3D5},
      {kSymbol, 0xA0, "Euro", 0x20AC},
      {kZapfDingbats, 0x80, "a89", 0},
      {kZapfDingbats, 0x8D, "a96", 0},
      {kZapfDingbats, 33, "a1", 0x2701},
      {kSymbolCharmap, 0xA9, nullptr, 0x2665},
      {kSymbolCharmap, 0xD2, nullptr, 0xAE},
      {kSymbolCharmap, 0xE2, nullptr, 0},
  };
  for (const auto& [encoding, code, name, unicode] : kCases) {
    // The int conversion prints the code as a number; a uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << static_cast<int>(encoding) << " " << int{code});
    EXPECT_STREQ(PDF_GetEncodingGlyphName(encoding, code), name);
    EXPECT_EQ((*PDF_GetEncodingUnicodeTable(encoding))[code], unicode);
  }
  int symbol_differences = 0;
  for (size_t code = 0; code < kSimpleCodeCount; ++code) {
    symbol_differences += (*PDF_GetEncodingUnicodeTable(kSymbol))[code] !=
                          (*PDF_GetEncodingUnicodeTable(kSymbolCharmap))[code];
  }
  // Changing one table alone at a code where the two agree raises this count.
  EXPECT_EQ(symbol_differences, 36);
}

TEST(PdfEncodings, CharmapTagsSelectTheirTables) {
  EXPECT_EQ(PDF_GetCharCodeByEncodingTag(FT_ENCODING_APPLE_ROMAN, 0xC4), 0x80u);
  EXPECT_EQ(PDF_GetCharCodeByEncodingTag(FT_ENCODING_ADOBE_LATIN_1, 0x20AC), 0x80u);
  EXPECT_EQ(PDF_GetCharCodeByEncodingTag(FT_ENCODING_ADOBE_CUSTOM, 0x20AC), 0xA0u);
  EXPECT_EQ(PDF_GetCharCodeByEncodingTag(FT_ENCODING_ADOBE_STANDARD, 0x20AC), 0u);
  EXPECT_EQ(PDF_GetCharCodeByEncodingTag(FT_ENCODING_MS_SYMBOL, 0x3B1), 0x61u);
  // Not the inverse of the line above: this tag finds code 0x61 for alpha, yet gives no character
  // for 0x61.
  EXPECT_EQ(PDF_GetUnicodeByEncodingTag(FT_ENCODING_MS_SYMBOL, 0x61), 0);
  EXPECT_EQ(PDF_GetUnicodeByEncodingTag(7, 0xA0), 0x20AC);
  // The code itself comes back, cut to 16 bits.
  EXPECT_EQ(PDF_GetUnicodeByEncodingTag(FT_ENCODING_UNICODE, 0x12345), 0x2345);
}

TEST(PdfEncodings, TagsTurnEachCharacterIntoItsFirstCode) {
  for (const uint32_t tag : {FT_ENCODING_ADOBE_STANDARD, FT_ENCODING_APPLE_ROMAN,
                             FT_ENCODING_ADOBE_LATIN_1, FT_ENCODING_ADOBE_EXPERT}) {
    SCOPED_TRACE(tag);
    int characters = 0;
    for (uint32_t code = 0; code < kSimpleCodeCount; ++code) {
      const char16_t unicode = PDF_GetUnicodeByEncodingTag(tag, code);
      // Only the low eight bits of the code count.
      EXPECT_EQ(PDF_GetUnicodeByEncodingTag(tag, code + 0x100), unicode);
      if (unicode == 0) continue;
      ++characters;
      // The search stops at `code` at the latest. A character held at both 0x2D and 0xAD must come
      // back as 0x2D.
      uint32_t first = 0;
      while (PDF_GetUnicodeByEncodingTag(tag, first) != unicode) ++first;
      // The added 0x10000 must be ignored, as only the low 16 bits select the character.
      EXPECT_EQ(PDF_GetCharCodeByEncodingTag(tag, unicode + 0x10000), first) << code;
    }
    // Keeps an empty table from passing, since codes without a character are skipped above.
    EXPECT_GT(characters, 140);
  }
  EXPECT_EQ(PDF_GetCharCodeByEncodingTag(FT_ENCODING_ADOBE_EXPERT, 0xF721), 33u);
  EXPECT_EQ(PDF_GetCharCodeByEncodingTag(FT_ENCODING_ADOBE_EXPERT, 'A'), 0u);
  EXPECT_EQ(PDF_GetUnicodeByEncodingTag(FT_ENCODING_ADOBE_EXPERT, 0xFB), 0xF6FC);
}

}  // namespace
