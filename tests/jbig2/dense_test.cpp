// Valid pages far denser than real ones, which every budget must let through, wherever T.88 lets
// their dictionaries lie.

#include <algorithm>
#include <random>

#include "tests/jbig2/decoding.h"

namespace jbig2_test {
namespace {

// Distinct glyphs, sorted by height as a dictionary holds them.
std::vector<Picture> Glyphs(size_t count, int min_width, int max_width, int min_height,
                            int max_height, uint32_t seed) {
  std::mt19937 random(seed);
  const auto between = [&](int low, int high) {
    return low + static_cast<int>(random() % (high - low + 1));
  };
  std::vector<Picture> glyphs;
  while (glyphs.size() < count) {
    const int width = between(min_width, max_width), height = between(min_height, max_height);
    Picture glyph = Picture::Glyph(width, height, random());
    glyph.Set(static_cast<int>(glyphs.size() % width), 0, 1);  // no two alike
    glyphs.push_back(std::move(glyph));
  }
  std::ranges::stable_sort(glyphs, {}, &Picture::height);
  return glyphs;
}

// The symbols `first` to `first + count`, left to right and top to bottom in cells of `cell`,
// overlapping where they are larger.
std::vector<Instance> Grid(uint32_t first, uint32_t count, int page_width, int cell_width,
                           int cell_height) {
  std::vector<Instance> instances;
  const int columns = page_width / cell_width;
  for (uint32_t i = 0; i < count; ++i) {
    instances.push_back({first + i, static_cast<int>(i % columns) * cell_width,
                         static_cast<int>(i / columns) * cell_height});
  }
  return instances;
}

struct Dense {
  const char* name;
  int width, height;
  std::vector<Segment> dictionaries = {};  // each refers to none
  std::vector<Picture> symbols = {};       // of all of them, in order
  std::vector<Instance> instances = {};
};

// The page drawn by one text region that refers to every dictionary, with the dictionaries before
// the page information, after it, and as global data.
void ExpectEveryOrder(const Dense& dense) {
  SCOPED_TRACE(dense.name);
  const Picture expected = Render(dense.width, dense.height, dense.symbols, dense.instances);
  const auto count = static_cast<uint32_t>(dense.dictionaries.size());
  std::vector<uint32_t> referred(count);
  for (uint32_t i = 0; i < count; ++i) referred[i] = i;
  const Segment page = PageInformation(dense.width, dense.height);

  Segments before = dense.dictionaries;
  before.push_back(page);
  before.push_back(TextRegion(dense.width, dense.height, dense.symbols, dense.instances, referred));
  for (Segment& segment : before)
    segment.page = segment.type == SegmentType::kSymbolDictionary ? 0 : 1;
  Segments after = {page};
  after.insert(after.end(), dense.dictionaries.begin(), dense.dictionaries.end());
  std::vector<uint32_t> referred_after(count);
  for (uint32_t i = 0; i < count; ++i) referred_after[i] = i + 1;
  after.push_back(
      TextRegion(dense.width, dense.height, dense.symbols, dense.instances, referred_after));

  EXPECT_EQ(DecodeFile(SequentialFile(before)), expected) << "before, sequential";
  EXPECT_EQ(DecodeFile(RandomAccessFile(before)), expected) << "before, random access";
  EXPECT_EQ(DecodeFile(SequentialFile(after)), expected) << "after";
  EXPECT_EQ(Document().Decode({Embedded(after)}, dense.width, dense.height), expected)
      << "after, embedded";
  const Bytes globals = Embedded(Segments(before.begin(), before.begin() + count));
  EXPECT_EQ(Document().Decode({Embedded(before, count), globals, 1}, dense.width, dense.height),
            expected)
      << "globals";
}

// A page of unknown height, one stripe of glyphs after another, each stripe a text region closed
// by its end: the page's final area pays for its dictionary wherever that lies.
TEST(Jbig2Dense, DecodesAStripedPageWhereverItsDictionaryLies) {
  constexpr int kWidth = 5100, kStripe = 32;
  constexpr uint16_t kStriped = 0x8000 | kStripe;
  const std::vector<Picture> symbols = Glyphs(20000, 20, 36, 20, kStripe, 3);
  const std::vector<Instance> instances = Grid(0, 20000, kWidth, 36, kStripe);
  const int stripes = instances.back().y / kStripe + 1;
  const Picture expected = Render(kWidth, stripes * kStripe, symbols, instances);

  const auto page = [&](bool dictionary_first) {
    Segments segments = {SymbolDictionary(symbols),
                         PageInformation(kWidth, 0xFFFFFFFF, false, kStriped)};
    if (!dictionary_first) std::swap(segments[0], segments[1]);
    segments[dictionary_first ? 0 : 1].page = dictionary_first ? 0 : 1;
    const uint32_t dictionary = dictionary_first ? 0 : 1;
    for (int stripe = 0; stripe < stripes; ++stripe) {
      std::vector<Instance> band;
      for (Instance instance : instances) {
        if (instance.y / kStripe != stripe) continue;
        instance.y -= stripe * kStripe;
        band.push_back(instance);
      }
      Segment region = TextRegion(kWidth, kStripe, symbols, band, {dictionary});
      const uint32_t top = stripe * kStripe;
      for (int i = 0; i < 4; ++i) region.data[12 + i] = static_cast<uint8_t>(top >> (24 - 8 * i));
      segments.push_back(std::move(region));
      segments.push_back(EndOfStripe(top + kStripe - 1));
    }
    segments.push_back({SegmentType::kEndOfPage});
    return segments;
  };
  for (const bool dictionary_first : {true, false}) {
    SCOPED_TRACE(dictionary_first ? "dictionary first" : "page information first");
    EXPECT_EQ(DecodeFile(SequentialFile(page(dictionary_first))), expected);
    EXPECT_EQ(DecodeFile(RandomAccessFile(page(dictionary_first))), expected);
  }
}

TEST(Jbig2Dense, DecodesPagesFarDenserThanRealOnesWhereverTheirDictionariesLie) {
  {
    // 600 dpi, 20,000 distinct symbols of a page's glyph sizes, each drawn once.
    Dense page{"600 dpi, 20,000 symbols", 5100, 6600};
    page.symbols = Glyphs(20000, 20, 40, 26, 50, 1);
    page.dictionaries = {SymbolDictionary(page.symbols)};
    page.instances = Grid(0, 20000, page.width, 36, 46);
    ExpectEveryOrder(page);
  }
  {
    // A shared dictionary of 200,000 symbols in four segments, of which a page at 300 dpi draws
    // some of each.
    Dense page{"a shared dictionary of 200,000 symbols", 2550, 3300};
    for (uint32_t part = 0; part < 4; ++part) {
      const auto glyphs = Glyphs(50000, 5, 12, 7, 14, 10 + part);
      page.dictionaries.push_back(SymbolDictionary(glyphs));
      page.symbols.insert(page.symbols.end(), glyphs.begin(), glyphs.end());
      const auto drawn = Grid(part * 50000, 4000, page.width, 14, 16);
      for (Instance instance : drawn) {
        instance.y += static_cast<int>(part) * 800;
        page.instances.push_back(instance);
      }
    }
    ExpectEveryOrder(page);
  }
  {
    // 500 figures of 400 x 200, a few of them drawn on a page at 300 dpi.
    Dense page{"500 figures", 2550, 3300};
    for (uint32_t i = 0; i < 500; ++i) page.symbols.push_back(Picture::Random(400, 200, i));
    page.dictionaries = {SymbolDictionary(page.symbols)};
    page.instances = Grid(0, 60, page.width, 420, 220);
    ExpectEveryOrder(page);
  }
}

// Data that ends in a long run of more probable symbols leaves the decoder at the top of its
// interval, where the 1-bits behind the data decode the rest: here the white rows below a page's
// only line, or the black half below it, refined. Decoding the black half there takes more work
// than the stream's bytes alone would allow; the page pays for it.
TEST(Jbig2Dense, DecodesTheRestOfAPageFromTheOnesBehindItsData) {
  constexpr int kWidth = 2048, kHeight = 8192;
  const auto refine = [](const Picture& page) {
    return Picture(page).Draw(Picture::Random(kWidth, 8, 6), 0, 44, kXor);
  };
  const Picture white = Picture(kWidth, kHeight).Draw(Picture::Random(kWidth, 24, 5), 0, 40);
  const Picture black = Picture(white).Draw(Picture(kWidth, kHeight / 2, true), 0, kHeight / 2);
  const Place replace = {0, 0, kReplace};
  const std::tuple<const char*, Segments, Picture> cases[] = {
      {"white, typical prediction, the page refined",
       {GenericRegion(white, {}, {.typical_prediction = true}),
        RefinementRegion(refine(white), white, replace)},
       refine(white)},
      {"black, the page refined",
       {GenericRegion(black), RefinementRegion(refine(black), black, replace)},
       refine(black)},
  };
  for (const auto& [name, regions, expected] : cases) {
    SCOPED_TRACE(name);
    Segments segments = {PageInformation(kWidth, kHeight)};
    segments.insert(segments.end(), regions.begin(), regions.end());
    EXPECT_EQ(DecodeFile(SequentialFile(segments)), expected);
  }
}

}  // namespace
}  // namespace jbig2_test
