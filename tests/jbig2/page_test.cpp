// Generic, refinement and halftone regions on their way to the page.

#include "tests/jbig2/decoding.h"
#include "tests/support/jbig2/pbm.h"

namespace jbig2_test {
namespace {

constexpr uint32_t kUnknown = 0xFFFFFFFF;
constexpr uint16_t kStripesOf8 = 0x8008;

const Picture kScan = Picture::Random(75, 20, 1);
using namespace std::string_literals;

const Picture kPatch = Picture::Random(30, 9, 2);

TEST(Jbig2Page, DrawsRegionsWithTheirOperatorsOverEitherDefaultPixel) {
  for (const JBig2_ComposeOp op : {kOr, kAnd, kXor, kXnor, kReplace}) {
    for (const bool black : {false, true}) {
      Picture expected(75, 20, black);
      expected.Draw(kScan, 0, 0, op).Draw(kPatch, 50, -2, op).Draw(kScan, 0, 0, kXor);
      ExpectPage({PageInformation(75, 20, black),
                  GenericRegion(kScan, {0, 0, op}),
                  MmrRegion(kPatch, {50, -2, op}, Group4(kPatch)),
                  {SegmentType{63}, {1, 2, 3}},
                  GenericRegion(kScan, {0, 0, kXor}, {.number = 2})},
                 expected);
    }
  }
}

TEST(Jbig2Page, EndsWithTheFirstPage) {
  ExpectPage({PageInformation(75, 20),
              MmrRegion(kScan, {}, Group4(kScan)),
              {SegmentType::kEndOfPage},
              PageInformation(75, 20, true)},
             kScan);
}

// Each page information makes its page anew, and a page that another replaces is never shown:
// pages beyond the stream's free pixels are made once at most.
TEST(Jbig2Page, PaysForPagesThatALaterPageInformationReplaces) {
  constexpr uint64_t kLimit = uint64_t{1} << 32;
  Segments segments(8, PageInformation(4096, 2048, true));
  const uint64_t one_page = BytesRequested(SequentialFile({segments[0]}), kLimit);
  segments.push_back(PageInformation(16, 16, true));
  EXPECT_LE(BytesRequested(SequentialFile(segments), kLimit), one_page + 4096);
}

// A dictionary before the page information is paid for from that page's area, but only from a page
// that the decoder would reach: not one behind the end of the page or of the file, nor one behind
// a region, which fails without a page. White symbols cost little data and much work.
TEST(Jbig2Page, SpendsAheadOnlyOnAPageThatDecodingReaches) {
  constexpr uint64_t kLimit = uint64_t{1} << 32;
  const Segment dictionary = SymbolDictionary(std::vector(40, Picture(1000, 1000)));
  const Segment page = PageInformation(2000, 2000);
  const Segment stop_cases[] = {
      {SegmentType::kEndOfPage}, {SegmentType::kEndOfFile}, GenericRegion(kPatch)};
  const uint64_t without_page = BytesRequested(SequentialFile({dictionary}), kLimit);
  EXPECT_LT(without_page, uint64_t{2} << 20);
  for (const Segment& stop : stop_cases) {
    SCOPED_TRACE(static_cast<int>(stop.type));
    EXPECT_LE(BytesRequested(SequentialFile({dictionary, stop, page}), kLimit),
              without_page + 4096);
    // There the end of the file closes the headers.
    if (stop.type != SegmentType::kEndOfFile) {
      EXPECT_LE(BytesRequested(RandomAccessFile({dictionary, stop, page}), kLimit),
                without_page + 4096);
    }
  }
  // A page that comes next pays for them all, and so does a page of unknown height down to the end
  // of its last stripe, but not down to one that a region follows.
  EXPECT_GT(BytesRequested(SequentialFile({dictionary, page}), kLimit), without_page + (4 << 20));
  const Segment striped = PageInformation(2000, 0xFFFFFFFF, false, 0x8008);
  EXPECT_GT(BytesRequested(SequentialFile({dictionary, striped, EndOfStripe(1999)}), kLimit),
            without_page + (4 << 20));
  EXPECT_LE(
      BytesRequested(
          SequentialFile({dictionary, striped, EndOfStripe(1999), GenericRegion(kPatch)}), kLimit),
      without_page + (1 << 18));
}

TEST(Jbig2Page, ResumesARegionThatPausesAtTheEndOfTheData) {
  const Picture picture = kScan.Crop(0, 0, 75, 60);
  Segment region = GenericRegion(picture, {1, 0, kReplace});
  region.data.resize(region.data.size() - 2);
  // Without its end marker the decoder runs off the data, and the pauses hold.
  const Segments segments = {PageInformation(76, 60, true), region};
  ExpectPage(segments, Picture(76, 60, true).Draw(picture, 1, 0, kReplace));
}

TEST(Jbig2Page, DrawsARegionBandByBandAsWholeUpToTheOffsetLimit) {
  // Bands below the region's corner lie past the limit; the region is taken or refused as a whole.
  constexpr int32_t kLimit = 1 << 20;
  const Picture patch = kPatch.Crop(0, 0, 16, 8);
  for (const int32_t y : {kLimit - 7, kLimit}) {
    SCOPED_TRACE(y);
    ExpectPage({PageInformation(16, kLimit + 4), GenericRegion(patch, {0, y})},
               Picture(16, kLimit + 4).Draw(patch, 0, y));
  }
  EXPECT_EQ(
      Outcome(SequentialFile({PageInformation(16, 8), GenericRegion(patch, {0, kLimit + 1})})),
      "-3");
}

TEST(Jbig2Page, TakesTheRowCountFromBehindARegionOfUnknownLength) {
  for (const bool mmr : {false, true}) {
    Segment region = mmr ? MmrRegion(kPatch, {}, Group4(kPatch)) : GenericRegion(kPatch);
    const Bytes coded = region.data;
    region.declared_length = kUnknown;
    EXPECT_EQ(Outcome(SequentialFile({PageInformation(75, 20), region})),
              "-2 generic region segment : data header too short.");

    // The fewer rows of the count and the header are decoded.
    for (const auto& [count, height] : {std::pair{4u, kUnknown}, {9u, kUnknown}, {100u, 9u}}) {
      region.data = FieldWriter().Append(coded).Bits(0, mmr ? 16 : 0).U32(count);
      StoreBE<uint32_t>(&region.data[4], height);
      ExpectPage({PageInformation(75, 20), region, GenericRegion(kPatch, {40, 10})},
                 Picture(75, 20)
                     .Draw(kPatch.Crop(0, 0, kPatch.width(), std::min(count, 9u)), 0, 0)
                     .Draw(kPatch, 40, 10));
    }
  }
}

TEST(Jbig2Page, GivesAStripedPageItsHeight) {
  const Segment upper = GenericRegion(kPatch, {0, 0, kReplace});
  const Segment lower = GenericRegion(kPatch, {0, 12, kReplace});
  const auto page = [](int height) {
    return Picture(30, height, true).Draw(kPatch, 0, 0, kReplace).Draw(kPatch, 0, 12, kReplace);
  };
  const Segment unknown = PageInformation(30, kUnknown, true, kStripesOf8);
  ExpectPage({unknown, upper, EndOfStripe(11), lower, EndOfStripe(29)}, page(30));
  ExpectPage({unknown, upper, EndOfStripe(11), lower, EndOfStripe(14)}, page(15));
  ExpectPage({unknown, upper, EndOfStripe(11), lower}, page(21));
  ExpectPage({PageInformation(30, 16, true, kStripesOf8), upper, lower, EndOfStripe(29)}, page(16));
  EXPECT_EQ(Outcome(SequentialFile({unknown, upper, EndOfStripe(0x7FFFFFFF)})), "-3");
}

// The stripe size is the least height of a page that ends without an end of stripe; one that
// ends with one takes the rows it keeps, and no more.
TEST(Jbig2Page, MakesTheRowsOfAStripedPageAsItsRegionsAndItsEndAskForThem) {
  const Segments segments = {PageInformation(4096, kUnknown, true, 0xFFFF),
                             GenericRegion(kPatch, {0, 0, kReplace}), EndOfStripe(2)};
  ExpectPage(segments, Picture(4096, 3, true).Draw(kPatch, 0, 0, kReplace));
  EXPECT_LE(BytesRequested(SequentialFile(segments), uint64_t{1} << 32), uint64_t{1} << 18);
}

TEST(Jbig2Page, RefinesAnIntermediateRegionOrThePartOfThePageBeneath) {
  Segment rough = GenericRegion(kPatch);
  rough.type = SegmentType::kIntermediateGeneric;
  const Picture fine = Picture(kPatch).Draw(Picture(5, 2, true), 9, 4, kXor);
  ExpectPage({PageInformation(75, 20), rough, RefinementRegion(fine, kPatch, {4, 5}, {1})},
             Picture(75, 20).Draw(fine, 4, 5));
  ExpectPage({PageInformation(75, 20), GenericRegion(kScan),
              RefinementRegion(fine, kScan.Crop(50, 7, 30, 9), {50, 7, kReplace})},
             Picture(kScan).Draw(fine, 50, 7, kReplace));

  // A page of unknown height grows, with its black default pixel, before its part is cut.
  const Picture grown = Picture(30, 14, true).Draw(kPatch, 0, 0, kReplace);
  const Picture refined = grown.Crop(0, 5, 30, 9).Draw(Picture(5, 2, true), 9, 4, kXor);
  ExpectPage(
      {PageInformation(30, kUnknown, true, kStripesOf8), GenericRegion(kPatch, {0, 0, kReplace}),
       RefinementRegion(refined, grown.Crop(0, 5, 30, 9), {0, 5, kReplace})},
      Picture(grown).Draw(refined, 0, 5, kReplace));
}

// Three patterns, wider than an AT pixel's byte reaches, on a slanted grid that leaves the region.
class HalftoneExample {
 public:
  static constexpr int kWidth = 300, kHeight = 12;

