/*
 * Checks how simple fonts, Type 1 and TrueType, turn a character code into a width, a glyph, a
 * text and a box. The base encoding and its Differences give a code its name, the name or the code
 * is looked up in the face, and Widths or the face gives the advance. Most cases are tables of
 * dictionary entries with the expected results, run against embedded programs or against a
 * substitute that ScopedSubstitute installs for the length of a test or a loop step.
 */
#include "pdf/font/simple_font.h"

#include "graphics/fonts/builtin_fonts.h"
#include "tests/pdf/font/font_test_fixture.h"

namespace {

using enum PDF_FontEncoding;
using test_font::Charmap;
using testing::ElementsAre;
using SimpleFont = PdfFontTest;

// Gives "none" when the code has no glyph. If FreeType cannot name a glyph it empties the buffer,
// so that failure reads as "" and is not mistaken for a missing glyph.
std::string GlyphName(CPDF_Font& font, uint32_t code) {
  char name[64] = "none";
  if (const int32_t glyph = font.GlyphOfCharCode(code); glyph != kNoGlyph)
    FT_Get_Glyph_Name(font.graphics_font().face(), glyph, name, sizeof name);
  return name;
}

// Widths are cut to integers, so 600.9 gives 600. A code inside FirstChar to LastChar but past the
// end of the array falls back to the face, as C does with 722. LastChar also limits the array:
// when it is 65, B gets the MissingWidth of 250 although the array holds a 600 for it. Without a
// Widths array, MissingWidth has no effect. A FirstChar that is negative or huge must neither
// index outside the table nor overflow, and gives zeros.
TEST_F(SimpleFont, WidthsComeFromTheDictionaryOrTheFace) {
  // The widths of A, B and C, whose glyphs are 667, 667 and 722 wide.
  const std::pair<const char*, std::vector<int>> kCases[] = {
      {"", {667, 667, 722}},
      {"/FontDescriptor << /MissingWidth 250 >>", {667, 667, 722}},
      {"/FirstChar 65 /LastChar 70 /Widths [500 600.9]", {500, 600, 722}},
      {"/FirstChar 65 /Widths [500 600]", {500, 600, 0}},
      {"/FirstChar 65 /LastChar 65 /Widths [500 600] /FontDescriptor << /MissingWidth 250 >>",
       {500, 250, 250}},
      {"/FirstChar -1 /Widths [500 600]", {0, 0, 0}},
      {"/FirstChar 2147483647 /LastChar 2147483647 /Widths [500 600]", {0, 0, 0}},
  };
  for (const auto& [entries, widths] : kCases) {
    const auto font = Load(std::string("/BaseFont /Helvetica ") + entries);
    EXPECT_EQ((std::vector{font->CharWidth('A'), font->CharWidth('B'), font->CharWidth('C')}),
              widths)
        << entries;
    // The width in the font file stays the same whatever Widths says.
    EXPECT_EQ(font->GlyphWidthFromFontFile('C'), 722);
  }
}

// The Encoding entry is only one input: the kind of font, the symbolic flag and the format of the
// embedded program can overrule it. MacExpertEncoding, for example, holds for a plain Type 1 font
// but turns into WinAnsi over a symbolic sfnt program, and ZapfDingbats keeps its own encoding
// whatever the entry names.
TEST_F(SimpleFont, ChoosesItsBaseEncoding) {
  const std::string sfnt = Embedding(TrueTypeProgram({}), "/Flags 4");
  const std::string cff = Embedding(BuiltinProgram(kTimesRomanFont), "/Flags 4");
  const std::pair<std::string, PDF_FontEncoding> kCases[] = {
      {"/Subtype /TrueType", kStandard},
      {"/Subtype /TrueType /FontDescriptor << /Flags 4 >>", kWinAnsi},
      {"/FontDescriptor << /Flags 4 >> /Encoding /StandardEncoding", kBuiltin},
      {"/Encoding /MacExpertEncoding", kMacExpert},
      {"/Encoding /MacExpertEncoding" + sfnt, kWinAnsi},
      {"/Encoding << /BaseEncoding /PDFDocEncoding >>", kPdfDoc},
      {"/Encoding << >>" + sfnt, kStandard},
      {"/Encoding << >>" + cff, kBuiltin},
      {Embedding(BuiltinProgram(kSansMultipleMasterFont), "/Flags 4"), kStandard},
      {"/BaseFont /ZapfDingbats /Encoding /WinAnsiEncoding", kZapfDingbats},
      {"/BaseFont /ABCDEFG+Symbol" + Embedding(BuiltinProgram(kSymbolFont), "/Flags 4"), kSymbol},
      {"/BaseFont /ABCDEFG+Symbol" + sfnt, kSymbolCharmap},
      {"/BaseFont /ABCDEF+Symbol" + sfnt, kBuiltin},
  };
  for (const auto& [entries, encoding] : kCases) {
    const auto font = Load(entries);
    // The cast holds because these entries load as Type 1 or TrueType fonts, never as composite
    // ones.
    EXPECT_EQ(static_cast<CPDF_SimpleFont&>(*font).base_encoding(), encoding) << entries;
    // Of these, only the font's own and the two of pictures leave text to the glyph names.
    EXPECT_EQ(font->HasUnicodeEncoding(),
              encoding != kBuiltin && encoding != kSymbol && encoding != kZapfDingbats)
        << entries;
  }
}

// A post table of version 2 that names glyphs 1 and 2 of a TrueType program.
test_font::Tables GlyphNames(const std::string& first, const std::string& second) {
  // The header of a post table takes 32 bytes, here sixteen words of which the first two are the
  // version. The last word is the number of glyphs, which must match the sixteen indices that
  // follow.
  test_font::Bytes post = test_font::Words({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16});
  // Indices below 258 stand for the standard Macintosh names, so 258 and 259 are the first and
  // second of the strings appended below; 0 is .notdef.
  const test_font::Bytes indices =
      test_font::Words({0, 258, 259, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  post.insert(post.end(), indices.begin(), indices.end());
  for (const std::string& name : {first, second}) {
    // The strings are stored with a length byte in front, so a name can have at most 255
    // characters.
    post.push_back(static_cast<uint8_t>(name.size()));
    post.insert(post.end(), name.begin(), name.end());
  }
  return {{FourCC("post"), post}};
}

TEST_F(SimpleFont, Type1GlyphsAreFoundByName) {
  const std::string symbolic = Embedding(BuiltinProgram(kSymbolFont), "/Flags 4");
  const auto differences = [](const std::string& list) {
    return " /BaseFont /Times-Roman /Encoding << /Differences [" + list + "] >>";
  };
  // A name that tells no text takes the code that its glyph has in the program's charmap; of the
  // codes that name one glyph, the last.
  const std::string unknown_names =
      "/Encoding << /Differences [200 /zzone /zzone /zztwo] >> /FontDescriptor << /Flags 4 "
      "/FontFile2" +
      Stream(TrueTypeProgram({{1, 0, {{'A', 1}, {'B', 2}}}}, GlyphNames("zzone", "zztwo"))) + ">>";
  // Differences count on from the last number: after 64, B is 64 and C is 65. Codes outside 0 to
  // 255 are dropped while counting goes on, so after -1 the name x is lost and y lands on 0, and
  // the count must not overflow after 2147483647. Flags 65568 is 65536, the all-capitals bit, plus
  // 32: code a is drawn with the glyph A but its text stays a.
  const struct {
    std::string entries;
    uint32_t code;
    const char* glyph;
    const char16_t* text;
  } kCases[] = {
      {differences("64 /B /C"), 65, "C", u"C"},
      {differences("-1 /x /y 300 /z 2147483647 /a /b"), 0, "y", u"y"},
      {differences("65 /uni00E9"), 65, "eacute", u"é"},
      {differences("65 /.notdef"), 65, "none", u" "},
      {differences(""), 0x80, "none", u""},
      {"/BaseFont /Symbol", 'a', "alpha", u"α"},
      {"/BaseFont /Symbol /Encoding /WinAnsiEncoding", 'a', "alpha", u"a"},
      {"/BaseFont /ZapfDingbats", '!', "a1", u"✁"},
      {symbolic, 'a', "alpha", u"a"},
      {symbolic, 0xC0, "aleph", u"ℵ"},
      {"/FontDescriptor << /Flags 65568 >>", 'a', "A", u"a"},
      {unknown_names, 200, "zzone", u""},
      {unknown_names, 201, "zzone", u"A"},
      {unknown_names, 202, "zztwo", u"B"},
  };
  for (const auto& [entries, code, glyph, text] : kCases) {
    const auto font = Load(entries);
    EXPECT_EQ(GlyphName(*font, code), glyph) << entries;
    EXPECT_EQ(font->GetCharText(code), text) << entries;
  }
}

// The same character has a different glyph number in each charmap, so the expected glyph tells
// which charmap answered: A is 2 in the Unicode one, 6 in the symbol one and 8 in the Macintosh
// one.
TEST_F(SimpleFont, CharmapsOfAnSfntFaceAreTriedInOrder) {
  const Charmap unicode = {3, 1, {{' ', 1}, {'A', 2}, {0xC4, 3}, {0x416, 4}, {0x3B1, 5}}};
  // Symbol charmaps hold codes in the private area under more than one high byte: 0x41 is found at
  // 0xF041 and 0x80 at 0xF180.
  const Charmap symbol = {3, 0, {{0xF041, 6}, {0xF180, 7}}};
  const Charmap mac = {1, 0, {{'A', 8}, {0x80, 9}}};
  const std::string truetype = "/Subtype /TrueType ",
                    win_ansi = truetype + "/Encoding /WinAnsiEncoding";
  const auto named = [&](const char* name) {
    return truetype + "/Encoding << /Differences [65 /" + name + "] >>";
  };
  // Both origins use the same program. For kSubstitute the font embeds an empty one, which is
  // refused, so the face comes from the installed substitute.
  enum Origin { kEmbedded, kSubstitute };
  // In the second case WinAnsi code 0xC4 is Ä, which Mac Roman has at 0x80, hence glyph 9. Without
  // a charmap, a nonsymbolic font counts glyphs from FirstChar with an offset of 3, so 65 - 60 + 3
  // is 8, while a symbolic one takes the code itself as the glyph. The name g12 gives glyph 12
  // directly, but g12x does not parse and the code A is looked up instead.
  const struct {
    Origin origin;
    std::vector<Charmap> charmaps;
    int flags;
    std::string entries;
    uint32_t code;
    int glyph;
    char16_t unicode;
  } kCases[] = {
      {kEmbedded, {mac, symbol, unicode}, 32, win_ansi, 0xC4, 3, u'Ä'},
      {kEmbedded, {mac, symbol}, 32, win_ansi, 0xC4, 9, u'Ä'},
      {kEmbedded, {mac, symbol}, 4, win_ansi, 'A', 6, u'A'},
      {kEmbedded, {mac}, 4, win_ansi, 0x80, 9, u'Ä'},
      {kEmbedded, {unicode}, 4, truetype + "/Encoding /MacRomanEncoding", 0xC4, 3, u'Ä'},
      {kEmbedded, {unicode}, 32, named("nobreakspace"), 'A', 1, u' '},
      {kEmbedded, {unicode}, 32, named(".notdef"), 'A', 1, 0},
      {kEmbedded, {unicode}, 32, named("g12"), 'A', 12, 0},
      {kEmbedded, {unicode}, 32, named("g12x"), 'A', 2, 0},
      {kEmbedded, {unicode}, 32, named("B"), 'A', 0, u'B'},
      {kEmbedded,
       {unicode},
       32,
       named("odd") + "/ToUnicode" + Stream("beginbfchar <41> <0416>"),
       'A',
       4,
       u'Ж'},
      {kEmbedded, {}, 32, truetype + "/FirstChar 60", 'A', 8, 0},
      {kEmbedded, {}, 32, truetype + "/FirstChar -60", 'A', kNoGlyph, 0},
      {kSubstitute, {unicode}, 32, win_ansi, 1, kNoGlyph, 0},
      // Symbolic fonts.
      {kEmbedded, {mac, symbol, unicode}, 4, truetype, 0x80, 7, u'€'},
      {kEmbedded, {symbol}, 4, named("B"), 'A', 6, u'B'},
      {kEmbedded, {mac, unicode}, 4, truetype, 0x80, 9, u'Ä'},
      {kEmbedded, {unicode}, 4, truetype, 0xC4, 3, u'Ä'},
      {kEmbedded, {}, 4, truetype, 7, 7, 0},
      {kSubstitute, {symbol, unicode}, 4, truetype + "/BaseFont /Symbol", 'a', 5, u'α'},
      {kSubstitute, {{0, 3, unicode.glyphs}}, 4, named("afii10024"), 'A', 4, u'Ж'},
      // Type 1 fonts.
      {kSubstitute, {unicode}, 32, "/Encoding /MacRomanEncoding", 0x80, 3, u'Ä'},
      {kSubstitute, {symbol, unicode}, 32, "", 'A', 6, 0},
      {kEmbedded, {unicode}, 32, "/Encoding /WinAnsiEncoding", ' ', 1, u' '},
      {kEmbedded, {unicode}, 32, "/Encoding /WinAnsiEncoding", 0xA0, kNoGlyph, u' '},
      {kEmbedded, {mac}, 32, "/Encoding /WinAnsiEncoding", 0x80, 9, u'€'},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - kCases);
    const test_font::Bytes program = TrueTypeProgram(c.charmaps);
    // Must be in place before Load, which picks the face, and must outlive the queries below.
    const ScopedSubstitute substitute(program);
    const auto font =
        Load(c.entries + Embedding(c.origin == kEmbedded ? program : test_font::Bytes(),
                                   "/Flags " + std::to_string(c.flags)));
    EXPECT_EQ(font->GlyphOfCharCode(c.code), c.glyph);
    EXPECT_EQ(font->UnicodeOfCharCode(c.code), c.unicode);
  }
}

TEST_F(SimpleFont, MeasuresBoxes) {
  const test_font::Bytes program = TrueTypeProgram({{3, 1, {{' ', 1}, {'A', 4}}}});
  const auto embedded = Load("/FirstChar 65 /Widths [900]" + Embedding(program));
  EXPECT_THAT(Box(*embedded, 'A'), ElementsAre(0, 200, 200, 0));
  // The extent box takes its right edge from Widths, 900, and its height from the face, not from
  // the glyph's outline.
  EXPECT_THAT(ExtentBox(*embedded, 'A'), ElementsAre(0, 800, 900, -199));
  EXPECT_THAT(Box(*embedded, 1), ElementsAre(-1, -1, -1, -1));

  const ScopedSubstitute substitute(program, 0, /*width_scale=*/2);
  const auto scaled = Load("/Subtype /TrueType /FontDescriptor << /StemV 140 >>");
  // The requested weight is five times StemV: 140 gives 700.
  EXPECT_EQ(substitute.requested_weight(), 700);
  EXPECT_EQ(scaled->CharWidth('A'), 1008);
  EXPECT_THAT(Box(*scaled, 'A'), ElementsAre(0, 400, 400, 0));
  // Code 1 has no glyph of its own, and in a substitute it gets that of the space, as the equal
  // boxes below confirm; the embedded font above reported -1 for the same code.
  EXPECT_EQ(scaled->CharWidth(1), 1002);
  EXPECT_EQ(Box(*scaled, 1), Box(*scaled, ' '));

  const auto courier = Load("/BaseFont /Courier");
  // Courier is fixed at 600, so the substitute's glyph of 1008 is squeezed to fit: the right edge
  // goes from 400 to 238 while the height stays.
  EXPECT_THAT(Box(*courier, 'A'), ElementsAre(0, 400, 400 * 600 / 1008, 0));
  EXPECT_EQ(courier->CharWidth('A'), 600);
}

TEST_F(SimpleFont, AMultipleMasterSubstituteIsFittedAndPutBack) {
  const auto natural = Load("/Subtype /MMType1");
  const auto narrow = Load("/Subtype /MMType1 /FirstChar 72 /Widths [450]");
  // Has to be measured before the narrow font is, because fitting that one alters the design of
  // the multiple master face.
  const std::vector<int> before = Box(*natural, 'H');
  EXPECT_THAT(Box(*narrow, 'H')[2], testing::AllOf(testing::Gt(350), testing::Le(450)));
  EXPECT_GT(before[2], 500);
  // The narrow font was measured in between, so an equal box shows that its fitting left nothing
  // behind.
  EXPECT_EQ(Box(*Load("/Subtype /MMType1"), 'H'), before);
  EXPECT_TRUE(narrow->flags() & font_flag::kFixedPitch);
}

}  // namespace
