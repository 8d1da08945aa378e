/*
 * Tests the code that writes font tables: the format 4 character map, the tables that turn a bare
 * font program into an OpenType file, and the subsetter. The usual path is to build a source font,
 * write tables from it, assemble these into a new file and load that with FreeType, then compare
 * shapes, metrics and characters with the source. Exact words are compared where layout matters.
 * Further tests feed in sizes at the limits, damaged sources and failing allocations, which must
 * end in a refusal and not in a partial result.
 */
#include <gmock/gmock.h>

#include <functional>
#include <numeric>
#include <random>

#include "core/streams/memory_stream.h"
#include "graphics/fonts/sfnt/cmap_format4.h"
#include "graphics/fonts/sfnt/opentype_writers.h"
#include "tests/graphics/fonts/font_testing.h"
#include "tests/support/core/allocation.h"
#include "tests/support/graphics/subsetter.h"

namespace {

using sfnt::kNoUnicode;
using test_font::Composite;
using test_font::Font;
using test_font::Tables;
using test_font::Triangle;
using test_font::Words;
using testing::ElementsAre;
using testing::Pair;

// The index in the list is the glyph id. A failed build comes back as an empty table.
Bytes Format4(const std::vector<uint16_t>& unicodes) {
  const sfnt::TableBuilder table = sfnt::BuildCmapFormat4(unicodes);
  return table.ok() ? Bytes(table.bytes().begin(), table.bytes().end()) : Bytes();
}

// Does not check its range: start + size must lie within the bytes.
Bytes Slice(const Bytes& bytes, size_t start, size_t size) {
  return {bytes.begin() + start, bytes.begin() + start + size};
}

std::map<FT_ULong, FT_UInt> CharacterMap(FT_Face face) {
  std::map<FT_ULong, FT_UInt> map;
  FT_UInt glyph = 0;
  // Walks the charmap that is selected on the face, in rising order of codes; glyph 0 marks the
  // end.
  for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0;
       code = FT_Get_Next_Char(face, code, &glyph)) {
    map[code] = glyph;
  }
  return map;
}

// A font made of tables, as the font engine reads it.
struct LoadedFont {
  explicit LoadedFont(const Tables& tables) : file(test_font::Assemble(tables)) {
    EXPECT_TRUE(font.LoadEmbedded(file));
  }
  FT_Face face() const { return font.face(); }

  // Declared before the font, so the bytes outlive the face that reads them.
  Bytes file;
  CKV_Font font;
};

using CmapFormat4 = FontTest;

TEST_F(CmapFormat4, HasTheExpectedSegments) {
  constexpr int kEnd = kNoUnicode;
  // One run needs no glyph array: with a delta of -0x40, 0x41 becomes glyph 1. The 16 words make
  // the length of 32, and the closing segment at 0xFFFF is required by the format.
  EXPECT_EQ(Format4({kEnd, 'A', 'B', 'C'}),
            Words({4, 32, 0, 4, 4, 1, 0, 'C', kEnd, 0, 'A', kEnd, -0x40, 1, 0, 0}));
  // Rising codes with falling glyphs cannot share a delta. The range offset of 4 counts from its
  // own position, over itself and the next offset, to the array 2, 1.
  EXPECT_EQ(Format4({kEnd, 'B', 'A'}),
            Words({4, 36, 0, 4, 4, 1, 0, 'B', kEnd, 0, 'A', kEnd, 0, 1, 4, 0, 2, 1}));
  // With no characters the closing segment is left, where 0xFFFF plus a delta of 1 wraps to glyph
  // 0.
  EXPECT_EQ(Format4({kEnd, kEnd}), Words({4, 24, 0, 2, 2, 0, 0, kEnd, 0, kEnd, 1, 0}));
}

