#include "graphics/fonts/charstring_work.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "core/streams/memory_stream.h"
#include "graphics/fonts/builtin_fonts.h"
#include "graphics/fonts/font.h"
#include "graphics/fonts/font_engine.h"
#include "tests/graphics/fonts/font_testing.h"
#include "tests/support/core/counting_read.h"
#include "tests/support/graphics/charstring_fonts.h"
#include "tests/support/graphics/test_font.h"

namespace {

using namespace charstring_fonts;
using fonts::CharstringFormat;
using fonts::MeasureCharstrings;

constexpr int kEndChar = 14, kReturn = 11, kRLineTo = 5, kHintMask = 19, kHStemHm = 18;

class CharstringWork : public FontTest {};

// Calls that fan out are counted expanded, at the cost of reading each subroutine once.
TEST_F(CharstringWork, CountsCallsExpandedReadingEachSubroutineOnce) {
  uint64_t expected = 0;
  const Bytes cff = BuildCff(FanOutCff(3, 50, 3, &expected));
  const auto work = MeasureCharstrings(cff, 0);
  ASSERT_TRUE(work && !work->beyond_reach);
  EXPECT_EQ(work->format, CharstringFormat::kCff);
  EXPECT_THAT(std::span(work->glyph_work), testing::Each(expected));
  EXPECT_EQ(work->font_work, 0);  // each glyph is past its bound, so none is run
  EXPECT_LT(work->scan_work, cff.size());

  for (const bool hex : {false, true}) {
    Type1Font type1 = FanOutType1(3, 50, 3, &expected);
    type1.hex = hex;
    const Bytes file = BuildType1(type1);
    const auto type1_work = MeasureCharstrings(file, 0);
    ASSERT_TRUE(type1_work && !type1_work->beyond_reach) << hex;
    EXPECT_EQ(type1_work->format, CharstringFormat::kType1);
    EXPECT_EQ(type1_work->glyph_work[2], expected);
    EXPECT_EQ(type1_work->largest_glyph_work, expected);
    EXPECT_LT(type1_work->scan_work, file.size());
  }
}

TEST_F(CharstringWork, FollowsGlobalSubroutinesHintMasksAndAccents) {
  CffFont font;
  // A mask after three stems is one byte; its value 10 must not be read as a call.
  const Bytes stems = Join({Number(0),
                            Number(10),
                            Number(20),
                            Number(10),
                            Number(40),
                            Number(10),
                            Op(kHStemHm),
                            Op(kHintMask),
                            {10}});
  font.global_subrs = {Join({Number(0), Number(10), Op(kRLineTo), Op(kReturn)})};
  font.glyphs = {Op(kEndChar), Join({stems, CallGlobal(0, 1), Op(kEndChar)})};
  // seac of standard codes 'A' (ISOAdobe string 34, glyph 34 here) and 'B'.
  for (int glyph = 2; glyph <= 35; ++glyph) font.glyphs.push_back(font.glyphs[1]);
  font.glyphs.push_back(Join({Number(0), Number(0), Number('A'), Number('B'), Op(kEndChar)}));
  const auto work = MeasureCharstrings(BuildCff(font), 0);
  ASSERT_TRUE(work && !work->beyond_reach);
  const uint64_t glyph = font.glyphs[1].size() + font.global_subrs[0].size();
  EXPECT_EQ(work->glyph_work[1], glyph);
  EXPECT_EQ(work->glyph_work[font.glyphs.size() - 1], font.glyphs.back().size() + 2 * glyph);
}

// Arithmetic leaves the stack as deep as the operators say, so the stems before a mask are known:
// the mask is followed, here one byte after two stems.
TEST_F(CharstringWork, FollowsAHintMaskAfterArithmetic) {
  constexpr int kAdd = 1210, kDrop = 1218, kRMoveTo = 21;
  const Bytes stems = Join({Number(0), Number(10), Number(20), Number(10)});
  const Bytes sum = Join({Number(1), Number(1), Op(kAdd), Op(kDrop)});
  const Bytes draw =
      Join({Number(0), Number(0), Op(kRMoveTo), Number(0), Number(10), Op(kRLineTo)});
  const Bytes mask = Join({Op(kHintMask), {0x0E}});
  for (const Bytes& glyph : {Join({stems, sum, Op(kHStemHm), mask, draw, Op(kEndChar)}),
                             Join({stems, Op(kHStemHm), sum, mask, draw, Op(kEndChar)}),
                             Join({stems, sum, Op(kHStemHm), draw, mask, draw, Op(kEndChar)})}) {
    const Bytes file = BuildCff({.glyphs = {Op(kEndChar), glyph}});
    const auto work = MeasureCharstrings(file, 0);
    ASSERT_TRUE(work && !work->beyond_reach);
    EXPECT_EQ(work->glyph_work[1], glyph.size());
    CKV_Font font;
    ASSERT_TRUE(font.LoadEmbedded(file));
    ASSERT_EQ(KV_LoadGlyph(font.face(), 1, kLoadUnscaled), 0);
    EXPECT_GT(font.face()->glyph->outline.n_points, 0);
  }
}

TEST_F(CharstringWork, ChargesWhatCannotBeFollowedAsUnbounded) {
  const std::vector<Bytes> unfollowable = {
      Join({Op(16), Op(kEndChar)}),  // a reserved operator
      // Stems declared after the path has begun, whose count is in doubt, before a mask.
      Join({Number(0),
            Number(10),
            Op(kHStemHm),
            Number(0),
            Number(0),
            Op(21),
            Number(20),
            Number(10),
            Op(kHStemHm),
            Op(kHintMask),
            {0},
            Op(kEndChar)}),
  };
  // Such a glyph fails alone: the font opens, and its other glyphs load.
  for (const Bytes& charstring : unfollowable) {
    CffFont font{.glyphs = {Join({Number(0), Number(10), Op(kRLineTo), Op(kEndChar)}), charstring},
                 .local_subrs = {Join({Op(10), Op(kReturn)})}};
    const Bytes file = BuildCff(font);
    const auto work = MeasureCharstrings(file, 0);
    ASSERT_TRUE(work);
    EXPECT_TRUE(work->GlyphTooCostly(1) && !work->GlyphTooCostly(0));
    EXPECT_FALSE(work->TooCostly(file));
    CKV_Font opened;
    ASSERT_TRUE(opened.LoadEmbedded(file));
    EXPECT_EQ(KV_LoadGlyph(opened.face(), 0, kLoadUnscaled), 0);
    EXPECT_NE(KV_LoadGlyph(opened.face(), 1, kLoadUnscaled), 0);
  }
  // A subroutine that calls itself forever ends at the nesting limit, past the bound.
  CffFont font{.glyphs = {Join({CallLocal(0, 1), Op(kEndChar)})},
               .local_subrs = {Join({CallLocal(0, 1), CallLocal(0, 1), Op(kReturn)})}};
  const auto work = MeasureCharstrings(BuildCff(font), 0);
  ASSERT_TRUE(work);
  EXPECT_TRUE(work->GlyphTooCostly(0));
}

// A computed subroutine number, which both formats allow, may name any subroutine: the dearest
// bounds the call.
TEST_F(CharstringWork, BoundsACallByAComputedNumberByTheDearestSubroutine) {
  constexpr int kRMoveTo = 21, kHsbw = 13, kAdd = 1210, kDiv = 1212;
  const Bytes line = Join({Number(0), Number(10), Op(kRLineTo)});
  const std::vector<Bytes> subrs = {Join({line, Op(kReturn)}), Join({line, line, Op(kReturn)})};
  const Bytes move = Join({Number(0), Number(0), Op(kRMoveTo)});
  // -110 + 3 names the first of two subroutines, after the bias of 107.
  const Bytes cff_glyph =
      Join({move, Number(-110), Number(3), Op(kAdd), Op(10), line, Op(kEndChar)});
  const Bytes cff = BuildCff({.glyphs = {Op(kEndChar), cff_glyph}, .local_subrs = subrs});
  // 3 / 3 names the second of two.
  const Bytes type1_glyph = Join({Number(0), Number(500), Op(kHsbw), move, Number(3), Number(3),
                                  Op(kDiv), Op(10), Op(kEndChar)});
  const Bytes type1 =
      BuildType1({.glyphs = {{".notdef", Join({Number(0), Number(500), Op(kHsbw), Op(kEndChar)})},
                             {"a", type1_glyph}},
                  .subrs = subrs});
  for (const auto& [file, glyph] : {std::pair{&cff, &cff_glyph}, std::pair{&type1, &type1_glyph}}) {
    const auto work = MeasureCharstrings(*file, 0);
    ASSERT_TRUE(work && !work->beyond_reach);
    EXPECT_EQ(work->glyph_work[1], glyph->size() + subrs[1].size()) << int(work->format);
  }

  // Type 1 hint replacement takes its number from the caller ("5 4 callsubr"), and so is bounded
  // by every subroutine, itself among them; that must leave the others as they are.
  constexpr int kCallOtherSubr = 1216, kPop = 1217, kSetCurrentPoint = 1233, kHStem = 1;
  const Bytes flex_end = Join({Number(3), Number(0), Op(kCallOtherSubr), Op(kPop), Op(kPop),
                               Op(kSetCurrentPoint), Op(kReturn)});
  const std::vector<Bytes> standard = {
      flex_end,
      Join({Number(0), Number(1), Op(kCallOtherSubr), Op(kReturn)}),
      Join({Number(0), Number(2), Op(kCallOtherSubr), Op(kReturn)}),
      Op(kReturn),
      Join({Number(1), Number(3), Op(kCallOtherSubr), Op(kPop), Op(10), Op(kReturn)}),
      Join({Number(0), Number(10), Op(kHStem), Op(kReturn)}),
      Join({line, Op(kReturn)}),
      Join({Number(6), Op(10), Op(kReturn)})};
  const Bytes replaced = Join({Number(0), Number(500), Op(kHsbw), move, Number(5), Number(4),
                               Op(10), Number(7), Op(10), Op(kEndChar)});
  const Bytes hinted =
      BuildType1({.glyphs = {{".notdef", Join({Number(0), Number(500), Op(kHsbw), Op(kEndChar)})},
                             {"a", replaced}},
                  .subrs = standard});
  const auto work = MeasureCharstrings(hinted, 0);
  ASSERT_TRUE(work && !work->beyond_reach);
  EXPECT_EQ(work->glyph_work[1], replaced.size() + standard[4].size() + standard[5].size() +
                                     standard[7].size() + standard[6].size());
  CKV_Font font;
  ASSERT_TRUE(font.LoadEmbedded(hinted));
  ASSERT_EQ(KV_LoadGlyph(font.face(), 1, kLoadUnscaled), 0);
  EXPECT_EQ(font.face()->glyph->outline.n_points, 2);
}

// CFF2: calls counted as in CFF, and a blend takes a value and a delta for each region of the
// variation data in effect, here after "1 vsindex" one region, which leaves the one stem that the
// mask has a byte for. Were the blend taken for the eight regions of the first data, it would not
// have its operands.
TEST_F(CharstringWork, CountsCff2CharstringsWithTheirBlends) {
  constexpr int kVsindex = 15, kBlend = 16;
  const Bytes line = Join({Number(0), Number(10), Op(kRLineTo)});
  std::vector<Bytes> subrs = {line, {}};
  for (int i = 0; i < 20; ++i) subrs[1] = Join({subrs[1], CallLocal(0, 2)});
  const Bytes glyph = Join({Number(1),
                            Op(kVsindex),
                            Number(0),
                            Number(10),
                            Number(2),
                            Number(3),
                            Number(2),
                            Op(kBlend),
                            Op(kHStemHm),
                            Op(kHintMask),
                            {0x80},
                            CallLocal(1, 2),
                            line});
  const Bytes file =
      BuildCff2({.glyphs = {line, glyph}, .local_subrs = subrs, .region_counts = {8, 1}});
  const auto work = MeasureCharstrings(file, 0);
  ASSERT_TRUE(work && !work->beyond_reach);
  EXPECT_EQ(work->format, CharstringFormat::kCff2);
  EXPECT_EQ(work->glyph_work[1], glyph.size() + subrs[1].size() + 20 * line.size());

  // A glyph past the bound fails alone; the engine reads the font.
  uint64_t expected = 0;
  const CffFont fan_out = FanOutCff(1, 30, 3, &expected);
  Cff2Font dear{.glyphs = {line}};
  for (const Bytes& subr : fan_out.local_subrs)
    dear.local_subrs.push_back(Bytes(subr.begin(), subr.end() - 1));  // without return
  dear.glyphs.push_back(Bytes(fan_out.glyphs[0].begin(), fan_out.glyphs[0].end() - 1));
  const Bytes dear_file = BuildCff2(dear);
  const auto dear_work = MeasureCharstrings(dear_file, 0);
  ASSERT_TRUE(dear_work && !dear_work->beyond_reach);
  EXPECT_GT(dear_work->glyph_work[1], fonts::kGlyphWorkLimit);
  CKV_Font font;
  ASSERT_TRUE(font.LoadEmbedded(dear_file));
  ASSERT_EQ(KV_LoadGlyph(font.face(), 0, kLoadUnscaled), 0);
  EXPECT_EQ(font.face()->glyph->outline.n_points, 2);
  EXPECT_NE(KV_LoadGlyph(font.face(), 1, kLoadUnscaled), 0);
}

// TrueType composites: each glyph here uses the one before it twice, 24 levels deep under a
// 'maxp' that allows it, which the engine would expand to 2^24 triangles. The count reads each
// component once; a glyph past the bound fails alone, and the shallower ones load.
TEST_F(CharstringWork, CountsTrueTypeCompositesExpandedAndFailsTheDearAlone) {
  constexpr int kLevels = 24;
  test_font::Font font;
  font.glyphs = {{}, {500, 0, test_font::Triangle(100)}};
  for (int level = 2; level <= kLevels; ++level)
    font.glyphs.push_back({500, 0, test_font::Composite({level - 1, level - 1})});
  font.glyphs.push_back({500, 0, test_font::Composite({1, kLevels + 1})});  // uses itself
  test_font::Tables tables = font.BuildTables();
  tables[FourCC("maxp")][28] = tables[FourCC("maxp")][29] = 0xFF;  // components
  tables[FourCC("maxp")][30] = tables[FourCC("maxp")][31] = 0xFF;  // and their depth
  const Bytes file = test_font::Assemble(tables);
  ASSERT_LT(file.size(), 2048);

  const auto work = MeasureCharstrings(file, 0);
  ASSERT_TRUE(work && !work->beyond_reach);
  EXPECT_EQ(work->format, CharstringFormat::kTrueType);
  // A record's bytes, as the table pads them to an even length, and its points.
  auto bytes = [&](int glyph) { return (font.glyphs[glyph].data.size() + 1) / 2 * 2; };
  const uint64_t triangle = bytes(1) + 3;
  uint64_t expected = triangle;
  EXPECT_EQ(work->glyph_work[1], triangle);
  for (int level = 2; level <= kLevels; ++level) {
    expected = bytes(level) + 2 * expected;
    EXPECT_EQ(work->glyph_work[level], expected) << level;
  }
  EXPECT_EQ(work->glyph_work[kLevels + 1], UINT64_MAX);
  EXPECT_FALSE(work->TooCostly(file));

  CKV_Font opened;
  ASSERT_TRUE(opened.LoadEmbedded(file));
  for (const FT_UInt glyph : {kLevels, kLevels + 1})
    EXPECT_NE(KV_LoadGlyph(opened.face(), glyph, kLoadUnscaled), 0) << glyph;
  // What the font's size allows is spent on the cheapest glyphs: the deeper ones fail, up from a
  // level whose glyphs cost about 2^17 bytes and points.
  const int first_failing = static_cast<int>(
      std::ranges::find_if(work->glyph_work, [&](uint64_t w) { return w > work->glyph_limit; }) -
      work->glyph_work.begin());
  EXPECT_GE(first_failing, 10);
  for (int glyph = 0; glyph < first_failing; ++glyph) {
    ASSERT_EQ(KV_LoadGlyph(opened.face(), glyph, kLoadUnscaled), 0) << glyph;
    const short points = opened.face()->glyph->outline.n_points;
    ASSERT_EQ(FT_Load_Glyph(opened.face(), glyph, kLoadUnscaled), 0);
    EXPECT_EQ(opened.face()->glyph->outline.n_points, points) << glyph;
  }
}

// A glyph that the engine failed to load fails again at once, at each use: here a glyph whose
// record ends within its outline, which the engine reads from the file each time it tries.
TEST_F(CharstringWork, AGlyphThatFailedToLoadIsNotLoadedAgain) {
  test_font::Font font;
  font.glyphs.push_back({500, 0, test_font::Words({1, 0, 0, 100, 100, 40, 0})});
  const Bytes file = font.Build();
  CountingRead counted(file);
  const KV_FontLibraryPtr library = fonts::CreateFontLibrary();
  KV_FacePtr face;
  HeapPtr<FT_StreamRec> stream;
  ASSERT_TRUE(KV_OpenStreamFace(library.get(), &face, &counted, &stream, 0));
  for (const FT_Int32 flags : {kLoadUnscaled, FT_LOAD_DEFAULT}) {
    const size_t before = counted.reads;
    EXPECT_NE(KV_LoadGlyph(face.get(), 3, flags), 0);
    EXPECT_GT(counted.reads, before);
    const size_t failed = counted.reads;
    EXPECT_NE(KV_LoadGlyph(face.get(), 3, flags), 0);
    EXPECT_EQ(counted.reads, failed) << flags;
    EXPECT_EQ(KV_LoadGlyph(face.get(), 1, flags), 0);
  }
}

TEST_F(CharstringWork, LeavesOtherDataAndRefusesUnreadableFonts) {
  test_font::Tables no_glyphs = test_font::Font().BuildTables();
  no_glyphs.erase(FourCC("glyf"));
  EXPECT_FALSE(MeasureCharstrings(test_font::Assemble(no_glyphs), 0));
  EXPECT_FALSE(MeasureCharstrings(Bytes(64, 'x'), 0));
  const Bytes cff = BuildCff({.glyphs = {Op(kEndChar)}});
  const auto cut = MeasureCharstrings(std::span(cff).first(12), 0);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->beyond_reach);
}

