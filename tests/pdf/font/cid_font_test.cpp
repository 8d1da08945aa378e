/*
 * Loads fonts from dictionary text, mainly composite ones, and checks their widths, vertical
 * metrics, code lengths, text conversion, glyph choice and boxes. `Type0` wraps an encoding and
 * the entries of one descendant into such a dictionary and returns the loaded font. Glyph tests
 * build small TrueType programs from lists of charmaps; Embedding puts a program into the font
 * itself, while ScopedSubstitute supplies it as the face of a font that has none. The charmaps of
 * a test mostly give different glyph numbers, so the expected number also shows which charmap was
 * consulted.
 */
#include "pdf/font/cid_font.h"

#include "graphics/fonts/builtin_fonts.h"
#include "pdf/doc_page_data.h"
#include "pdf/font/font_globals.h"
#include "tests/pdf/font/font_test_fixture.h"
#include "tests/support/pdf/cjk_packages.h"

namespace {

using test_font::Charmap;
using test_font::Words;
using testing::ElementsAre;

std::string Ordering(const std::string& name) {
  return " /CIDSystemInfo << /Ordering (" + name + ") >> ";
}

class CIDFont : public PdfFontTest {
 protected:
  // A dictionary that Load refuses comes out as null, which the tests for refused fonts rely on.
  std::unique_ptr<CPDF_CIDFont> Type0(const std::string& encoding,
                                      const std::string& descendant = "") {
    auto font = Load("/Subtype /Type0 /Encoding " + encoding + " /DescendantFonts [<< " +
                     descendant + " >>]");
    return std::unique_ptr<CPDF_CIDFont>(PDF_AsCIDFont(font.release()));
  }
};

TEST_F(CIDFont, NeedsOneDescendantAndAnEncoding) {
  EXPECT_EQ(Load("/Subtype /Type0 /Encoding /H /DescendantFonts [<< >> << >>]"), nullptr);
  EXPECT_EQ(Load("/Subtype /Type0 /Encoding /H /DescendantFonts [5]"), nullptr);
  EXPECT_EQ(Type0("(H)"), nullptr);
  EXPECT_NE(Type0("/Unknown", "/FontDescriptor << /StemV 2147483647 >>" + Ordering("GB1")),
            nullptr);
}

// In the second case CID 3 keeps 300 although the range 2 to 4 follows, and CID 4 keeps the 200 of
// that range. In the third, nothing behind the stray array [9] counts. In the last, the list from
// -1 gives CID 1 its third width, 3, the list at the largest int gives nothing, and the unfinished
// range 3 4 is dropped.
TEST_F(CIDFont, TheFirstWidthOfACIDWins) {
  // The widths of CIDs 1 to 4.
  const std::pair<const char*, std::vector<int>> kCases[] = {
      {"/W [1 [500 600] 4 9 700]", {500, 600, 1000, 700}},
      {"/DW 7 /W [3 [300] 2 4 200 4 [400]]", {7, 200, 300, 200}},
      {"/W [1 null 99 0 R [500] [9] 2 [600]]", {500, 1000, 1000, 1000}},
      {"/W [2147483647 [1 2 3] -1 [1 2 3] 3 4]", {3, 1000, 1000, 1000}},
  };
  for (const auto& [entries, widths] : kCases) {
    const auto font = Type0("/Identity-H", entries);
    for (uint32_t cid = 1; cid <= 4; ++cid)
      EXPECT_EQ(font->CharWidth(cid), widths[cid - 1]) << entries;
  }
}

// Fonts that share a descendant share its parsed widths, and fonts that share a CMap stream its
// table; fonts that differ keep every width of their own.
TEST_F(CIDFont, SharedPartsAreParsedOncePerDocument) {
  constexpr int kFonts = 300;
  std::string widths;
  for (int cid = 0; cid < 2000; ++cid)
    widths += std::to_string(cid) + " [" + std::to_string(100 + cid % 900) + "] ";
  // The map in object 3 is 4000 bytes of value 1, that is 2000 entries of 0x0101, one for each CID
  // that has a width. The identity range in object 2 makes code and CID the same.
  const std::string descendant =
      "/W [" + widths + "] /CIDToGIDMap 3 0 R " + "/FontDescriptor << /FontFile2 4 0 R >>";
  std::string text = "1 0 obj << " + descendant + " >> endobj\n" +
                     StreamObject(2, "", "begincidrange <0000> <FFFF> 0 endcidrange") +
                     StreamObject(3, "", std::string(4000, '\1')) +
                     StreamObject(4, "", TrueTypeProgram({}));
  // Fonts 10 and on share all; fonts 1000 and on have descendants of their own, from 2000 on.
  for (int i = 0; i < kFonts; ++i) {
    const std::string font = std::to_string(10 + i) + " 0 obj << /Subtype /Type0 /Encoding ";
    text += font + "2 0 R /DescendantFonts [1 0 R] >> endobj\n";
    text += std::to_string(1000 + i) + " 0 obj << /Subtype /Type0 /Encoding /Identity-H " +
            "/DescendantFonts [" + std::to_string(2000 + i) + " 0 R] >> endobj\n";
    text += std::to_string(2000 + i) + " 0 obj << /W [" + std::to_string(i) + " [" +
            std::to_string(i + 1) + "]] >> endobj\n";
  }
  TestDocument pdf(text);

  for (uint32_t i = 0; i < kFonts; ++i) {
    const auto font = PDF_LoadFont(pdf.get(), pdf.Dict(10 + i));
    ASSERT_TRUE(font);
    const uint32_t cid = i * 7 % 2000;
    EXPECT_EQ(font->CharWidth(cid), 100 + cid % 900);
    EXPECT_EQ(font->GlyphOfCharCode(cid), 0x101);
  }
  CPDF_DocPageData* page_data = PDF_GetPageData(pdf.get());
  EXPECT_EQ(page_data->cid_widths(1).builds(), 1u);
  EXPECT_EQ(page_data->embedded_cmaps().builds(), 1u);
  EXPECT_EQ(page_data->cid_to_gid_maps().builds(), 1u);

  std::vector<std::unique_ptr<CPDF_Font>> fonts;
  // All fonts are loaded before the first is checked, so a table wrongly shared between them would
  // show. Font i gives only CID i a width, i + 1, and the next CID must fall back to 1000.
  for (int i = 0; i < kFonts; ++i) fonts.push_back(PDF_LoadFont(pdf.get(), pdf.Dict(1000 + i)));
  for (int i = 0; i < kFonts; ++i) {
    EXPECT_EQ(fonts[i]->CharWidth(i), i + 1);
    EXPECT_EQ(fonts[i]->CharWidth(i + 1), 1000);
  }
  EXPECT_EQ(page_data->cid_widths(1).builds(), 1u + kFonts);
}

TEST_F(CIDFont, HasVerticalMetrics) {
  const auto metrics = [](const CPDF_CIDFont& font, uint16_t cid) {
    int16_t vx = 0, vy = 0;
    font.VerticalOrigin(cid, vx, vy);
    return std::vector<int>{font.VerticalAdvance(cid), vx, vy};
  };
  // CID 6 has only an advance, so its origin is 0, 0. The range 9 9 lacks a number and is dropped:
  // CID 9 takes the defaults, with half its width as the horizontal origin, 301 / 2 = 150. With
  // DW2 the origin is 500, half of the default width 1000.
  const auto font =
      Type0("/Identity-V", "/W [9 [301]] /W2 [5 [-900 400 800 -1] 7 8 -2 3 4 9 9 -5 6]");
  EXPECT_THAT(metrics(*font, 5), ElementsAre(-900, 400, 800));
  EXPECT_THAT(metrics(*font, 6), ElementsAre(-1, 0, 0));
  EXPECT_THAT(metrics(*font, 8), ElementsAre(-2, 3, 4));
  EXPECT_THAT(metrics(*font, 9), ElementsAre(-1000, 150, 880));
  EXPECT_THAT(metrics(*Type0("/Identity-V", "/DW2 [700 -800]"), 1), ElementsAre(-800, 500, 700));
}

class CIDFontText : public CIDFont, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(WithAndWithoutThePackage, CIDFontText, testing::Bool());

TEST_P(CIDFontText, ConvertsInBothDirections) {
  const bool has_package = GetParam();
  std::optional<cjk_package::Folder> empty_folder;
  // Kept in an optional declared outside the branch, so that the empty folder stays in place until
  // the test ends.
  if (!has_package) empty_folder.emplace();
  const struct {
    const char *encoding, *ordering, *codes;
    const char16_t* text;
    bool needs_package = false;
  } kCases[] = {
      {"/90ms-RKSJ-H", "", "A\x82\xA0", u"Aあ"},
      {"/GBK-EUC-H", "", "\xD6\xD0", u"中"},
      {"/ETen-B5-V", "", "\xA4\xA4", u"中"},
      {"/KSCms-UHC-H", "", "\xC7\xD1", u"한"},
      {"/UniGB-UCS2-H", "", "\x4E\x2D", u"中"},
      {"/UniJIS-UTF16-H", "", "\x30\x42\xD8\x40\xDC\x0B", u"あ\U0002000B"},
      {"/Identity-H", "Japan1", "\x04\x65", u"亜", true},
  };
  for (const auto& [encoding, ordering, codes, text, needs_package] : kCases) {
    const auto font = Type0(encoding, Ordering(ordering));
    // Only the Identity-H case needs the package, as its code 0x0465 is CID 1125 and says nothing
    // of Unicode by itself. Without the package both conversions must miss, so a folder that
    // failed to hide it would be noticed.
    const bool known = has_package || !needs_package;
    EXPECT_EQ(font->CodesToText(codes) == text, known) << encoding;
    EXPECT_EQ(font->TextToCodes(text) == codes, known) << encoding;
  }
}

TEST_F(CIDFont, CodesAreAsLongAsTheReaderFindsThem) {
  const struct {
    std::string font;
    std::string bytes;
    std::vector<size_t> sizes;
    bool unicode_encoding;
  } kCases[] = {
      {"/Subtype /Type0 /Encoding /Identity-H", std::string("\0A\x12\x34", 4), {2, 2}, true},
      {"/Subtype /Type0 /Encoding /90ms-RKSJ-H", "A\x82\xA0", {1, 2}, true},
      {"/Subtype /Type0 /Encoding /GBK2K-H", "A\x81\x30\x81\x30\xD6\xD0", {1, 4, 2}, true},
      {"/Subtype /Type0 /Encoding /UniJIS-UTF16-H", "\x30\x42\xD8\x40\xDC\x0B", {2, 4}, true},
      {"/Subtype /Type0 /Encoding" +
           Stream("1 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange"),
       "A\x80\x01",
       {1, 2},
       false},
      {"/BaseFont /Helvetica", "A\x82\xA0", {1, 1, 1}, true},
      {"/BaseFont /Symbol", "ab", {1, 1}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.font);
    std::string font = c.font;
    if (font.starts_with("/Subtype /Type0")) font += " /DescendantFonts [<< >>]";
    const auto loaded = Load(font);
    ASSERT_TRUE(loaded);
    const auto bytes = CKV_ByteStringView(c.bytes).span();
    std::vector<size_t> sizes;
    // NextCharCode moves `position` on by the bytes it takes. CharCodeSize sees only the code,
    // without the bytes, and must arrive at the same length; CountCharCodes must agree with the
    // number of steps.
    for (size_t position = 0; position < bytes.size();) {
      const size_t start = position;
      const uint32_t code = loaded->NextCharCode(bytes, position);
      EXPECT_EQ(loaded->CharCodeSize(code), position - start) << code;
      sizes.push_back(position - start);
    }
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(loaded->CountCharCodes(bytes), c.sizes.size());
    EXPECT_EQ(loaded->HasUnicodeEncoding(), c.unicode_encoding);
  }
}

TEST_F(CIDFont, ReversesWhatItCan) {
  // The surrogate pair is packed into one code: 0x2000B - 0x10000 is 0x1000B, whose upper part
  // 0x40 gives D840 and lower ten bits 0x00B give DC0B.
  EXPECT_EQ(Type0("/UniJIS-UTF16-H")->CharCodeOfUnicode(0x2000B), 0xD840DC0Bu);
  EXPECT_EQ(Type0("/90ms-RKSJ-H")->CharCodeOfUnicode(u'한'), 0u);
  // Cut to 16 bits, 0x10041 would be the letter A; it must give 0, no code, instead.
  EXPECT_EQ(Type0("/90ms-RKSJ-H")->CharCodeOfUnicode(0x10041), 0u);
}

TEST_F(CIDFont, FindsGlyphsInItsOwnProgram) {
  const Charmap unicode = {3, 1, {{u'あ', 1}, {0x2000B, 2}, {u'한', 3}}};
  const Charmap shift_jis = {3, 2, {{0x82A0, 4}}}, wansung = {3, 5, {{0xC7D1, 5}}},
                johab = {3, 6, {{0xC7D1, 6}}}, prc = {3, 3, {{0xD6D0, 10}}},
                big5 = {3, 4, {{0xA4A4, 11}}};
  const std::string map = "/CIDToGIDMap" + Stream(Words({0, 7, 8}));
  // CID 3 lies behind the three entries of the map and gets no glyph. Code 0x82A0 is CID 843,
  // which serves as the glyph for /CIDFontType0 or where there is no charmap. Otherwise a charmap
  // in the encoding's own character set wins over the Unicode one, as glyph 4 over glyph 1 shows.
  const struct {
    std::string encoding, entries;
    std::vector<Charmap> charmaps;
    uint32_t code;
    int glyph;
  } kCases[] = {
      {"/Identity-H", "", {unicode}, 9, 9},
      {"/Identity-H", map, {}, 2, 8},
      {"/Identity-H", map, {}, 3, kNoGlyph},
      {Stream("begincidchar <41> 9"), "", {unicode}, 'A', 9},
      {"/90ms-RKSJ-H", "/Subtype /CIDFontType0", {unicode}, 0x82A0, 843},
      {"/90ms-RKSJ-H", "", {}, 0x82A0, 843},
      {"/90ms-RKSJ-H", "", {unicode}, 0x82A0, 1},
      {"/90ms-RKSJ-H", "", {unicode}, 0x8540, kNoGlyph},
      {"/90ms-RKSJ-H", "", {unicode, shift_jis}, 0x82A0, 4},
      {"/KSCms-UHC-H", "", {unicode, wansung, johab}, 0xC7D1, 5},
      {"/GBK-EUC-H", "", {unicode, big5, prc}, 0xD6D0, 10},
      {"/ETen-B5-H", "", {unicode, prc, big5}, 0xA4A4, 11},
      {"/UniJIS-UTF16-H", "", {unicode}, 0xD840DC0B, 2},
  };
  for (const auto& c : kCases) {
    const auto font = Type0(c.encoding, c.entries + Embedding(TrueTypeProgram(c.charmaps)));
    EXPECT_EQ(font->GlyphOfCharCode(c.code), c.glyph) << "case " << &c - kCases;
  }
}

TEST_F(CIDFont, FindsGlyphsInASubstitute) {
  const Charmap unicode = {3, 1, {{u'あ', 1}, {'/', 2}, {'\\', 3}, {'A', 4}}};
  const Charmap shift_jis = {3, 2, {{0x82A0, 5}}}, mac = {1, 0, {{'A', 6}, {0x80, 7}}};
  const Charmap wansung = {3, 5, {{0xC7D1, 8}}}, johab = {3, 6, {{0xC7D1, 9}}};
  // An embedded map is used only with an exact match: glyph 7 is found for CID 0 then, and none
  // without it. For /CourierStd the code plus 31 is the character, so 34 is A; 35 is B, which the
  // charmap lacks, and the character number 66 comes back as the glyph. Code 0xC4 is found in the
  // Mac charmap as 0x80.
  const struct {
    std::string encoding, entries;
    std::vector<Charmap> charmaps;
    uint32_t code;
    int glyph;
    uint32_t found_as = 0;
  } kCases[] = {
      {"/90ms-RKSJ-H", "", {unicode}, 0x82A0, 1},
      {"/90ms-RKSJ-H", "", {unicode}, 0x82A2, kNoGlyph},
      {"/90ms-RKSJ-H", "", {shift_jis}, 0x82A0, 5},
      {"/KSCms-UHC-H", "", {shift_jis, johab, wansung}, 0xC7D1, 8},
      {"/Identity-H", Ordering("Japan1"), {unicode}, 97, 2},
      {"/Identity-H", Ordering("Japan1"), {unicode}, 61, 3},
      {"/Identity-H", Ordering("Japan1"), {unicode}, 0xF000, 0xF000},
      {"/Identity-H", Ordering("GB1"), {unicode}, 0xF000, kNoGlyph},
      {"/Identity-H", Ordering("UCS") + "/CIDToGIDMap /Identity", {unicode}, 'A', kNoGlyph},
      {"/Identity-H", Ordering("Identity"), {unicode}, 9, 9},
      {"/Identity-H", "/CIDToGIDMap /Identity", {unicode}, 0, 0, CKV_SubstFont::kExactMatch},
      {"/Identity-H",
       "/CIDToGIDMap" + Stream(Words({7})),
       {unicode},
       0,
       7,
       CKV_SubstFont::kExactMatch},
      {"/Identity-H", "/CIDToGIDMap" + Stream(Words({7})), {unicode}, 0, kNoGlyph},
      {"/Identity-H", "/BaseFont /CourierStd", {mac, unicode}, 34, 4},
      {"/Identity-H", "/BaseFont /CourierStd-Bold", {mac}, 34, 6},
      {"/Identity-H", "/BaseFont /CourierStd", {unicode}, 35, 66},
      {"/Unknown", "", {mac, unicode}, 'A', 4},
      {"/Unknown", "", {shift_jis, mac}, 0xC4, 7},
  };
  for (const auto& c : kCases) {
    const ScopedSubstitute substitute(TrueTypeProgram(c.charmaps), c.found_as);
    // FreeType selects a Unicode charmap by itself but leaves `charmap` null if there is none. The
    // first one is then set; where shift_jis stands before wansung, the lookup has to switch to
    // the right charmap on its own.
    if (!substitute.face()->charmap)
      FT_Set_Charmap(substitute.face(), substitute.face()->charmaps[0]);
    // Starts as true, so the check below also proves that the call has written it.
    bool from_fallback = true;
    EXPECT_EQ(Type0(c.encoding, c.entries)->GlyphOfCharCode(c.code, nullptr, &from_fallback),
              c.glyph)
        << "case " << &c - kCases;
    EXPECT_FALSE(from_fallback);
  }
}

TEST_F(CIDFont, LatinGlyphsComeFromAFittedFallbackFace) {
  const ScopedSubstitute substitute(TrueTypeProgram({{3, 1, {{'H', 1}, {'\\', 2}}}}),
                                    CKV_SubstFont::kFromCodePage);
  // CID 41 is H in Japan1 and has a width of 450 to be fitted to. The substitute has an H too, as
  // glyph 1, but the fallback face is preferred here; the last check shows that glyph 1 is taken
  // once the width is missing.
  const auto font = Type0("/Identity-H", "/W [41 [450]]" + Ordering("Japan1"));
  bool from_fallback = false;
  const int32_t glyph = font->GlyphOfCharCode(41, nullptr, &from_fallback);
  const FT_Face face = font->FontObject(glyph)->face();
  EXPECT_TRUE(from_fallback && FT_HAS_MULTIPLE_MASTERS(face));
  // The extra bit marks a glyph number as one of the fallback face, so it has to stay in the
  // number passed to FontObject.
  EXPECT_EQ(glyph, static_cast<int32_t>(FT_Get_Name_Index(face, "H")) | kFallbackGlyphBit);
  EXPECT_THAT(Box(*font, 41)[2], testing::AllOf(testing::Gt(350), testing::Le(450)));
  EXPECT_EQ(font->GlyphWidthFromFontFile(41), Load("/Subtype /MMType1")->CharWidth('H'));

  EXPECT_EQ(font->GlyphOfCharCode(61), 2);
  EXPECT_EQ(Type0("/Identity-H", Ordering("Japan1"))->GlyphOfCharCode(41), 1);
}

TEST_F(CIDFont, ChineseFontsFitTheirHalfWidthCIDs) {
  // Each CID below stands for the ASCII character 31 + CID. Chinese fonts fit CIDs 3 to 94, the
  // others the characters from ! to ~.
  const ScopedSubstitute substitute(TrueTypeProgram({{3, 1, {{'!', 1}, {'H', 2}, {'~', 3}}}}),
                                    CKV_SubstFont::kFromCodePage);
  const struct {
    const char* ordering;
    uint16_t cid;
    char32_t unicode;
    int32_t own_glyph;  // or 0 for a fitted one
  } kCases[] = {
      {"GB1", 41, 'H', 0},  {"CNS1", 41, 'H', 0},  {"GB1", 2, '!', 1},
      {"CNS1", 95, '~', 3}, {"Japan1", 2, '!', 0},
  };
  for (const auto& [ordering, cid, unicode, own_glyph] : kCases) {
    SCOPED_TRACE(testing::Message() << ordering << " " << cid);
    const auto font = Type0("/Identity-H", "/W [1 [500]]" + Ordering(ordering));
    // Set to the opposite of the expected value, so that a call that leaves it alone fails the
    // next check.
    bool from_fallback = own_glyph != 0;
    const int32_t glyph = font->GlyphOfCharCode(cid, nullptr, &from_fallback);
    EXPECT_EQ(from_fallback, own_glyph == 0);
    if (own_glyph != 0) {
      EXPECT_EQ(glyph, own_glyph);
      continue;
    }
    const FT_Face face = font->FontObject(glyph)->face();
    ASSERT_TRUE(FT_HAS_MULTIPLE_MASTERS(face));
    EXPECT_EQ(glyph, static_cast<int32_t>(FT_Get_Char_Index(face, unicode)) | kFallbackGlyphBit);
  }
}

TEST_F(CIDFont, BuiltinDataGivesSecondChoicesAndLongerTexts) {
  // Indexed by CID: 1 is x, and 2 has no single character but the text "fi". The substitute has no
  // x, only y, so glyph 3 can come only from the second choice in `kPairs`.
  static constexpr char16_t kUnicodes[] = {0, u'x', 0};
  static constexpr PDF_CIDUnicodeUnits kTexts[] = {{2, u"fi"}};
  static constexpr PDF_CIDUnicodePair kPairs[] = {{1, u'y'}};
  PDF_GetFontGlobals()->RegisterBuiltinCollection(PDF_CharacterCollection::kGB1,
                                                  {{}, kUnicodes, kTexts, kPairs});
  const ScopedSubstitute substitute(TrueTypeProgram({{3, 1, {{'y', 3}}}}));
  const auto font = Type0(Stream("begincidrange <4001> <4002> 1"), Ordering("GB1"));
  bool from_fallback = true;
  EXPECT_EQ(font->GlyphOfCharCode(0x4001, nullptr, &from_fallback), 3);
  EXPECT_FALSE(from_fallback);
  EXPECT_EQ(font->GetCharText(0x4002), u"fi");
}

TEST_F(CIDFont, VerticalWritingTakesVerticalForms) {
  // The substitution covers glyphs 1 and 2 and adds 8 to them. Glyph 1 becomes 9, but the
  // box-drawing line keeps glyph 2 although the table would make it 10, and glyph 3 is not
  // covered.
  const std::string program =
      Embedding(TrueTypeProgram({{3, 1, {{u'、', 1}, {u'│', 2}, {u'あ', 3}}}},
                                {{FourCC("GSUB"), VerticalGsub({Words({1, 6, 8, 1, 2, 1, 2})})}}));
  const auto font = Type0("/UniJIS-UCS2-V", program);
  for (const auto& [code, glyph] : {std::pair{u'、', 9}, {u'│', 2}, {u'あ', 3}}) {
    bool vertical = glyph != 9;
    EXPECT_EQ(font->GlyphOfCharCode(code, &vertical), glyph);
    EXPECT_EQ(vertical, glyph == 9);
  }
  EXPECT_EQ(Type0("/UniJIS-UCS2-H", program)->GlyphOfCharCode(u'、'), 1);
}

TEST_F(CIDFont, MeasuresBoxes) {
  const std::string metrics = "/Ascent 300 /Descent -100 /FontBBox [0 0 1 1]";
  const auto font = Type0("/Identity-H", "/DW 900" + Embedding(TrueTypeProgram({}), metrics));
  // Boxes are left, top, right, bottom. The extent joins the outline with the advance of 900 and
  // the font's ascent and descent: glyph 8 rises above the ascent, so its top stays 406, while
  // glyph 2 takes the ascent of 300.
  EXPECT_THAT(Box(*font, 8), ElementsAre(0, 406, 400, 0));
  EXPECT_THAT(ExtentBox(*font, 8), ElementsAre(0, 406, 900, -100));
  EXPECT_THAT(ExtentBox(*font, 2), ElementsAre(0, 300, 900, -100));
  EXPECT_THAT(ExtentBox(*font, 0x109), ElementsAre(0, 0, 0, 0));

  // FreeType knows a tricky face by its name. The ascender, 800 of 2000 units, limits the box.
  const test_font::Font tricky = {
      .family = "MingLiU", .units_per_em = 2000, .glyphs = {{}, {0, 0, test_font::Triangle(1000)}}};
  EXPECT_THAT(Box(*Type0("/Identity-H", Embedding(tricky.Build())), 1),
              ElementsAre(0, 400, 500, 0));

  const ScopedSubstitute substitute(TrueTypeProgram({{3, 1, {{'/', 1}}}}));
  EXPECT_THAT(Box(*Type0("/Identity-H", Ordering("Japan1")), 97), ElementsAre(383, 50, 434, 0));
}

// Codes whose slots in a table of 256 collided once measured their glyphs again at each turn.
TEST_F(CIDFont, MeasuresEachGlyphOnceWhateverCodesNameIt) {
  test_font::Bytes all_first(2 * 0x10000, 0);
  // Entries of the map are two bytes, high byte first, so setting each second byte to 1 sends all
  // 65,536 CIDs to glyph 1.
  for (size_t cid = 0; cid < 0x10000; ++cid) all_first[2 * cid + 1] = 1;
  const auto font = Type0("/Identity-H", Embedding(TrueTypeProgram({})) + "/CIDToGIDMap" +
                                             Stream(all_first) + "/DW 900");
  const std::vector<int> expected = Box(*font, 1);
  for (int turn = 0; turn < 100; ++turn) {
    for (const uint32_t code : {0x0000, 0x0101, 0x0202, 0xFFFF})
      ASSERT_EQ(Box(*font, code), expected) << code;
  }
  // The outline was measured once for 401 requests under five different codes.
  EXPECT_EQ(font->measured_glyphs(), 1u);
}

TEST_F(CIDFont, ReadsTextFromTheProgramWithoutChangingItsCharmap) {
  const auto font = Type0(
      "/90ms-RKSJ-H", Embedding(TrueTypeProgram({{3, 1, {{0xE000, 1}, {0xF900, 1}, {0xF901, 1}}},
                                                 {3, 2, {{0x82A0, 1}, {0x82A1, 2}}}})));
  uint32_t unicode = 0;
  // Code 0x82A0 leads to glyph 1, which the Unicode charmap lists three times. The private-use
  // 0xE000 is passed over although it comes first, and 0xF900 is taken before 0xF901. Glyph 2 has
  // no Unicode entry, so 0x82A1 fails.
  EXPECT_TRUE(font->UnicodeFromFontCmap(0x82A0, unicode));
  EXPECT_EQ(unicode, 0xF900u);
  EXPECT_FALSE(font->UnicodeFromFontCmap(0x82A1, unicode));
  // Still found through the Shift-JIS charmap, which shows that the search in the Unicode one has
  // not left that selected.
  EXPECT_EQ(font->GlyphOfCharCode(0x82A1), 2);
}

TEST_F(CIDFont, OpensTheCffTableOfAnOpenTypeProgramAlone) {
  test_font::Bytes program =
      test_font::Assemble({{FourCC("BASE"), {0}}, {FourCC("CFF "), BuiltinProgram(kSymbolFont)}});
  // The directory starts at byte 12 with a four-byte tag, so byte 16 is a checksum. A search that
  // looked for the tag at each word instead of each 16-byte record would stop here and take the
  // wrong offset.
  StoreBE<uint32_t>(&program[16], FourCC("CFF "));  // the checksum of the first table
  const auto font = Type0("/Identity-H", "/Subtype /CIDFontType0" + Embedding(program));
  EXPECT_TRUE(font->IsEmbedded());
  EXPECT_EQ(font->graphics_font().data().size(), BuiltinProgram(kSymbolFont).size());

  // The CFF table now reaches past the end of the data, so it can no longer be opened alone.
  program.resize(program.size() - 8);
  EXPECT_NE(Type0("/Identity-H", Embedding(program))->graphics_font().data().size(),
            BuiltinProgram(kSymbolFont).size());
}

TEST_F(CIDFont, AChineseTrueTypeFontReadsGbk) {
  // The width of 7 given for A is ignored: single-byte characters count as 500, double-byte ones
  // as 1000, and the control codes 31 and 127 as 0.
  const auto font = Load("/Subtype /TrueType /BaseFont /#BA#DA#CC#E5 /FirstChar 65 /Widths [7]");
  EXPECT_EQ(font->CodesToText("A\xD6\xD0"), u"A中");
  for (const auto& [code, width] : {std::pair{31, 0}, {'A', 500}, {127, 0}, {0xD6D0, 1000}})
    EXPECT_EQ(font->CharWidth(code), width);
}

}  // namespace