TEST_F(CmapFormat4, MapsEachValueToItsLowestGlyph) {
  // A fixed seed repeats the same fonts in every run.
  std::mt19937 random(1);
  Tables tables =
      Font{.glyphs = std::vector<test_font::Glyph>(300, {1, 0, Triangle(1)})}.BuildTables();
  for (int round = 0; round < 100; ++round) {
    std::vector<uint16_t> unicodes = {round % 2 ? kNoUnicode : uint16_t{0xFFFE}};
    std::map<FT_ULong, FT_UInt> expected;
    for (FT_UInt glyph = 1; glyph < 300; ++glyph) {
      // The round number is the chance in percent of continuing a run, from scattered codes to
      // almost a single run. Glyph 1 never continues one, since it would follow the special value
      // of glyph 0.
      const bool in_run = random() % 100 < static_cast<unsigned>(round) && glyph > 1;
      unicodes.push_back(static_cast<uint16_t>(in_run ? unicodes.back() + 1 : random() % 400));
      // emplace keeps the first entry for a code, and glyphs come in rising order, so duplicates
      // leave the lowest.
      expected.emplace(unicodes.back(), glyph);
    }
    Bytes& cmap = tables[FourCC("cmap")] = Format4(unicodes);
    // Version 0 and one subtable, for platform 3 and encoding 1, which starts after these 12
    // bytes.
    const Bytes header = Words({0, 1, 3, 1, 0, 12});
    cmap.insert(cmap.begin(), header.begin(), header.end());
    ASSERT_EQ(CharacterMap(LoadedFont(tables).face()), expected) << "round " << round;
  }
}

TEST_F(CmapFormat4, FailsWhenItCannotHoldTheSegments) {
  std::vector<uint16_t> unicodes(8188);
  // Codes two apart never join, so each takes a segment of 8 bytes. With the closing one that is
  // 16 + 8 * 8189 = 65528.
  for (size_t i = 0; i < unicodes.size(); ++i) unicodes[i] = static_cast<uint16_t>(2 * i);
  EXPECT_EQ(Format4(unicodes).size(), 65528u);
  // One more segment makes 65536, which the 16-bit length field cannot express.
  unicodes.push_back(0xF000);
  EXPECT_TRUE(Format4(unicodes).empty());

  std::vector<uint16_t> glyphs(65536, kNoUnicode);
  glyphs.back() = 'A';  // a glyph id that does not fit
  EXPECT_TRUE(Format4(glyphs).empty());
  // The list is still at its longest here, but no entry has a character, so nothing needs an id
  // that is too large.
  glyphs.pop_back();
  EXPECT_FALSE(Format4(glyphs).empty());
}

class OpenTypeWriters : public FontTest {
 protected:
  // Leaves out the tables whose writers fail.
  Tables Write(CKV_Font& font, std::vector<uint16_t> unicodes) {
    KV_OpenTypeWriterContext context;
    context.program = font.data();
    context.face = font.face();
    context.unicodes = unicodes;
    Tables tables;
    // The writers append to one shared output, and each table is what was added since start.
    for (const auto& [tag, write] : KV_OpenTypeTableWriters) {
      const int32_t start = context.output.GetSize();
      if (!write(context)) continue;
      tables[tag].assign(context.output.span().begin() + start, context.output.span().end());
      if (tag == FourCC("head")) {
        // The checksum field lies 8 bytes into head. The position counts from the start of the
        // output, not of the table.
        EXPECT_EQ(context.checksum_adjustment_position, start + 8);
      }
    }
    // Writing a cmap leaves the list sorted, which is why Write works on its own copy.
    EXPECT_TRUE(!tables.contains(FourCC("cmap")) || std::ranges::is_sorted(unicodes));
    return tables;
  }
};