  HalftoneExample(bool mmr, bool use_skip) : mmr_(mmr), use_skip_(use_skip) {
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const int x = (kGridX + row * kRY + column * kRX) >> 8;
        const int y = (kGridY + row * kRX - column * kRY) >> 8;
        const bool outside = x + kPatternWidth <= 0 || x >= kWidth || y + 3 <= 0 || y >= kHeight;
        skip_.Set(column, row, outside);
        const int gray = outside ? 0 : (row + 3 * column) % 4;
        planes_[0].Set(column, row, gray >> 1);
        planes_[1].Set(column, row, (gray >> 1 ^ gray) & 1);
        expected.Draw(patterns_.Crop(std::min(gray, 2) * kPatternWidth, 0, kPatternWidth, 3), x, y,
                      kXor);
      }
    }
  }

  Segment Dictionary() const {
    ArithWriter arith;
    arith.Generic(patterns_, {.number = 1, .at = {{{-kPatternWidth, 0}}}});
    FieldWriter out = FieldWriter().U8(mmr_ | 1 << 1).U8(kPatternWidth).U8(3).U32(2);
    return {SegmentType::kPatternDictionary, out.Append(mmr_ ? Group4(patterns_) : arith.Flush())};
  }

  Segment Region() const {
    FieldWriter out = RegionField(kWidth, kHeight);
    out.U8(mmr_ | 3 << 1 | use_skip_ << 3 | static_cast<int>(kXor) << 4 | 1 << 7);
    out.U32(kColumns).U32(kRows).U32(kGridX).U32(kGridY).U16(kRX).U16(kRY);
    ArithWriter arith;
    for (const Picture& plane : planes_) {
      if (mmr_) out.Append(Group4(plane));
      arith.Generic(plane, {.number = 3, .skip = use_skip_ ? &skip_ : nullptr});
    }
    return {SegmentType::kImmediateHalftone, mmr_ ? out : out.Append(arith.Flush()), {1}};
  }

