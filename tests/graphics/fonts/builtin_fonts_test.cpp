/*
 * Checks the fonts that ship with the program and stand in for fonts a document does not embed.
 * Fonts are requested by name through the font manager or the font class, and the tests then
 * compare glyph widths, style flags and encodings with fixed values or with another built-in font.
 * The last two tests cover the adjustable fonts, which take on the widths of a standard font or a
 * requested width and weight.
 */
#include "graphics/fonts/builtin_fonts.h"

#include <gmock/gmock.h>

#include "graphics/fonts/font_encoding.h"
#include "graphics/fonts/font_manager.h"
#include "graphics/fonts/font_names.h"
#include "tests/graphics/fonts/font_testing.h"

namespace {

using BuiltinFonts = FontTest;

int32_t WidthOfName(CKV_Font& font, const char* name) {
  const FT_UInt glyph = FT_Get_Name_Index(font.face(), name);
  // Glyph 0 is what FreeType answers for a name the font lacks. The expectation does not stop the
  // test, so the width returned after a failure is that of glyph 0.
  EXPECT_NE(glyph, 0u) << name;
  return font.GetGlyphWidth(glyph);
}

TEST_F(BuiltinFonts, EachStandardNameGivesItsWidthsAndStyle) {
  const char* const kGlyphs[] = {"space", "A", "m", "fi", "dotlessi", "minus"};
  // The rows are looked up by standard font index, so they must stay in the order of that
  // enumeration, with bold italic before italic. The widths follow the order of kGlyphs.
  const std::pair<const char*, std::vector<int32_t>> kFonts[] = {
      {"QuarnFixedOTF", {600, 600, 600, 600, 600, 600}},
      {"QuarnFixedOTF-Bold", {600, 600, 600, 600, 600, 600}},
      {"QuarnFixedOTF-BoldItalic", {600, 600, 600, 600, 600, 600}},
      {"QuarnFixedOTF-Italic", {600, 600, 600, 600, 600, 600}},
      {"QuarnSansOTF", {278, 667, 833, 500, 278, 584}},
      {"QuarnSansOTF-Bold", {278, 722, 889, 611, 278, 584}},
      {"QuarnSansPS-BoldItalic", {278, 722, 889, 611, 278, 584}},
      {"QuarnSansOTF-Italic", {278, 667, 833, 500, 278, 584}},
      {"QuarnSerifOTF", {250, 722, 778, 556, 278, 564}},
      {"QuarnSerifOTF-Bold", {250, 722, 833, 556, 278, 570}},
      {"QuarnSerifOTF-BoldItalic", {250, 667, 778, 556, 278, 606}},
      {"QuarnSerifOTF-Italic", {250, 611, 722, 500, 278, 675}}};
  CKV_FontManager manager;
  for (int32_t index = 0; index < kStandardTextFontCount; ++index) {
    const std::string name = fonts::StandardFontName(static_cast<KV_StandardFontIndex>(index));
    SCOPED_TRACE(name);
    CKV_SubstFont subst;
    CKV_Font font;
    // The manager is declared outside the loop and so outlives each font that borrows a face from
    // it.
    font.Borrow(manager.FindSubstFont(name.c_str(), false, 0, 0, 0, 0, &subst));
    ASSERT_EQ(PostScriptName(font.face()), kFonts[index].first);
    std::vector<int32_t> widths;
    for (const char* glyph : kGlyphs) widths.push_back(WidthOfName(font, glyph));
    EXPECT_EQ(widths, kFonts[index].second);
    EXPECT_EQ(font.IsBold(), name.find("Bold") != name.npos);
    // The style is judged by the requested name, not by the substitute's: slanted faces are called
    // Oblique in some families and Italic in others.
    EXPECT_EQ(font.IsItalic(), name.ends_with("Oblique") || name.ends_with("Italic"));
    EXPECT_EQ(font.IsFixedWidth(), name.starts_with("Courier"));
    // These four bytes are a bare CFF header: version 1.0, a header of 4 bytes, and offsets of 2
    // bytes.
    EXPECT_THAT(std::vector(font.data().begin(), font.data().begin() + 4),
                testing::ElementsAre(1, 0, 4, 2));
  }
  std::span<const uint8_t> data;
  // The indices just outside the range, on either side, must be refused.
  EXPECT_FALSE(manager.GetBuiltinFontData(-1, &data));
  EXPECT_FALSE(manager.GetBuiltinFontData(kBuiltinFontCount, &data));
}

TEST_F(BuiltinFonts, SymbolicFontsHaveTheirOwnEncodings) {
  const std::tuple<const char*, uint32_t, const char*, int32_t> cases[] = {
      {"Symbol", 'a', "alpha", 631},        {"Symbol", 160, "Euro", 750},
      {"Symbol", 0xE6, "parenlefttp", 384}, {"ZapfDingbats", '4', "a20", 846},
      {"ZapfDingbats", 128, "a89", 390},    {"ZapfDingbats", 254, "a191", 918}};
  for (const auto& [name, code, glyph_name, width] : cases) {
    CKV_Font font;
    ASSERT_TRUE(font.LoadSubstitute(name, false, 0, 0, 0, 0));
    // The codes belong to the font's own encoding, not to Unicode: 'a' in Symbol is alpha. Each
    // code is turned into a glyph, whose name and width are then checked.
    const auto encoding = KV_CreateFontEncodingEx(&font, FT_ENCODING_ADOBE_CUSTOM);
    ASSERT_TRUE(encoding);
    const uint32_t glyph = encoding->GlyphFromSymbolCharCode(code);
    EXPECT_EQ(encoding->NameFromGlyph(glyph), glyph_name);
    EXPECT_EQ(font.GetGlyphWidth(glyph), width) << glyph_name;
  }
}

TEST_F(BuiltinFonts, AnUnknownFontGetsTheWidthsOfItsStandardRelative) {
  for (const auto& [flags, relative] :
       {std::pair(0u, kHelveticaFont), std::pair(font_flag::kSerif, kTimesRomanFont)}) {
    CKV_Font font, standard;
    ASSERT_TRUE(
        font.LoadSubstitute("Nowhere", false, flags | font_flag::kCompleteDescriptor, 700, 0, 0));
    ASSERT_TRUE(standard.LoadEmbedded(BuiltinProgram(relative)));
    // The serif flag alone decides which of the two adjustable fonts stands in.
    EXPECT_EQ(font.GetFamilyName(), flags ? "QuarnSerifMM" : "QuarnSansMM");
    const auto encoding = KV_CreateFontEncodingEx(&standard);
    // Glyph 0 is left out, since WidthOfName takes it for a missing name. Glyphs are matched by
    // name because the two fonts may number them differently.
    for (FT_Long glyph = 1; glyph < standard.face()->num_glyphs; ++glyph) {
      const CKV_ByteString name = encoding->NameFromGlyph(glyph);
      if (name.GetLength() == 15) continue;  // may have been cut
      EXPECT_EQ(WidthOfName(font, name.c_str()), standard.GetGlyphWidth(glyph)) << name.c_str();
    }
  }
}

TEST_F(BuiltinFonts, MultipleMastersMeetAWidthAndAWeight) {
  for (const uint32_t flags : {0u, font_flag::kSerif}) {
    CKV_Font font;
    ASSERT_TRUE(font.LoadMultipleMaster(flags, 0, 0));
    // A narrow and a wide letter, so that the same target widths call for stretching one and
    // squeezing the other.
    const FT_UInt l = FT_Get_Name_Index(font.face(), "l"), m = FT_Get_Name_Index(font.face(), "m");
    const auto advance_at = [&](FT_UInt glyph, int32_t target) {
      font.AdjustMultipleMaster(glyph, target, 700);
      return Shape(font.face(), glyph)[0];
    };
    const auto ink_at = [&](int32_t weight) {
      font.AdjustMultipleMaster(l, 0, weight);
      // The metrics in the glyph slot are those of the glyph loaded last, so the letter must be
      // shaped again after each adjustment before its ink is measured.
      Shape(font.face(), l);
      return font.face()->glyph->metrics.width;
    };

    // Taken before any adjustment, as the base for the limits below.
    const int32_t natural = font.GetGlyphWidth(m);
    for (const int32_t target : {250, 333, 500, 600}) {
      EXPECT_NEAR(advance_at(l, target), target, 1);
      EXPECT_NEAR(advance_at(m, target), target, 1);
    }
    // Targets out of reach end at a limit instead of overflowing: 3.25 times the natural width at
    // most and a quarter of it at least, so 2600 and 200 for a width of 800.
    EXPECT_NEAR(advance_at(m, INT32_MAX), natural * 3.25, 2);
    EXPECT_NEAR(advance_at(m, INT32_MIN), natural * 0.25, 1);
    // Adjusting changes the shaped outline but not the width the font reports.
    EXPECT_EQ(font.GetGlyphWidth(m), natural);
    // A weight of 0 gives strokes between those of 200 and 700.
    EXPECT_LT(ink_at(200), ink_at(0));
    EXPECT_GT(ink_at(700), ink_at(0) + 30);
  }
}

}  // namespace