TEST_F(OpenTypeWriters, WrapACffProgram) {
  CKV_Font source;
  ASSERT_TRUE(source.LoadEmbedded(BuiltinProgram(kTimesBoldItalicFont)));
  std::vector<uint16_t> unicodes(source.face()->num_glyphs, kNoUnicode);
  for (const auto& [code, glyph] : CharacterMap(source.face())) {
    // Keeps the lowest code of a glyph that has several; kNoUnicode is the highest value and gives
    // way to any of them.
    unicodes[glyph] = std::min(unicodes[glyph], static_cast<uint16_t>(code));
  }
  Tables tables = Write(source, unicodes);

  const LoadedFont result(tables);
  ASSERT_TRUE(result.font.IsSfntFont());
  // Every outline must survive the wrapping, also of glyphs that no character reaches.
  for (FT_UInt glyph = 1; glyph < unicodes.size(); ++glyph) {
    ASSERT_EQ(Shape(result.face(), glyph), Shape(source.face(), glyph)) << glyph;
    if (unicodes[glyph] == kNoUnicode) continue;
    ASSERT_EQ(FT_Get_Char_Index(result.face(), unicodes[glyph]), glyph);
  }
  EXPECT_EQ(result.font.GetFamilyName(), "QuarnSerifOTF");
  EXPECT_STREQ(result.face()->style_name, "Bold Italic");
  EXPECT_EQ(PostScriptName(result.face()), "QuarnSerifOTF-BoldItalic");
  EXPECT_EQ(result.face()->ascender, source.face()->ascender);
  EXPECT_EQ(result.face()->bbox.xMin, source.face()->bbox.xMin);

  const Bytes& os2 = tables[FourCC("OS/2")];
  ASSERT_EQ(os2.size(), 96u);
  EXPECT_EQ(Slice(os2, 0, 8), Words({4, 0, 700, 5}));
  // Selection bits 0 and 5, italic and bold, then the first and last character.
  EXPECT_EQ(Slice(os2, 62, 6), Words({0x21, ' ', 0xFB02}));
  EXPECT_EQ(Slice(os2, 78, 8), Words({0x8, 0xB, 0, 0}));  // Latin 1 and 2, Greek; arrows are Korean
  EXPECT_EQ(tables[FourCC("head")].size(), 54u);
  EXPECT_EQ(tables[FourCC("hhea")].size(), 36u);
  // A bare header, without glyph names.
  EXPECT_EQ(tables[FourCC("post")].size(), 32u);
}

TEST_F(OpenTypeWriters, ListOnlyTheCharmapsTheyWriteAndNoTerminators) {
  LoadedFont source(
      Font{.family = "Abc", .code_pages = 0x10020, .charmaps = {{1, 0, {}}, {3, 1, {}}, {3, 0, {}}}}
          .BuildTables());
  Tables tables = Write(source.font, {kNoUnicode, 'B', 'A'});
  // Platform 3 twice, symbol before Unicode; the source's Mac charmap is not carried over. The
  // header takes 20 bytes, and the first subtable, format 6 with codes 1 and 2 for glyphs 1 and 2,
  // ends at 34, where format 4 begins.
  EXPECT_EQ(Slice(tables[FourCC("cmap")], 0, 36),
            Words({0, 2, 3, 0, 0, 20, 3, 1, 0, 34, 6, 14, 0, 1, 2, 1, 2, 4}));
  // Four records put the storage at 6 + 4 * 12 = 54. The lengths count characters alone: three
  // take 6 bytes, seven take 14, and the third string starts at 20.
  EXPECT_EQ(Slice(tables[FourCC("name")], 0, 42),
            Words({0, 4, 54, 3, 1, 0x409, 1, 6, 0, 3, 1, 0x409, 2, 14, 6, 3, 1, 0x409, 3, 6, 20}));
  // The code page bits of the source, 0x10020, are passed on.
  EXPECT_EQ(Slice(tables[FourCC("OS/2")], 78, 4), Words({1, 0x20}));
  EXPECT_FALSE(Write(source.font, {'A'}).contains(FourCC("cmap")));

  // With every request failing from the first on, each writer has to report it, or its table would
  // be listed.
  const ScopedAllocationFailure no_memory(1, ScopedAllocationFailure::kFromThenOn);
  EXPECT_TRUE(Write(source.font, {kNoUnicode, 'A'}).empty());
}

