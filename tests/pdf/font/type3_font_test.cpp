/*
 * Checks Type 3 fonts, whose glyphs are content streams that are parsed when a width, a box or a
 * glyph is first needed. The tests build procedures as text, add the font to the document and then
 * compare metrics scaled by FontMatrix and the number of procedures parsed. Since a procedure may
 * show text in other fonts, or in its own, they also cover resources taken from the page, the
 * nesting limit and the reading allowance shared with the page.
 */
#include "pdf/font/type3_font.h"

#include "pdf/doc_page_data.h"
#include "pdf/page/form_content.h"
#include "pdf/page/form_recursion_set.h"
#include "tests/pdf/font/font_test_fixture.h"

namespace {

using testing::ElementsAre;

// Procedures are named a, b, c and so on and belong to codes 65, 66, 67. Add replaces last_font_
// each time, so ResourcesWithLastFont must be called before a further Add if it is to name the
// earlier font.
class Type3Font : public PdfFontTest {
 protected:
  // The entries of a font whose codes from 65 on have these procedures.
  std::string WithProcedures(const std::vector<std::string>& procedures) {
    std::string names, streams;
    for (size_t i = 0; i < procedures.size(); ++i) {
      const std::string name = " /" + std::string(1, static_cast<char>('a' + i));
      names += name;
      streams += name + Stream(procedures[i]);
    }
    return " /Subtype /Type3 /Encoding << /Differences [65" + names + "] >> /CharProcs <<" +
           streams + ">> ";
  }

  // Makes the font an indirect object, so that resources can name it.
  CPDF_Type3Font& Add(const std::string& entries) {
    const uint32_t number = pdf_->objects().AddIndirectObject(Dict(entries)->Clone());
    last_font_ = std::to_string(number) + " 0 R";
    // The font belongs to the document's cache, so the reference stays good while the document
    // keeps it.
    return *PDF_AsType3Font(PDF_GetFont(pdf_.get(), pdf_.Dict(number)));
  }

  CPDF_Dictionary* ResourcesWithLastFont() { return Dict("/Font << /F " + last_font_ + " >>"); }