// Real fonts: every built-in program lies far inside both bounds, and keeps its glyphs.
TEST_F(CharstringWork, BuiltInFontsAreFarInsideTheBounds) {
  for (int32_t index = 0; index < kBuiltinFontCount; ++index) {
    const std::span<const uint8_t> program = BuiltinProgram(index);
    const auto work = MeasureCharstrings(program, 0);
    ASSERT_TRUE(work) << index;
    EXPECT_FALSE(work->TooCostly(program)) << index;
    EXPECT_LT(work->largest_glyph_work * 16, fonts::kGlyphWorkLimit) << index;
    EXPECT_LT(work->scan_work, 2 * program.size()) << index;

    // Every glyph loads as it did, with the same outline.
    CKV_Font font;
    ASSERT_TRUE(font.LoadEmbedded(program)) << index;
    FT_Face face = font.face();
    for (FT_UInt glyph = 0; glyph < static_cast<FT_UInt>(face->num_glyphs); ++glyph) {
      ASSERT_EQ(KV_LoadGlyph(face, glyph, kLoadUnscaled), 0) << index << " " << glyph;
      const FT_Pos advance = face->glyph->metrics.horiAdvance;
      const short points = face->glyph->outline.n_points;
      ASSERT_EQ(FT_Load_Glyph(face, glyph, kLoadUnscaled), 0);
      EXPECT_EQ(face->glyph->metrics.horiAdvance, advance);
      EXPECT_EQ(face->glyph->outline.n_points, points);
    }
  }
}

