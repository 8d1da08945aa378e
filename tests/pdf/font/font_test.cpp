/*
 * Loads fonts from dictionaries written as PDF text and checks the kind, metrics and substitute
 * each one gets, then how fonts are cached and how loading copes when memory runs out. Load hands
 * the test a font of its own, while GetStockFont, PDF_GetFont and the page data return pointers
 * that the document's caches keep, so those tests also watch use counts and what clearing frees.
 */
#include "graphics/fonts/builtin_fonts.h"
#include "pdf/doc_page_data.h"
#include "pdf/module_manager.h"
#include "tests/pdf/font/font_test_fixture.h"
#include "tests/support/core/allocation.h"

namespace {

using enum PDF_FontType;
using testing::ElementsAre;
using PdfFont = PdfFontTest;

TEST_F(PdfFont, TheDictionaryDecidesTheKind) {
  const std::string songti = "/Subtype /TrueType /BaseFont /#CB#CE#CC#E5-GB ";
  // The last four cases turn on one detail each: Flags 36 is 32 plus the symbolic bit 4, which
  // undoes the effect of WinAnsiEncoding. A FontFile2 key counts by its presence, even with the
  // number 0 as its value, until a CIDToGIDMap joins it.
  const std::pair<std::string, PDF_FontType> kCases[] = {
      {"", kType1},
      {"/Subtype /MMType1", kType1},
      {"/Subtype /TrueType /BaseFont /Arial", kTrueType},
      {songti, kCID},
      {songti + "/Encoding /WinAnsiEncoding /FontDescriptor << /Flags 32 >>", kTrueType},
      {songti + "/Encoding /WinAnsiEncoding /FontDescriptor << /Flags 36 >>", kCID},
      {songti + "/FontDescriptor << /FontFile2 0 >>", kTrueType},
      {songti + "/FontDescriptor << /FontFile2 0 >> /CIDToGIDMap /Identity", kCID},
  };
  for (const auto& [entries, type] : kCases) EXPECT_EQ(Load(entries)->type(), type) << entries;
}

TEST_F(PdfFont, ReadsTheDescriptor) {
  const auto complete = Load(
      "/FontDescriptor << /Flags 4 /ItalicAngle -12.5 /Ascent 700 /Descent 200 /CapHeight 0 "
      "/StemV 2147483647 /FontBBox [1 2 3 4] /Style << /Panose (abc) >> >>");
  // The negative angle adds 0x40, the PDF italic bit, to Flags 4, and 0x80000 is set as well. The
  // angle itself is cut toward zero, from -12.5 to -12.
  EXPECT_EQ(complete->flags(), 0x80044u);
  EXPECT_EQ(complete->italic_angle(), -12);
  EXPECT_EQ(complete->descent(), -200);
  EXPECT_THAT(Edges(complete->font_box()), ElementsAre(1, 4, 3, 2));
  EXPECT_EQ(complete->graphics_font().panose(), "abc");

  EXPECT_EQ(Load("/FontDescriptor << /ItalicAngle -90 >>")->italic_angle(), -15);
  const auto upright =
      Load("/FontDescriptor << /ItalicAngle 12 /Descent 10 /FontBBox [1 2 3 4] >>");
  EXPECT_EQ(upright->flags(), font_flag::kNonsymbolic);
  EXPECT_EQ(upright->italic_angle(), 0);
  // A small positive Descent keeps its sign, unlike the 200 above, which became -200.
  EXPECT_EQ(upright->descent(), 10);
}

TEST_F(PdfFont, MissingMetricsComeFromTheFaceOrTheGlyphs) {
  // Font metrics are in thousandths of the em, so the numbers of a face with 2000 units are
  // halved.
  const auto from_face = Load(Embedding(test_font::Font{.units_per_em = 2000}.Build()));
  EXPECT_THAT(Edges(from_face->font_box()), ElementsAre(0, 500, 500, 0));
  EXPECT_EQ(from_face->ascent(), 400);
  EXPECT_EQ(from_face->descent(), -99);

  const auto from_glyphs = Load(Embedding(test_font::Font().Build(), "/FontBBox [0 -50 9 900]"));
  // A FontBBox alone does not set the ascent, which is 100 and not the box's top of 900; the
  // descent does equal the box's bottom.
  EXPECT_EQ(from_glyphs->ascent(), 100);
  EXPECT_EQ(from_glyphs->descent(), -50);
}

TEST_F(PdfFont, ARefusedProgramGivesWayToASubstitute) {
  for (const test_font::Bytes& program : {test_font::Bytes(), test_font::Bytes(100, 7)}) {
    const auto font = Load("/BaseFont /Times-Roman" + Embedding(program));
    EXPECT_FALSE(font->IsEmbedded());
    // 722 is the width of A in Times-Roman, so BaseFont chose the substitute.
    EXPECT_EQ(font->CharWidth('A'), 722);
  }
}

TEST_F(PdfFont, StockFontsAreKeptForEachDocument) {
  CPDF_Font* bold = CPDF_Font::GetStockFont(pdf_.get(), "Arial,Bold");
  EXPECT_EQ(bold->base_font(), "Helvetica-Bold");
  EXPECT_EQ(bold->GetCharText(0x80), u"€");
  EXPECT_EQ(CPDF_Font::GetStockFont(pdf_.get(), "Helvetica-Bold"), bold);
  EXPECT_EQ(CPDF_Font::GetStockFont(pdf_.get(), "Unknown"), nullptr);

  TestDocument other;
  EXPECT_NE(CPDF_Font::GetStockFont(other.get(), "Helvetica-Bold"), bold);
  // The font of the other document exists before the scope opens, so the scope counts what
  // GetCharText allocates later; clearing must free that too, and must leave the first document's
  // font usable.
  const AllocationScope scope;
  CPDF_Font::GetStockFont(other.get(), "Helvetica-Bold")->GetCharText('a');
  PDF_GetPageModule()->ClearStockFonts(other.get());
  EXPECT_EQ(scope.live_blocks(), 0u);
  EXPECT_EQ(bold->CharWidth('a'), 556);
}

TEST_F(PdfFont, ThePageDataCountsUsesAndKeepsItsEntries) {
  CPDF_DocPageData& cache = *pdf_->GetPageData();
  const CPDF_Dictionary* dictionary = Dict(Embedding(BuiltinProgram(kSymbolFont)));
  EXPECT_EQ(cache.GetFont(dictionary, /*find_only=*/true), nullptr);
  CPDF_Font* font = cache.GetFont(dictionary);
  EXPECT_EQ(cache.GetFont(dictionary, /*find_only=*/true), font);
  const PDF_CacheEntry<CPDF_Font>* entry = cache.FindFontEntry(dictionary);
  // Two lookups succeeded, and the cache holds one use itself. After one release the count is 2
  // and Clear keeps the font; after the second it is 1 and Clear deletes the font but not its
  // entry.
  EXPECT_EQ(entry->use_count, 3);

  cache.ReleaseFont(dictionary);
  cache.Clear(/*force=*/false);
  EXPECT_EQ(entry->object, font);
  cache.ReleaseFont(dictionary);
  cache.Clear(/*force=*/false);
  EXPECT_EQ(entry->object, nullptr);

  ASSERT_NE(cache.GetFont(dictionary), nullptr);
  // Force drops the font although a use is outstanding.
  cache.ReleaseFont(dictionary, /*force=*/true);
  EXPECT_EQ(cache.FindFontEntry(dictionary), entry);
  EXPECT_EQ(entry->object, nullptr);
}

TEST_F(PdfFont, ThePageDataMarksSomeFonts) {
  const std::string program = Embedding(TrueTypeProgram({}));
  const std::pair<std::string, bool> kCases[] = {
      {"/BaseFont /Helvetica", true},
      {"/BaseFont /Unknown", false},
      {program, false},
      {"/Subtype /TrueType /BaseFont /ABCDEF+Junicode,Regular" + program, true},
      {"/Subtype /TrueType /BaseFont /ABCDEF+Junicode,Bold" + program, false},
  };
  for (const auto& [entries, marked] : kCases)
    EXPECT_EQ(PDF_GetFont(pdf_.get(), Dict(entries))->marker(), marked) << entries;
}

TEST_F(PdfFont, SurvivesEveryAllocationFailure) {
  const std::string common = "/ToUnicode" + Stream("beginbfrange <41> <42> <00660069>");
  const std::string program = Embedding(TrueTypeProgram({{3, 1, {{'A', 1}}}}));
  const std::string cmap = Stream("begincodespacerange <00> <80> <8140> <FEFE> endcodespacerange");
  for (const std::string& entries : {
           "/BaseFont /Courier /Encoding << /Differences [65 /B] >>" + common,
           "/Subtype /TrueType" + program + common,
           "/Subtype /Type0 /Encoding" + cmap + "/DescendantFonts [<< /W [1 [2]]" + program + ">>]",
           "/Subtype /Type0 /Encoding /90ms-RKSJ-V /DescendantFonts [<< >>]" + common,
       }) {
    // Parsed outside the callback, so that the failures strike the loading and use of the font and
    // not the test's own setup.
    const CPDF_Dictionary* dictionary = Dict(entries);
    ForEachAllocationFailure([&](const AllocationScope& scope) {
      const auto font = PDF_LoadFont(pdf_.get(), dictionary);
      EXPECT_TRUE(font || scope.failed());
      // With either CMap, 82 A0 is one code of two bytes after two single-byte codes; the simple
      // fonts read four codes.
      if (font) ExerciseFont(*font, CKV_ByteStringView("AB\x82\xA0").span());
      PDF_GetPageModule()->NotifyCJKAvailable();
    });
  }
}

}  // namespace