class SubsetWriters : public FontTest {
 protected:
  // Opens the font, adds the glyphs and writes the tables; any refusal gives nullopt. On a refusal
  // before the writing, order_ still describes the previous subset.
  std::optional<Tables> Subset(CKV_Font& font, const std::vector<int>& glyphs,
                               bool closure = true) {
    Subsetter subset;
    subset.closure = closure;
    if (!subset.Open(&font)) return std::nullopt;
    for (const int glyph : glyphs) {
      if (!subset.Add(static_cast<uint16_t>(glyph))) return std::nullopt;
    }
    auto tables = subset.WriteTables();
    order_.clear();
    // Read after writing, when the components that the chosen glyphs need are listed too.
    for (const KV_SubsetGlyph& glyph : subset.glyphs) order_.push_back(glyph.source_index);
    return tables;
  }

  // Relies on order_, so it belongs after the Subset call that made the tables.
  void ExpectSameGlyphs(FT_Face subset, FT_Face source) {
    ASSERT_EQ(subset->num_glyphs, std::ssize(order_));
    for (FT_UInt glyph = 0; glyph < order_.size(); ++glyph) {
      ASSERT_EQ(Shape(subset, glyph), Shape(source, order_[glyph])) << glyph;
      // Shape has just loaded this glyph into the slot of both faces, so the slots can be compared
      // directly.
      ASSERT_EQ(subset->glyph->metrics.vertAdvance, source->glyph->metrics.vertAdvance);
    }
  }

  // Components in every form of record, three deep.
  Font nested_ = {.glyphs = {{500, 0, Triangle(50)},
                             {510, 1, Triangle(100)},
                             {520, 2, Triangle(200)},
                             {530, 3, Composite({2, 1}, 0x41)},
                             {540, 4, Triangle(400)},
                             {550, 5, Composite({3, 6}, 0x80)},
                             {560, 6},
                             {570, 7, Composite({5, 0, 8}, 0x08)},
                             {580, 8, Triangle(800)}},
                  .charmaps = {{3, 1, {{'A', 1}, {'D', 4}, {'G', 7}, {'g', 7}}}},
                  .long_metrics = 3};
  // The source glyph at each position of the latest subset.
  std::vector<int> order_;
};

TEST_F(SubsetWriters, KeepOutlinesMetricsAndCharacters) {
  for (const bool closure : {true, false}) {
    nested_.long_loca = nested_.vertical_metrics = !closure;
    Tables tables = nested_.BuildTables();
    // Instructions that push and pop, so that the hinted outlines are the plain ones.
    const Tables programs = {{FourCC("cvt "), Words({1, 2, 3})},
                             {FourCC("fpgm"), {0xB0, 7, 0x21}},
                             {FourCC("prep"), {0xB1, 1, 2, 0x21, 0x21}}};
    tables.insert(programs.begin(), programs.end());
    tables[FourCC("post")][1] = 2;
    // A version 2 table: the 32-byte header, a count and one name index for each of the nine
    // glyphs.
    tables[FourCC("post")].resize(32 + 2 + 2 * 9);
    LoadedFont source(tables);
    auto subset = Subset(source.font, {0, 7}, closure);
    ASSERT_TRUE(subset);
    // Glyph 7 uses 5, 0 and 8, glyph 5 uses 3 and 6, and glyph 3 uses 2 and 1. With closure a
    // component's own parts come before its neighbours, so 5, 3, 2, 1, 6, 8; without it the order
    // goes level by level, 5, 8, 3, 6, 2, 1.
    EXPECT_EQ(order_, closure ? std::vector({0, 7, 5, 3, 2, 1, 6, 8})
                              : std::vector({0, 7, 5, 8, 3, 6, 2, 1}));

    const LoadedFont result(*subset);
    ExpectSameGlyphs(result.face(), source.face());
    // 'A' follows glyph 1 to its new place. 'D' has gone with glyph 4, and of 'G' and 'g', which
    // share a glyph, the lower code stays.
    EXPECT_THAT(CharacterMap(result.face()), ElementsAre(Pair('A', closure ? 5 : 7), Pair('G', 1)));
    EXPECT_EQ(subset->size(), tables.size());
    for (const auto& [tag, program] : programs) EXPECT_EQ(subset->at(tag), program);
    // The glyph names are dropped, leaving the table of a font without them.
    EXPECT_EQ(subset->at(FourCC("post")), Font().BuildTables()[FourCC("post")]);
    // The subset's head has 0 in the checksum field until the file is complete; the rest must
    // equal the source.
    StoreBE<uint32_t>(&tables[FourCC("head")][8], 0);
    EXPECT_EQ(subset->at(FourCC("head")), tables[FourCC("head")]);
  }
}