// A subroutine that no glyph calls, which makes a font of `size` bytes or more.
Bytes Filler(size_t size) {
  Bytes line = Join({Number(0), Number(0), Op(kRLineTo)});
  Bytes filler;
  while (filler.size() < size) filler.insert(filler.end(), line.begin(), line.end());
  filler.push_back(kReturn);
  return filler;
}

// The count's own work stops at its budget within a glyph, in both formats: here a 40 KB
// subroutine read again for each of 1,000 states in which one glyph enters it, 40 MB in all. A
// Type 1 subroutine that takes the number of the next from its caller is read again for each
// number; a Type 2 subroutine for each stack depth and stem count.
TEST_F(CharstringWork, StopsCountingAtItsBudgetWithinAGlyph) {
  constexpr int kHsbw = 13, kHStem = 1;
  const Bytes big = Filler(40000);
  Type1Font type1{.glyphs = {{".notdef", Join({Number(0), Number(500), Op(kHsbw), Op(kEndChar)})},
                             {"a", Join({Number(0), Number(500), Op(kHsbw)})}},
                  .subrs = {Join({Bytes(big.begin(), big.end() - 1), Op(10), Op(kReturn)})}};
  for (int place = 1; place <= 1000; ++place) {
    type1.subrs.push_back(Op(kReturn));
    type1.glyphs[1].charstring =
        Join({type1.glyphs[1].charstring, Number(place), Number(0), Op(10)});
  }
  type1.glyphs[1].charstring.push_back(kEndChar);

  CffFont cff{.glyphs = {Op(kEndChar), {}}, .local_subrs = {big}};
  for (int stems = 0; stems < 40; ++stems) {
    cff.glyphs[1] = Join({cff.glyphs[1], Number(0), Number(10), Op(kHStem)});
    for (int depth = 1; depth <= 25; ++depth) {
      for (int i = 0; i < depth; ++i) cff.glyphs[1].push_back(139);
      cff.glyphs[1] = Join({cff.glyphs[1], CallLocal(0, 1)});
    }
  }
  cff.glyphs[1].push_back(kEndChar);

  for (const Bytes& file : {BuildType1(type1), BuildCff(cff)}) {
    const auto work = MeasureCharstrings(file, 0);
    ASSERT_TRUE(work);
    EXPECT_TRUE(work->beyond_reach);
    EXPECT_GT(file.size(), 40000);
    EXPECT_LT(file.size(), 100000);
    // The budget is 1 MiB and 64 bytes for each byte of the font.
    EXPECT_LE(work->scan_work, (1 << 20) + 64 * file.size() + big.size()) << int(work->format);
  }
}