  Picture expected{kWidth, kHeight, true};

 private:
  static constexpr int kPatternWidth = 130, kColumns = 9, kRows = 7;
  static constexpr int kGridX = -900, kGridY = -300, kRX = 900, kRY = 300;

  bool mmr_, use_skip_;
  Picture patterns_ = Picture::Random(3 * kPatternWidth, 3, 6);
  Picture skip_{kColumns, kRows};
  Picture planes_[2] = {skip_, skip_};
};

TEST(Jbig2Page, DrawsHalftones) {
  for (const auto& example : {HalftoneExample(false, false), HalftoneExample(false, true),
                              HalftoneExample(true, false)}) {
    ExpectPage(
        {PageInformation(example.kWidth, example.kHeight), example.Dictionary(), example.Region()},
        example.expected);
  }
}

TEST(Jbig2Page, RefusesHalftonesThatDrawWithoutEndInAFewBytes) {
  // Every cell of an n x n grid draws a pattern over the whole region, 390 pixels, which the free
  // part of the budget pays for about 10,000 times.
  const auto outcome = [](uint32_t n) {
    FieldWriter region = RegionField(130, 3);
    region.U8(3 << 1).U32(n).U32(n).U32(0).U32(0).U16(0).U16(0);
    return Outcome(SequentialFile({PageInformation(130, 3),
                                   HalftoneExample(false, false).Dictionary(),
                                   {SegmentType::kImmediateHalftone, region, {1}}}));
  };
  EXPECT_EQ(outcome(50), "0");
  EXPECT_EQ(outcome(200), "-3");
}