TEST_F(SubsetWriters, ReadAMemberOfACollectionIntoAnUnalignedOutput) {
  const Bytes collection = test_font::AssembleCollection({{}, nested_});
  const auto stream = KV_CreateMemoryRead(collection);
  CKV_Font source;
  Subsetter subset;
  ASSERT_TRUE(source.LoadFile(stream.get(), 1) && subset.Open(&source));
  // One byte ahead of everything puts the tables at odd offsets in the output.
  ASSERT_TRUE(subset.output.Extend(1) && subset.Add(0) && subset.Add(4) && subset.Add(8));
  // Filled by hand, because this test does not go through Subset.
  order_ = {0, 4, 8};
  const auto tables = subset.WriteTables();
  ASSERT_TRUE(tables);
  ExpectSameGlyphs(LoadedFont(*tables).face(), source.face());
  // The magic number of head follows its checksum field, so finding it confirms the recorded
  // position.
  EXPECT_EQ(LoadBE<uint32_t>(&subset.output.bytes()[subset.checksum_adjustment_position + 4]),
            0x5F0F3CF5u);

  subset.horizontal_metrics = false;
  EXPECT_EQ(subset.WriteTables()->size(), tables->size() - 2);
  // 2 to the 31st is one more than an int32_t can hold and must be refused, not wrapped.
  EXPECT_FALSE(subset.output.EnsureRoom(0x80000000));
}

TEST_F(SubsetWriters, SwitchToLongOffsetsWhenPaddingOutgrowsShortOnes) {
  Font font = {.glyphs = std::vector<test_font::Glyph>(4300, {1, 0, Triangle(7)})};
  // A different last glyph, so a wrong offset near the end cannot pass unnoticed.
  font.glyphs.back().data = Triangle(9);
  LoadedFont source(font.BuildTables());
  std::vector<int> all(font.glyphs.size());
  std::iota(all.begin(), all.end(), 0);
  const auto tables = Subset(source.font, all);
  ASSERT_TRUE(tables);
  // Short offsets count pairs of bytes in 16 bits and reach 131070 bytes, about 30.5 for each of
  // the 4300 glyphs. Long ones take 4 bytes per glyph, plus one entry for the end.
  EXPECT_EQ(tables->at(FourCC("loca")).size(), 4 * (all.size() + 1));
  ExpectSameGlyphs(LoadedFont(*tables).face(), source.face());
}

TEST_F(SubsetWriters, FollowAChainOfComponentsOfAnyLength) {
  Font font = {.glyphs = {{}}, .long_loca = true};
  for (int glyph = 1; glyph < 65535; ++glyph)
    font.glyphs.push_back({1, 0, Composite({glyph % 65534 + 1})});
  LoadedFont source(font.BuildTables());
  ASSERT_TRUE(Subset(source.font, {0, 1}));
  // The empty glyph 0 and the whole ring, though only 0 and 1 were asked for.
  EXPECT_EQ(order_.size(), 65535u);
}