// The mend: the engine never runs a glyph past the bound, nor opens a font past its bound.
TEST_F(CharstringWork, CostlyGlyphsFailToLoadAndCostlyFontsToOpen) {
  uint64_t expected = 0;
  CffFont font = FanOutCff(2, 30, 3, &expected);
  ASSERT_GT(expected, fonts::kGlyphWorkLimit);
  font.glyphs[0] = Join({Number(0), Number(10), Op(kRLineTo), Op(kEndChar)});
  font.local_subrs.push_back(Filler(16000));
  const Bytes cff = BuildCff(font);
  CKV_Font cff_font;
  ASSERT_TRUE(cff_font.LoadEmbedded(cff));
  EXPECT_EQ(KV_LoadGlyph(cff_font.face(), 0, kLoadUnscaled), 0);
  EXPECT_NE(KV_LoadGlyph(cff_font.face(), 1, kLoadUnscaled), 0);

  Type1Font type1 = FanOutType1(3, 30, 3, &expected);
  type1.subrs.push_back(Filler(24000));
  const Bytes file = BuildType1(type1);
  CKV_Font type1_font;
  ASSERT_TRUE(type1_font.LoadEmbedded(file));
  EXPECT_EQ(type1_font.face()->num_glyphs, 3);
  EXPECT_EQ(KV_LoadGlyph(type1_font.face(), 0, kLoadUnscaled), 0);
  EXPECT_NE(KV_LoadGlyph(type1_font.face(), 1, kLoadUnscaled), 0);
  EXPECT_NE(KV_LoadGlyph(type1_font.face(), 2, kLoadUnscaled), 0);

  // In a CID-keyed font, each glyph calls the subroutines of its Font DICT, and the engine names
  // it by its CID.
  CffFont cid_keyed = FanOutCff(3, 30, 3, &expected);
  cid_keyed.cids = {0, 100, 200};
  cid_keyed.font_dicts = {0, 0, 1};
  cid_keyed.more_local_subrs = {cid_keyed.local_subrs};
  cid_keyed.local_subrs = {Op(kReturn), Op(kReturn), Filler(16000)};
  const Bytes cid_file = BuildCff(cid_keyed);
  const auto cid_work = MeasureCharstrings(cid_file, 0);
  ASSERT_TRUE(cid_work && !cid_work->beyond_reach);
  EXPECT_THAT(std::span(cid_work->engine_index), testing::ElementsAre(0, 100, 200));
  EXPECT_FALSE(cid_work->GlyphTooCostly(1));
  EXPECT_EQ(cid_work->glyph_work[2], expected);
  CKV_Font cid_font;
  ASSERT_TRUE(cid_font.LoadEmbedded(cid_file));
  EXPECT_EQ(KV_LoadGlyph(cid_font.face(), 100, kLoadUnscaled), 0);
  EXPECT_NE(KV_LoadGlyph(cid_font.face(), 200, kLoadUnscaled), 0);

  // Small fonts whose glyphs lie inside the glyph bound may still cost more than their size
  // allows, as a whole: the font opens, as a font whose every glyph is damaged.
  for (const size_t glyphs : {2, 200}) {
    const Bytes dear = BuildCff(FanOutCff(glyphs, 27, 3, &expected));
    ASSERT_LT(expected, fonts::kGlyphWorkLimit);
    CKV_Font dear_font;
    ASSERT_TRUE(dear_font.LoadEmbedded(dear)) << glyphs;
    for (FT_UInt glyph = 0; glyph < glyphs; ++glyph)
      EXPECT_NE(KV_LoadGlyph(dear_font.face(), glyph, kLoadUnscaled), 0) << glyphs;
  }
}

}  // namespace