TEST(Jbig2Page, DrawsThePartsOfRegionsThatReachThePage) {
  const Picture tall = Picture::Random(90, 50, 3);
  ExpectPage(
      {PageInformation(75, 20), GenericRegion(tall, {-5, -10}), GenericRegion(tall, {-200, 0}),
       MmrRegion(tall, {40, 12, kXor}, Group4(tall)), GenericRegion(kPatch, {10, 2, kXor})},
      Picture(75, 20).Draw(tall, -5, -10).Draw(tall, 40, 12, kXor).Draw(kPatch, 10, 2, kXor));
}

// Regions of a few bytes that declare gigabytes, of which a page of 16 x 16 shows little or none.
TEST(Jbig2Page, SpendsOnRegionsWhatTheirDataAndPageJustify) {
  const auto generic = [](SegmentType type, uint32_t width, uint32_t height, const Place& place) {
    return Segment{
        type,
        RegionField(width, height, place).U8(0).Append(Bytes(8)).Append(ArithWriter().Flush())};
  };
  constexpr uint32_t kHuge = 40000;
  FieldWriter text = RegionField(kHuge, kHuge).U16(0).U32(0);
  FieldWriter refinement = RegionField(kHuge, kHuge).U8(1);
  FieldWriter halftone = RegionField(kHuge, kHuge).U8(0).U32(1).U32(1).U32(0).U32(0).U16(0).U16(0);
  const Segment page = PageInformation(16, 16);
  const std::pair<const char*, Segments> cases[] = {
      {"generic", {page, generic(SegmentType::kImmediateGeneric, kHuge, kHuge, {})}},
      {"generic, above the page",
       {page, generic(SegmentType::kImmediateGeneric, 1000, 1 << 20, {0, -(1 << 20) + 8})}},
      {"generic, wholly off the page",
       {page, generic(SegmentType::kImmediateGeneric, 400000, 5000, {-500000, 0})}},
      {"intermediate generic",
       {page, generic(SegmentType::kIntermediateGeneric, kHuge, kHuge, {})}},
      {"text", {page, {SegmentType::kImmediateText, text.Append(ArithWriter().Flush())}}},
      {"refinement of the page",
       {page, {SegmentType::kImmediateRefinement, refinement.Append(ArithWriter().Flush())}}},
      {"halftone",
       {page,
        HalftoneExample(false, false).Dictionary(),
        {SegmentType::kImmediateHalftone, halftone.Append(ArithWriter().Flush()), {1}}}},
  };
  for (const auto& [name, segments] : cases) {
    SCOPED_TRACE(name);
    const Bytes file = SequentialFile(segments);
    const uint64_t bound = (uint64_t{4} << 20) + 64 * file.size();
    EXPECT_LE(BytesRequested(file, 2 * bound), bound);
  }
}