TEST_F(SubsetWriters, WriteOnlyCodesThatAreUnicode) {
  // Codes past 16 bits are left out, symbol codes stay as they are, and Shift-JIS is converted,
  // 0x82A0 to U+3042, or dropped when it has no Unicode value, like 0x8540.
  const std::pair<test_font::Charmap, std::map<FT_ULong, FT_UInt>> cases[] = {
      {{3, 10, {{'A', 1}, {0x1F600, 2}}}, {{'A', 1}}},
      {{3, 0, {{0xF041, 1}}}, {{0xF041, 1}}},
      {{3, 2, {{0x82A0, 1}, {0x8540, 2}}}, {{0x3042, 1}}},
      {{1, 0, {{'?', 1}, {0x8E, 2}}}, {{'?', 1}}}};
  for (const auto& [charmap, expected] : cases) {
    LoadedFont source(Font{.charmaps = {charmap}}.BuildTables());
    EXPECT_EQ(CharacterMap(LoadedFont(Subset(source.font, {0, 1, 2}).value()).face()), expected);
  }

  LoadedFont source(Font().BuildTables());
  Subsetter subset;
  // Characters given along with a glyph replace those of the source: glyph 1 ends up with none, as
  // 0x1F600 does not fit, and glyph 2 has just 'z'.
  ASSERT_TRUE(subset.Open(&source.font) && subset.Add(0) && subset.Add(1, 0x1F600) &&
              subset.Add(2, 'z'));
  EXPECT_THAT(CharacterMap(LoadedFont(subset.WriteTables().value()).face()),
              ElementsAre(Pair('z', 2)));
}

TEST_F(SubsetWriters, RefuseADamagedSource) {
  // Glyph 3 is reached only by way of 7 and 5, so the damage is met while following components.
  const auto with_glyph = [&](const Bytes& data) {
    Font font = nested_;
    font.glyphs[3].data = data;
    return font.BuildTables();
  };
  const auto with_table = [&](uint32_t tag, const std::function<void(Bytes&)>& damage) {
    Tables tables = nested_.BuildTables();
    damage(tables[tag]);
    return tables;
  };
  // The inner function copies size, since the parameter is gone by the time it runs.
  const auto cut = [](size_t size) { return [size](Bytes& table) { table.resize(size); }; };
  // Most faults sit right at a limit. Component 9 is one past the last glyph. Ten short offsets
  // need 20 bytes and get 18, and three long metrics with six bearings need 24 and get 22. Byte 18
  // of loca is the high half of the final offset, which then points far past the outlines. Byte 35
  // of hhea brings the number of long metrics to 0.
  const std::pair<const char*, Tables> cases[] = {
      {"component index", with_glyph(Composite({9}))},
      {"component record", with_glyph(Slice(Composite({1}, 0x80), 0, 22))},
      {"glyph header", with_glyph(Words({1, 0, 0, 0}))},
      {"glyph end", with_table(FourCC("loca"), [](Bytes& loca) { loca[18] = 0x7F; })},
      {"loca", with_table(FourCC("loca"), cut(18))},
      {"hhea", with_table(FourCC("hhea"), cut(35))},
      {"hmtx", with_table(FourCC("hmtx"), cut(22))},
      {"post", with_table(FourCC("post"), cut(31))},
      {"long metrics", with_table(FourCC("hhea"), [](Bytes& hhea) { hhea[35] = 0; })}};
  for (const auto& [fault, tables] : cases) {
    SCOPED_TRACE(fault);
    LoadedFont source(tables);
    // Both ways of following components have to notice the damage.
    EXPECT_FALSE(Subset(source.font, {0, 7}, true));
    EXPECT_FALSE(Subset(source.font, {0, 7}, false));
  }
  LoadedFont sound(nested_.BuildTables());
  // An intact font still refuses a glyph that is one past its end.
  EXPECT_FALSE(Subset(sound.font, {0, 9}));
}

TEST_F(SubsetWriters, ReportEveryAllocationFailure) {
  LoadedFont source(nested_.BuildTables());
  // Made outside the failing runs, as the result that any successful run must equal.
  const auto whole = Subset(source.font, {0, 7});
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    const auto tables = Subset(source.font, {0, 7});
    // No result is acceptable only if a request did fail; a run that gets through must deliver the
    // complete tables.
    EXPECT_TRUE(tables ? tables == whole : scope.failed()) << "request " << scope.requests();
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

}  // namespace