  std::string last_font_;
};

TEST_F(Type3Font, ScalesItsMetricsByTheFontMatrix) {
  CPDF_Type3Font& font =
      Add(WithProcedures({"100 0 10 20 30 40 d1 0 0 1 1 re f", "200 0 0 0 0 0 d1 5 5 10 20 re f",
                          "300 0 d0"}) +
          "/FontMatrix [0.25 0 0 -0.5 0 0] /FontBBox [1 2 3 4] /FirstChar 64 /Widths [7 8 0]");
  // Coordinates are multiplied by the matrix and by 1000: 1 * 0.25 * 1000 is 250, and 2 * -0.5 *
  // 1000 is -1000. The negative scale turns the box over, so the lower edge 2 becomes the top.
  EXPECT_THAT(Edges(font.font_box()), ElementsAre(250, -1000, 750, -2000));
  EXPECT_EQ(font.CharWidth('A'), 2000);
  // The width of B in Widths is 0, so the 200 of its d1 counts: 200 * 0.25 * 1000.
  EXPECT_EQ(font.CharWidth('B'), 50000);
  EXPECT_EQ(font.CharWidth('D'), 0);
  EXPECT_THAT(Box(font, 'A'), ElementsAre(2500, -10000, 7500, -20000));
  // The box in B's d1 is empty, so the painted rectangle is used: x from 5 to 15 and y from 5 to
  // 25.
  EXPECT_THAT(Box(font, 'B'), ElementsAre(1250, -2500, 3750, -12500));
  EXPECT_THAT(Box(font, 'D'), ElementsAre(0, 0, 0, 0));

  EXPECT_FALSE(font.LoadGlyph('A', 0)->colored);
  EXPECT_TRUE(font.LoadGlyph('C', 0)->colored);
  EXPECT_EQ(font.LoadGlyph('C', 0)->form, nullptr);
  // The name a gives A its text, while Z, which has no name, yields its own code.
  EXPECT_EQ(font.CodesToText("AZ"), u"aZ");
}

TEST_F(Type3Font, HugeNumbersSaturate) {
  CPDF_Type3Font& font = Add(WithProcedures({"2000000 0 0 0 1 1 d1"}) +
                             "/FontMatrix [1000000 0 0 1 0 0] /FontBBox [0 0 1000000 1] "
                             "/FirstChar 255 /Widths [1000000 1]");
  EXPECT_EQ(font.font_box().right, INT32_MAX);
  EXPECT_EQ(font.CharWidth('A'), INT32_MAX);
  // The array's second width would belong to code 256, past the end of the table, and must be
  // dropped.
  EXPECT_EQ(font.CharWidth(255), INT32_MAX);
}

TEST_F(Type3Font, AMissingFontBoxIsThatOfTheGlyphs) {
  CPDF_Type3Font& font = Add(WithProcedures({"1 0 1 2 3 4 d1", "1 0 -1 3 2 5 d1"}));
  font.CheckMetrics(0);
  EXPECT_THAT(Edges(font.font_box()), ElementsAre(-1000, 5000, 3000, 2000));
  // This is the top of A's own box, 4, and not the top of the union, 5.
  EXPECT_EQ(font.ascent(), 4000);
  EXPECT_EQ(font.descent(), 2000);
}

TEST_F(Type3Font, AGlyphThatMissedAResourceIsParsedAgainWithThoseOfThePage) {
  Add(WithProcedures({"1 0 0 0 7 7 d1"}));
  // Built before the second Add; afterwards F would name the new font and not the one with the 7
  // by 7 glyph.
  CPDF_Dictionary* resources = ResourcesWithLastFont();
  CPDF_Type3Font& font = Add(WithProcedures({"0 0 d0 BT /F 1 Tf (A) Tj ET"}));
  EXPECT_TRUE(font.LoadGlyph('A', 0)->missing_resource);
  font.SetPageResources(resources);
  EXPECT_THAT(Box(font, 'A'), ElementsAre(0, 7000, 7000, 0));
}

TEST_F(Type3Font, ParsesEachProcedureOnceWhateverCodesNameIt) {
  std::string names;
  for (int code = 0; code < 256; ++code) names += " /a";
  // The second Encoding entry replaces the one from WithProcedures, so all 256 codes lead to the
  // same procedure.
  CPDF_Type3Font& font = Add(WithProcedures({"1 0 0 0 7 7 d1 0 0 7 7 re f"}) +
                             "/Encoding << /Differences [0" + names + "] >>");
  font.CheckMetrics(0);
  for (uint32_t code = 0; code < 256; ++code) ASSERT_EQ(font.CharWidth(code), 1000) << code;
  EXPECT_THAT(Edges(font.font_box()), ElementsAre(0, 7000, 7000, 0));
  EXPECT_EQ(font.glyphs_parsed(), 1u);
}

// Selecting a font without FontBBox parsed every procedure, however few glyphs the content showed.
TEST_F(Type3Font, ParsesOnlyTheProceduresThatItsUsersNeed) {
  CPDF_Type3Font& font = Add(WithProcedures({"1 0 0 0 1 2 d1", "2 0 0 0 3 4 d1", "3 0 d0"}));
  font.CheckMetrics(0);
  EXPECT_EQ(font.CharWidth('B'), 2000);
  EXPECT_EQ(font.glyphs_parsed(), 1u);
  EXPECT_THAT(Edges(font.font_box()), ElementsAre(0, 4000, 3000, 0));
  // Asking for the box is what parses the other two procedures; the d0 glyph paints nothing and
  // adds nothing to the union.
  EXPECT_EQ(font.glyphs_parsed(), 3u);
}

// Such a glyph at the nesting limit was parsed again at every second use.
TEST_F(Type3Font, AGlyphThatMissedAResourceIsParsedAgainOnlyWhereThatCanHelp) {
  const auto resources = {Dict("/Font << >>"), Dict("/Font << >>")};
  // At level 0 a glyph gets one further try with the page's resources and is then kept through all
  // 100 uses, though the resources keep changing. One level below the limit, a nested font could
  // not be loaded anyway, so there is no second try.
  for (const auto& [level, parses] : {std::pair{0, 2u}, {CPDF_Type3Font::kMaxLevel - 1, 1u}}) {
    CPDF_Type3Font& font = Add(WithProcedures({"0 0 d0 BT /F 1 Tf (A) Tj ET"}));
    for (int use = 0; use < 100; ++use) {
      font.SetPageResources(resources.begin()[use % 2]);
      ASSERT_NE(font.LoadGlyph('A', level), nullptr) << use;
    }
    EXPECT_EQ(font.glyphs_parsed(), parses) << level;
  }
}

// Each procedure started an allowance of its own.
TEST_F(Type3Font, ProceduresAreReadAsPartOfThePageThatShowsThem) {
  const std::string procedure = "1 0 0 0 7 7 d1 0 0 7 7 re f";
  Add(WithProcedures({procedure}));
  const std::string contents = "BT /F 1 Tf (AAA) Tj ET";
  CPDF_FormContent page(pdf_.get(), ResourcesWithLastFont(), pdf_.AddStream("<< >>", contents));
  PDF_FormRecursionSet running;
  page.ParseContent(nullptr, nullptr, nullptr, nullptr, 0, &running);
  ASSERT_EQ(page.GetObjectCount(), 1u);
  // The text shows the glyph three times, but its procedure is read once and counted once.
  EXPECT_EQ(running.readings().bytes_read(), contents.size() + procedure.size());
}

TEST_F(Type3Font, AProcedureThatItsPageCannotPayForIsLeftToAnother) {
  CPDF_Type3Font& font = Add(WithProcedures({"1 0 0 0 7 7 d1 0 0 7 7 re f"}));
  for (const uint64_t base : {uint64_t{8}, PDF_PageReadings::kBaseUnits}) {
    PDF_FormRecursionSet running(base);
    // Ties the font's reading to this allowance while in scope; declared after the set, it ends
    // before the set does.
    const PDF_Type3Reading reading(&font, running);
    const bool paid = base > 8;
    // The procedure is longer than the allowance of 8, so the first page gets no glyph and records
    // one cut. The refusal is not remembered, so the next page can still parse it.
    EXPECT_EQ(font.LoadGlyph('A', 0) != nullptr, paid) << base;
    EXPECT_EQ(running.readings().cuts(), paid ? 0u : 1u) << base;
  }
  EXPECT_EQ(font.glyphs_parsed(), 1u);
}

TEST_F(Type3Font, AFontMayUseItself) {
  CPDF_Type3Font& font = Add(WithProcedures({"0 0 d0 BT /F 1 Tf (AB) Tj ET", "1 0 0 0 7 7 d1"}));
  font.SetPageResources(ResourcesWithLastFont());
  font.CheckMetrics(0);
  // The inner A must end the recursion and adds nothing. As its width is 0, B is placed at the
  // origin and gives the box of 7 by 7.
  EXPECT_THAT(Box(font, 'A'), ElementsAre(0, 7000, 7000, 0));
}

TEST_F(Type3Font, AChainOfFontsEndsAtTheNestingLimit) {
  std::vector<CPDF_Type3Font*> chain = {&Add(WithProcedures({}))};
  for (int i = 0; i < 6; ++i) {
    // Each new font goes to the front and shows the one added before it, because the text is built
    // while last_font_ still names that font.
    chain.insert(chain.begin(), &Add(WithProcedures({"1 0 0 0 1 1 d1 BT /F 1 Tf (A) Tj ET"}) +
                                     "/Resources << /Font << /F " + last_font_ + " >> >>"));
  }
  // Starting at level 0, the check goes one level deeper with each font in the chain, so those at
  // kMaxLevel and beyond get no box.
  chain[0]->CheckMetrics(0);
  for (int level = 0; level < 6; ++level)
    EXPECT_EQ(chain[level]->font_box().top, level < CPDF_Type3Font::kMaxLevel ? 1000 : 0) << level;
}

}  // namespace
