/*
 * Covers the plain functions behind font naming: glyph names to Unicode, charsets to code pages,
 * font names to standard names, families and styles, and the strings of a name table. Most tests
 * run a list of inputs with the expected results, where the odd entries mark the limits of a rule.
 * Name tables are built from records by two small helpers, one for each platform, and one test
 * then damages such a table step by step.
 */
#include <gmock/gmock.h>

#include <tuple>

#include "graphics/fonts/charsets.h"
#include "graphics/fonts/font_names.h"
#include "graphics/fonts/glyph_names.h"
#include "graphics/fonts/name_table.h"
#include "tests/graphics/fonts/font_testing.h"

namespace {

using test_font::NameRecord;
using test_font::NameTable;
using test_font::Utf16BE;
using testing::ElementsAre;

// The text goes in byte for byte, so it must already be in the script that the encoding names.
NameRecord Mac(const std::string& text, int name_id = 1, int encoding = 0, int language = 0) {
  return {1, encoding, language, name_id, {text.begin(), text.end()}};
}

// Stored as big-endian UTF-16, with the name id fixed at 1, the family.
NameRecord Windows(const std::u16string& text, int language = 0x409, int encoding = 1) {
  return {3, encoding, language, 1, Utf16BE(text)};
}

TEST(GlyphNames, GiveUnicodeValues) {
  // The top bit marks a name with a suffix: uni0041.sc gives 0x41 with 0x80000000 added, and
  // nothing.alt gives the mark alone. The suffix starts at the first dot, so A.a.b is still an A.
  // After uni exactly four capital hex digits are accepted. Delta is the increment sign U+2206,
  // not the Greek letter, and 0 means no value.
  const std::pair<const char*, uint32_t> cases[] = {{"A", 0x41},
                                                    {"zeta", 0x3B6},
                                                    {"Euro", 0x20AC},
                                                    {"Delta", 0x2206},
                                                    {"union", 0x222A},
                                                    {"fi", 0},
                                                    {"", 0},
                                                    {".notdef", 0},
                                                    {"uni0041", 0x41},
                                                    {"uni00e9", 0},
                                                    {"uni00410042", 0},
                                                    {"u41", 0},
                                                    {"u1F600", 0x1F600},
                                                    {"u1234567", 0},
                                                    {"uni0041.sc", 0x80000041},
                                                    {"u0041.", 0x80000041},
                                                    {"A.a.b", 0x80000041},
                                                    {"nothing.alt", 0x80000000}};
  for (const auto& [name, value] : cases) EXPECT_EQ(KV_GlyphNameToUnicode(name), value) << name;
}

TEST(Charsets, AndCodePagesCorrespond) {
  int known = 0;
  for (int32_t charset = 0; charset < 256; ++charset) {
    const uint16_t code_page = KV_CharsetToCodePage(charset);
    // 0xFFFF says that the charset has no code page.
    if (code_page == 0xFFFF) continue;
    ++known;
    // The way back must reach the same charset, so no two charsets may share a code page.
    EXPECT_EQ(KV_CodePageToCharset(code_page), charset);
  }
  // Guards the loop itself, which would pass without checking anything if every lookup gave
  // 0xFFFF.
  EXPECT_EQ(known, 31);
  EXPECT_EQ(KV_CodePageToCharset(65001), kDefaultCharset);
  EXPECT_EQ(KV_CodePageToCharset(936), kSimplifiedChineseCharset);
}

TEST(FontNames, AliasesBecomeStandardNames) {
  // Each row holds the input, the index returned and the name left behind. An unknown name gives
  // -1 and stays as it was, as symbol does, while zapfdingbats is corrected in its capitals.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"arial,BOLD", 5, "Helvetica-Bold"},
      {"TimesNewRomanPS-ItalicMT", 11, "Times-Italic"},
      {"CourierStd", 0, "Courier"},
      {"SymbolMT", 12, "Symbol"},
      {"symbol", -1, "symbol"},
      {"zapfdingbats", 13, "ZapfDingbats"},
      {"Times", -1, "Times"},
      {"", -1, ""}};
  for (const auto& [alias, index, standard] : cases) {
    // A fresh copy for each row, because the call rewrites its argument.
    CKV_ByteString name = alias;
    EXPECT_EQ(KV_GetStandardFontName(name), index) << alias;
    EXPECT_EQ(name, standard);
  }
}