// Arithmetic data past its end decodes for nothing, so a few bytes of each region could draw the
// page again and again. Every region here allocates as much, so the bytes requested count the
// regions decoded: some pages' worth, and the data's share, fewer where a pixel costs more work.
TEST(Jbig2Page, DrawsThePageOverOnlyAsOftenAsItsAreaAndDataJustify) {
  constexpr uint32_t kSide = 512;
  constexpr int64_t kArea = int64_t{kSide} * kSide;
  const Bytes flush = ArithWriter().Flush();
  const Picture symbol = Picture::Random(8, 8, 4);
  struct Case {
    const char* name;
    Segments before;
    Segment region;
    int64_t pixel_work = 1;
  };
  const Case cases[] = {
      {"generic",
       {},
       {SegmentType::kImmediateGeneric,
        RegionField(kSide, kSide).U8(0).Append(Bytes(8)).Append(flush)}},
      {"generic, AT pixels moved",
       {},
       {SegmentType::kImmediateGeneric,
        RegionField(kSide, kSide).U8(0).Append(Bytes(8, 1)).Append(flush)},
       3},
      {"refinement of the page",
       {},
       {SegmentType::kImmediateRefinement, RegionField(kSide, kSide).U8(1).Append(flush)}},
      {"text", {SymbolDictionary({symbol})}, TextRegion(kSide, kSide, {symbol}, {{0, 9, 9}}, {1})},
      {"halftone",
       {HalftoneExample(false, false).Dictionary()},
       {SegmentType::kImmediateHalftone,
        RegionField(kSide, kSide).U8(0).U32(1).U32(1).U32(0).U32(0).U16(0).U16(0).Append(flush),
        {1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = [&](int copies) {
      Segments segments = {PageInformation(kSide, kSide)};
      segments.insert(segments.end(), c.before.begin(), c.before.end());
      segments.insert(segments.end(), copies, c.region);
      return SequentialFile(segments);
    };
    constexpr uint64_t kLimit = uint64_t{1} << 32;
    // The first region may be decoded into the page itself.
    const uint64_t base = BytesRequested(file(1), kLimit);
    const uint64_t per_region = BytesRequested(file(2), kLimit) - base;
    const Bytes many = file(400);
    // The allowance: 2^22 units, 16 page areas and 32 units a byte of the stream.
    const int64_t allowed =
        ((int64_t{1} << 22) + 16 * kArea + 32 * int64_t(many.size())) / (c.pixel_work * kArea);
    EXPECT_LE(BytesRequested(many, kLimit), base + per_region * uint64_t(allowed + 1));
  }
}

// Noise in place of a region's data, or no data at all. A decoder that has read far past its data
// away from the top of the interval stops at once, and one at the top stops once the regions of
// the stream have drawn about a page from the 1-bits there. The region fails, and with it the
// page, where before each such region spent the allowance of 16 page areas and more.
TEST(Jbig2Page, StopsRegionsWhoseDataHasLongRunOut) {
  constexpr uint32_t kSide = 2048;
  const Bytes noise = {0x3A, 0xC5, 0x17, 0x9E, 0x62, 0xD8, 0x0B, 0x74,
                       0xE1, 0x4F, 0x93, 0x2C, 0xB6, 0x58, 0x05, 0xCA};
  const Bytes none = ArithWriter().Flush();
  const Bytes nominal_at = {3, 0xFF, 0xFD, 0xFF, 2, 0xFE, 0xFE, 0xFE};
  const auto generic = [&](uint8_t flags, const Bytes& at, const Bytes& data) {
    return Segment{SegmentType::kImmediateGeneric,
                   RegionField(kSide, kSide).U8(flags).Append(at).Append(data)};
  };
  const auto refinement = [&](const Bytes& data) {
    return Segment{SegmentType::kImmediateRefinement, RegionField(kSide, kSide).U8(1).Append(data)};
  };
  const Picture symbol = Picture::Random(8, 8, 4);
  struct Case {
    const char* name;
    Segments before;
    Segment region;
  };
  const Case cases[] = {
      {"generic", {}, generic(0, nominal_at, noise)},
      {"generic, AT pixels moved", {}, generic(0, Bytes(8, 1), noise)},
      {"generic, typical prediction", {}, generic(1 << 3, nominal_at, noise)},
      {"refinement of the page", {}, refinement(noise)},
      {"text",
       {SymbolDictionary({symbol})},
       {SegmentType::kImmediateText,
        RegionField(kSide, kSide).U16(0).U32(UINT32_MAX).Append(noise),
        {1}}},
      {"symbol dictionary",
       {{SegmentType::kSymbolDictionary,
         FieldWriter().U16(0).Append(nominal_at).U32(1).U32(65535).Append(noise)}},
       generic(0, nominal_at, none)},
      {"halftone",
       {HalftoneExample(false, false).Dictionary()},
       {SegmentType::kImmediateHalftone,
        RegionField(kSide, kSide)
            .U8(0)
            .U32(1024)
            .U32(1024)
            .U32(0)
            .U32(0)
            .U16(512)
            .U16(0)
            .Append(noise),
        {1}}},
      {"generic, nothing but the end marker", {}, generic(0, nominal_at, none)},
      {"generic, AT pixels moved, nothing but the end marker", {}, generic(0, Bytes(8, 1), none)},
      {"refinement of the page, nothing but the end marker", {}, refinement(none)},
      {"refinement of the page, AT pixels moved, nothing but the end marker",
       {},
       {SegmentType::kImmediateRefinement,
        RegionField(kSide, kSide).U8(0).Append({0xFE, 0xFE, 2, 2}).Append(none)}},
  };
  const int64_t area = int64_t{kSide} * kSide;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Segments segments = {PageInformation(kSide, kSide)};
    segments.insert(segments.end(), c.before.begin(), c.before.end());
    segments.insert(segments.end(), 40, c.region);
    const Bytes file = SequentialFile(segments);
    EXPECT_NE(Outcome(file).find("the data ends long before"), std::string::npos);
    EXPECT_LE(UnitsSpent(file), 4 * area);
  }
}

// A region that the page does not show is decoded all the same, and the stream's bytes, here an
// extension segment that is passed over, pay for far fewer of its pixels in time than in memory.
TEST(Jbig2Page, DecodesUnseenPixelsOnlyAsFastAsTheDataJustifies) {
  const Segment padding{SegmentType{62}, FieldWriter().U32(0).Append(Bytes(100000))};
  const auto generic = [](SegmentType type, const Place& place) {
    return Segment{
        type, RegionField(1 << 20, 16, place).U8(0).Append(Bytes(8)).Append(ArithWriter().Flush())};
  };
  for (const SegmentType type :
       {SegmentType::kImmediateGeneric, SegmentType::kIntermediateGeneric}) {
    SCOPED_TRACE(static_cast<int>(type));
    const Bytes file = SequentialFile({PageInformation(16, 16), padding, generic(type, {})});
    // The free pixels and 32 a byte, as bits, and the contexts and the page.
    const uint64_t bound = ((uint64_t{4} << 20) + 32 * file.size()) / 8 + (1 << 18);
    EXPECT_LE(BytesRequested(file, uint64_t{1} << 32), bound);
  }
}

// A page 0 pixels wide may have as many rows as its height says, each of them empty.
TEST(Jbig2Page, CostsNothingPerRowOfAPageWithoutPixels) {
  constexpr int32_t kRows = 795000000;
  Bytes file = SequentialFile({PageInformation(0, kRows), GenericRegion(kPatch)});
  EXPECT_LE(BytesRequested(file, uint64_t{1} << 32), 1u << 20);
  CCodec_Jbig2Module module;
  const auto stream = KV_CreateMemoryStream(file.data(), file.size(), false);
  JBig2_PageBuffer page;
  ASSERT_TRUE(module.DecodeFile(stream.get(), page));
  const HeapPtr<uint8_t> pixels(page.data);
  EXPECT_EQ(page.width, 0);
  EXPECT_EQ(page.height, kRows);

  const auto pbm = [](const JBig2_PageBuffer& rows) {
    std::pair<int, std::string> written;
    WritePbm(rows, [&](std::span<const uint8_t> bytes) {
      ++written.first;
      written.second.append(bytes.begin(), bytes.end());
    });
    return written;
  };
  EXPECT_EQ(pbm(page), std::pair(1, "P4\n0 795000000\n"s));
  // Rows apart are written one by one, rows back to back at once.
  uint8_t rows[] = {1, 2, 0, 0, 3, 4, 0, 0};
  EXPECT_EQ(pbm({12, 2, 4, rows}), std::pair(3, "P4\n12 2\n\1\2\3\4"s));
  EXPECT_EQ(pbm({16, 2, 2, rows}), std::pair(2, "P4\n16 2\n\1\2\0\0"s));
}

TEST(Jbig2Page, NamesWhatIsWrongWithDamagedData) {
  const Segment page = PageInformation(8, 8);
  const auto after_page = [&](const Segment& segment) { return SequentialFile({page, segment}); };
  const auto generic = [](uint32_t width, uint32_t height, uint8_t flags, const Place& place = {}) {
    return Segment{SegmentType::kImmediateGeneric,
                   RegionField(width, height, place).U8(flags).Append(Bytes(12))};
  };
  const auto header = [](uint32_t referred_field) -> Bytes {
    return FieldWriter()
        .Append(SequentialFile({}))
        .U32(1)
        .U8(0)
        .U32(referred_field)
        .Append(Bytes(9));
  };
  const Segment halftone = HalftoneExample(false, false).Region();
  Segment refinement_of_2 = RefinementRegion(kPatch, kPatch, {}, {2});
  refinement_of_2.number = 3;
  Segment intermediate_2 = GenericRegion(kPatch);
  intermediate_2.type = SegmentType::kIntermediateGeneric;
  intermediate_2.number = 2;

  const std::pair<Bytes, const char*> cases[] = {
      {Bytes(7), "-2 file header too short."},
      {Bytes(8), "-4 not jbig2 file"},
      {header(0xE0000041), "-6 Too many referred segments."},
      {header(0x20010000),
       "-2 The referred segment number is greater than this segment number. header too short."},
      {SequentialFile({generic(8, 8, 0)}), "-3 segment syntax error."},
      {SequentialFile({{SegmentType::kPageInformation, Bytes(18)}}), "-2 segment data too short."},
      {SequentialFile({PageInformation(70000, 70000)}), "-3"},
      {after_page(generic(0x80000000, 8, 0)), "-1 generic region segment : wrong data."},
      {after_page(generic(8, 8, 0x10)), "-3"},
      {after_page(generic(8, 8, 0, {.x = 0x100001})), "-3"},
      {after_page(generic(70000, 70000, 0)),
       "-3 Generic region decoding procedure: Create Image Failed with width = 70000, height = "
       "70000\n"},
      {after_page(RefinementRegion(kPatch, kPatch, {}, {0})),
       "-3 generic refinement region segment : can't find refered to intermediate region"},
      // Segment 2 is listed before the refinement, but decoded after it.
      {RandomAccessFile({page, refinement_of_2, intermediate_2}),
       "-3 generic refinement region segment : can't find refered to segments"},
      {SequentialFile({page, page, halftone}),
       "-3 halftone region segment : refered to segment is not pattern dict"},
      {after_page({SegmentType::kPatternDictionary, FieldWriter().U8(0).U8(1).U8(1).U32(0x10000)}),
       "-6 pattern dictionary segment : too max gray max."},
      {after_page(
           {.type = SegmentType::kExtension, .data = Bytes(30), .declared_length = 0xFFFFFFF5}),
       "0"},
  };
  for (const auto& [file, outcome] : cases) EXPECT_EQ(Outcome(file), outcome);
}

}  // namespace
}  // namespace jbig2_test