TEST(FontNames, SplitIntoFamilyAndStyle) {
  using namespace font_style;
  // The columns are input, family, style and standard font index, with -1 for none. A style word
  // that is not recognised stays in the family, as in Foo-Light. Bold named twice, as in
  // FooBold,Bold, adds kExtraBold. A standard font keeps its plain name and index:
  // TimesNewRomanPS,Bold is Times-Roman, 8, with bold only in the style.
  const std::tuple<const char*, const char*, uint32_t, int> cases[] = {
      {"MyFont-BoldItalic", "MyFont", kBold | kItalic, -1},
      {"CustomBoldItalic", "Custom", kBold | kItalic, -1},
      {"A-B-BoldMT", "A-B", kBold, -1},
      {"Foo-Regular", "Foo", 0, -1},
      {"Foo-Light", "Foo-Light", 0, -1},
      {"Foo,,Bold", "Foo,,Bold", 0, -1},
      {"Foo,Bold,Italic", "Foo,Bold,Italic", kBold, -1},
      {"Foo,Italic,Bold", "Foo", kItalic, -1},
      {"Foo,ExtraBold,Wide,Italic", "Foo", kExtraBold | kItalic, -1},
      {"FooBold,Bold", "Foo", kBold | kExtraBold, -1},
      {"ArialBlack", "ArialBlack", kBlack, -1},
      {"TimesNewRomanPS,Bold", "Times-Roman", kBold, 8},
      {"Courier-Oblique", "Courier-Oblique", kItalic, 3},
      {"Arial,Narrow", "Arial,Narrow", 0, -1}};
  for (const auto& [name, family, style, standard] : cases) {
    const fonts::ParsedFontName parsed = fonts::ParseFontName(name, 0);
    EXPECT_EQ(parsed.family, family) << name;
    EXPECT_EQ(parsed.style, style) << name;
    EXPECT_EQ(parsed.standard_font, standard) << name;
  }
}

TEST(FontNames, AreNormalisedAndRenamed) {
  EXPECT_EQ(KV_NormalizeFontName("Times New-Roman,Bold"), "timesnewromanbold");
  // Everything from the plus sign on is cut, unless the plus comes first.
  EXPECT_EQ(KV_NormalizeFontName("AB+Name"), "ab");
  EXPECT_EQ(KV_NormalizeFontName("+Name"), "+name");
  // The trailing X does not prevent the match.
  EXPECT_EQ(KV_MapScriptOrAliasName("AGaramondProX", 0), "Adobe Garamond Pro");
  EXPECT_EQ(KV_MapScriptOrAliasName("ForteMT", 0), "Forte");
  EXPECT_EQ(KV_MapScriptOrAliasName("Bodoni", 0), "Bodoni");
  EXPECT_EQ(KV_MapScriptOrAliasName("FrenchScript", 0), "FrenchScriptMT");
  // The style takes part in the choice: the same name leads to another font when bold is wanted.
  EXPECT_EQ(KV_MapScriptOrAliasName("FrenchScript", font_style::kBold), "ScriptMTBold");
}

TEST(NameTable, PrefersEnglishAndDecodesToUtf8) {
  // A Windows name in English beats a Mac one, which in turn beats a German Windows name. Among
  // English Windows names the last that is not empty wins, hence UK. A Mac byte outside ASCII
  // turns into a question mark. A lone surrogate is written as three bytes, ED A0 BD, and a zero
  // unit ends the name, so the C after it is lost.
  const std::pair<std::vector<NameRecord>, const char*> cases[] = {
      {{Mac("Mac"), Windows(u"Win")}, "Win"},
      {{Mac("Caf\x8E"), Windows(u"German", 0x407)}, "Caf?"},
      {{Mac("Mac"), Windows(u"Jis", 0x411, 2)}, "Jis"},
      {{Mac("English"), Mac("French", 1, 0, 1)}, "English"},
      {{Windows(u"First", 0x407), Windows(u"Second", 0x40C)}, "First"},
      {{Windows(u"US"), Windows(u"UK", 0x809), Windows(u"")}, "UK"},
      {{{0, 3, 0, 1, Utf16BE(u"\u00E9\u660E")}, Windows(u"Big5", 0x409, 4)},
       "\xC3\xA9\xE6\x98\x8E"},
      {{Windows(u"A\U0001F600")}, "A\xF0\x9F\x98\x80"},
      {{Windows({0xD83D, 'B', 0, 'C'})}, "\xED\xA0\xBD\x42"},
      {{Mac("Style", 2)}, ""}};
  for (const auto& [records, name] : cases) {
    EXPECT_EQ(fonts::GetPreferredName(NameTable(records), 1), name);
  }
}

TEST(NameTable, ListsDistinctNamesAndStopsAtDamage) {
  Bytes table = NameTable(
      {Mac("Same"), Windows(u"Same"), Mac("Bold", 2), Mac("\x96\xBE", 1, 1), Mac("PostScript", 6)});
  // Reads table by reference, so each call sees the damage done so far.
  const auto list = [&] {
    HeapVector<CKV_WideString> names;
    KV_GetNameTableNames(table, &names);
    return std::vector(names.begin(), names.end());
  };
  // The repeated name is listed once and the style name, id 2, is left out. The bytes 96 BE are
  // Shift-JIS for U+660E.
  EXPECT_THAT(list(), ElementsAre(u"Same", u"\u660E", u"PostScript"));
  EXPECT_EQ(KV_GetMacRomanName(table, 6), "PostScript");

  // One byte short, the last string no longer fits, and only that name drops out.
  table.pop_back();
  EXPECT_THAT(list(), ElementsAre(u"Same", u"\u660E"));
  EXPECT_EQ(KV_GetMacRomanName(table, 6), "");

  // Bytes 4 and 5 of the header give the start of the storage. The first record covers bytes 6 to
  // 17, so 17 falls on its last byte.
  StoreBE<uint16_t>(&table[4], 17);  // the storage begins inside the first record
  EXPECT_THAT(list(), ElementsAre());
}

}  // namespace
