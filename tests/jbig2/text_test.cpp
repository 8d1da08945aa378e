// Symbol dictionaries and the text regions that use them.

#include <gmock/gmock.h>

#include "tests/jbig2/decoding.h"

namespace jbig2_test {
namespace {

using jbig2::Corner;
using enum jbig2::StandardTable;
using testing::EndsWith;

// Tests that loop over these expect the same page, or a failure at the same fault, from either
// coding.
constexpr Coding kCodings[] = {Coding::kArith, Coding::kHuffman};

// Text regions name these by index, 0 to 3. The heights never fall, so 0, 1 and 2 share one height
// class, with an empty symbol in its middle, and 3 opens a second. Symbol 2 is wider than a 32-bit
// word.
const std::vector<Picture> kSymbols = {Picture::Random(6, 5, 1), Picture(0, 5),
                                       Picture::Random(35, 5, 2), Picture::Random(7, 8, 3)};
const Segment kPage = PageInformation(70, 70);

TEST(Jbig2Text, PlacesInstancesByEveryCornerAndDirection) {
  // Each is a symbol ID, the left and top edge, and optionally the picture that a refinement turns
  // the symbol into, here a 6 x 5 symbol into a 3 x 8 one. Symbol 2 at x = 45 is 35 wide, so it
  // runs past the right edge of the page.
  const std::vector<Instance> instances = {
      {0, 1, 1}, {1, 9, 9}, {3, 10, 10}, {0, 20, 22, Picture::Random(3, 8, 4)}, {2, 45, 40}};
  for (const Coding coding : kCodings) {
    for (int form = 0; form < 8; ++form) {
      SCOPED_TRACE(form);
      // Form 6, for instance, takes corner 2, the second direction and a last option of 2; over
      // the eight forms that last one runs from -4 to 3. The expected page depends on none of
      // this.
      const TextOptions options{coding, static_cast<Corner>(form % 4), form >= 4, 3, form - 4};
      ExpectPage({kPage, SymbolDictionary(kSymbols, {coding}),
                  TextRegion(70, 70, kSymbols, instances, {1}, options)},
                 Render(70, 70, kSymbols, instances));
    }
  }
}

// The first height class is one bitmap of 6 + 0 + 35 = 41 columns, so symbol 2 has to be cut from
// column 6, which is not a byte boundary.
TEST(Jbig2Text, CutsSymbolsFromMmrCodedHeightClasses) {
  const std::vector<Instance> instances = {{0, 1, 1}, {1, 8, 1}, {2, 9, 1}, {3, 4, 20}};
  ExpectPage({kPage, SymbolDictionary(kSymbols, {.coding = Coding::kHuffman, .compress = Group4}),
              TextRegion(70, 70, kSymbols, instances, {1})},
             Render(70, 70, kSymbols, instances));
}

TEST(Jbig2Text, BuildsSymbolsByRefinementAndAggregation) {
  // IDs 0 to 3 are the input symbols and 4 onwards the ones being built. The first symbol is an
  // aggregate of three parts; the rest each refine a single symbol: the third refines ID 4, the
  // aggregate just built, and the fourth starts from the empty symbol 1.
  const std::vector<Instance> parts = {{0, 0, 0}, {3, 8, 0, Picture::Random(9, 9, 5)}, {0, 3, 4}};
  // With the four input symbols, the IDs are wider than those decoded so far would need.
  const std::vector<Aggregate> built = {{Render(20, 9, kSymbols, parts), parts},
                                        {Picture(0, 9), {{0, 0, 0}}},
                                        {Picture::Random(21, 9, 6), {{4, 1, 0}}},
                                        {Picture::Random(4, 9, 7), {{1, 0, 0}}}};
  const std::vector<Picture> symbols = {built[0].picture, built[1].picture, built[2].picture,
                                        built[3].picture};
  // The region refers to segment 3, which is empty, and then to 2, which exports only what it
  // built, so IDs 0 to 3 here are the built symbols.
  const std::vector<Instance> instances = {{0, 0, 0}, {1, 22, 0}, {2, 25, 0}, {3, 50, 0}};
  for (const Coding coding : kCodings) {
    ExpectPage(
        {kPage, SymbolDictionary(kSymbols), AggregateDictionary(built, {coding, {1}, kSymbols}),
         SymbolDictionary({}, {coding}), TextRegion(70, 70, symbols, instances, {3, 2})},
        Render(70, 70, symbols, instances));
  }
}

// Dictionaries whose few bytes declare, or run on into, symbols of gigabytes that no page shows.
TEST(Jbig2Text, SpendsOnSymbolsWhatTheirDataAndPageJustify) {
  const auto dictionary = [](uint16_t flags, uint32_t new_symbols, const Bytes& coded,
                             std::vector<uint32_t> referred = {}) {
    FieldWriter data = FieldWriter().U16(flags);
    // Bit 0 of the flags selects Huffman coding, which has no adaptive template pixel; the
    // arithmetic form needs its position, here the byte pair for (3, -1).
    if (!(flags & 1)) data.U8(3).U8(0xFF);
    return Segment{SegmentType::kSymbolDictionary, data.U32(65535).U32(new_symbols).Append(coded),
                   std::move(referred)};
  };
  const auto arith = [](std::vector<std::pair<const char*, Number>> values) {
    ArithWriter writer;
    for (const auto& [family, number] : values) writer.Integer(family, number);
    return writer.Flush();
  };
  // One height class of one symbol, 60000 x 30000, whose MMR data is not there.
  const Bytes mmr_class = FieldWriter()
                              .Huffman(kB4, 30000)
                              .Huffman(kB2, 60000)
                              .Huffman(kB2, {})
                              .Huffman(kB1, 100)
                              .Append(Bytes(100, 0));
  // A symbol of 1000 x 1000 pixels, white, and then dictionaries that each export the symbols of
  // all before, so that their copies double.
  const auto copies = [&](int side) {
    Segments segments = {kPage, SymbolDictionary({Picture(side, side)},
                                                 {.coding = Coding::kHuffman, .compress = Group4})};
    std::vector<int32_t> counts = {0, 1};  // of the symbols of each segment
    for (uint32_t number = 2; number < 13; ++number) {
      std::vector<uint32_t> referred;
      int32_t count = 0;
      // Up to four preceding segments, starting no lower than 1: segment 3 refers to 1 and 2,
      // segment 6 to 2 through 5. Raising the number to 5 first keeps the unsigned subtraction
      // from wrapping. The counts go 1, 1, 2, 4, 8, 15 and reach 773 in segment 12.
      for (uint32_t before = std::max(number, 5u) - 4; before < number; ++before) {
        referred.push_back(before);
        count += counts[before];
      }
      counts.push_back(count);
      // Export runs alternate, starting with symbols left out: none are skipped, then all `count`
      // inherited ones are exported.
      const Bytes runs = FieldWriter().Huffman(kB1, 0).Huffman(kB1, count);
      segments.push_back(dictionary(1, 0, runs, referred));
    }
    return SequentialFile(segments);
  };
  // With one-pixel symbols the same chain decodes, so its structure is valid and only the symbol
  // size differs in the case below.
  ASSERT_EQ(Outcome(copies(1)), "0");

  const std::pair<const char*, Bytes> cases[] = {
      {"arithmetic data that ends after the first symbol's size",
       SequentialFile(
           {kPage, dictionary(1 << 10, 65535, arith({{"IADH", 3000}, {"IADW", 3000}}))})},
      {"a collective bitmap of 225 MB", SequentialFile({kPage, dictionary(1, 65535, mmr_class)})},
      {"copies of copies of 1000 x 1000 pixels", copies(1000)},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    // The page is small; what a dictionary may take grows with its bytes.
    const uint64_t bound = (uint64_t{4} << 20) + 1024 * file.size();
    // A file of 200 bytes would be allowed 4,194,304 + 204,800 = 4,399,104 bytes, far below the
    // 225 MB bitmap.
    EXPECT_LE(BytesRequested(file, 2 * bound), bound);
  }
}

TEST(Jbig2Text, NamesWhatIsWrongWithDamagedData) {
  const auto dictionary = [](uint32_t new_symbols,
                             std::vector<std::pair<const char*, Number>> values) {
    ArithWriter arith;
    for (const auto& [family, number] : values) arith.Integer(family, number);
    FieldWriter header = FieldWriter().U16(1 << 10).U16(0x03FF).U32(1).U32(new_symbols);
    return Outcome(
        SequentialFile({{SegmentType::kSymbolDictionary, header.Append(arith.Flush())}}));
  };
  EXPECT_THAT(dictionary(0x10000, {}),
              "-6 symbol dictionary segment : too many export/new symbols.");
  EXPECT_THAT(dictionary(1, {{"IADH", -1}}), EndsWith("(arith): invalid HCHEIGHT value."));
  // Widths add up within a class, so the second step would take INT32_MAX past its range. The
  // height of 0 keeps the first symbol free of pixels.
  EXPECT_THAT(dictionary(2, {{"IADH", 0}, {"IADW", INT32_MAX}, {"IADW", 1}}),
              EndsWith("(arith): invalid SYMWIDTH value."));
  // The empty value, which would close the height class, is missing, so a second width arrives
  // when only one symbol was declared.
  EXPECT_THAT(dictionary(1, {{"IADH", 0}, {"IADW", 1}, {"IADW", 1}}),
              EndsWith("(arith): NSYMSDECODED >= SDNUMNEWSYMS."));
  EXPECT_THAT(dictionary(1, {{"IADH", 0}, {"IADW", 1}, {"IADW", {}}, {"IAEX", -1}}),
              EndsWith("Invalid EXRUNLENGTH value."));
  std::vector<std::pair<const char*, Number>> idle = {{"IADH", 0}, {"IADW", 1}, {"IADW", {}}};
  // Runs of length zero never move on through the export flags, so the decoder has to give up by
  // counting them.
  idle.resize(idle.size() + 32769, {"IAEX", 0});
  EXPECT_EQ(dictionary(1, idle), "-3 Enter an infinite loop.");

  // One Huffman-coded height class, whose collective bitmap has `bitmap_size` and then `bytes`.
  const auto huffman_dictionary = [](uint32_t height, const std::vector<uint32_t>& width_steps,
                                     uint32_t bitmap_size, size_t bytes) {
    // A `bitmap_size` of 0 means that the bitmap is stored uncompressed; any other value is the
    // length of its MMR data.
    FieldWriter data = FieldWriter().U16(1).U32(width_steps.size()).U32(width_steps.size());
    data.Huffman(kB4, height);
    for (const uint32_t step : width_steps) data.Huffman(kB2, step);
    data.Huffman(kB2, {}).Huffman(kB1, bitmap_size).Append(Bytes(bytes, 0x55));
    return Outcome(SequentialFile({{SegmentType::kSymbolDictionary, data}}));
  };
  // The widths are 4 and 6, so a row of 10 columns takes 2 bytes and three rows take 6, one more
  // than is there.
  EXPECT_EQ(huffman_dictionary(3, {4, 2}, 0, 5),
            "-3 symbol dictionary decoding procedure (huffman): too short.");
  std::vector<uint32_t> nine_wide(9, 0);
  // Later steps of 0 repeat the width: nine symbols of 65535 make 589,815 columns, or 73,727 bytes
  // a row.
  nine_wide[0] = 65535;
  EXPECT_EQ(huffman_dictionary(65535, nine_wide, 0, 100),
            "-3 symbol dictionary decoding procedure (huffman): too short.")
      << "rows of more than 2^32 bytes";
  EXPECT_EQ(huffman_dictionary(65535, nine_wide, 3, 100),
            "-3 Generic region decoding procedure: Create Image Failed with width = 589815, "
            "height = 65535\n");

  // Symbol 4 is the one being decoded.
  const std::vector<Aggregate> aggregate_ahead = {
      {Picture::Random(10, 5, 8), {{0, 0, 0}, {4, 3, 0}}}};
  // A single instance is decoded as a plain refinement, not as a text region, so the ID is checked
  // in another place and gives another message.
  const std::vector<Aggregate> refinement_ahead = {{Picture::Random(6, 5, 9), {{4, 0, 0}}}};
  for (const Coding coding : kCodings) {
    const auto outcome = [&](const std::vector<Aggregate>& built) {
      return Outcome(SequentialFile(
          {SymbolDictionary(kSymbols), AggregateDictionary(built, {coding, {0}, kSymbols})}));
    };
    const bool arith = coding == Coding::kArith;
    EXPECT_EQ(
        outcome(aggregate_ahead),
        arith ? "-3 text region decoding procedure (arith): symbol id out of range.(4/4)" : "-3");
    EXPECT_EQ(outcome(refinement_ahead),
              arith ? "-3 symbol dictionary decoding procedure (arith): refinement references "
                      "unknown symbol 4"
                    : "-3");
  }

  // Two bits hold the IDs of three symbols as well as of four, so the region written for four
  // still reads as ID 3 here.
  const Segment three = SymbolDictionary({kSymbols[0], kSymbols[1], kSymbols[2]});
  EXPECT_THAT(Outcome(SequentialFile({kPage, three, TextRegion(9, 9, kSymbols, {{3, 0, 0}}, {1})})),
              EndsWith("symbol id out of range.(3/3)"));

  const Segment four = SymbolDictionary(kSymbols);
  Segment text = TextRegion(9, 9, kSymbols, {{0, 0, 0}}, {1}, {Coding::kHuffman});
  text.data.resize(text.data.size() - 2);
  EXPECT_EQ(Outcome(SequentialFile({kPage, four, text})),
            "-3 text region decoding procedure (huffman): too short.");
  // The low two bits of this byte select the table for the first S of a strip; 3 asks for a
  // user-supplied one, and no table segment is referred to. Flipping bit 0 below leaves 2, a
  // reserved value. The data is still cut short, so the selection is checked first.
  text.data[20] |= 3;
  EXPECT_EQ(Outcome(SequentialFile({kPage, four, text})),
            "-3 text region segment : SBHUFFFS can't find user supplied table");
  text.data[20] ^= 1;
  EXPECT_THAT(Outcome(SequentialFile({kPage, four, text})), EndsWith("is not permitted"));
}

TEST(Jbig2Text, RefusesInstancesWithoutEndInAFewBytes) {
  const std::vector<Picture> dot = {Picture(1, 1, true)};
  const auto outcome = [&](size_t count) {
    const std::vector<Instance> instances(count, {0, 0, 0});
    return Outcome(
        SequentialFile({kPage, SymbolDictionary(dot), TextRegion(2, 2, dot, instances, {1})}));
  };
  // Each is paid for as 256 pixels, of which the free part of the budget holds 16,384.
  EXPECT_EQ(outcome(4000), "0");
  // 4,000 instances cost 1,024,000 pixels and 20,000 cost 5,120,000, on either side of 16,384 x
  // 256 = 4,194,304.
  EXPECT_EQ(outcome(20000), "-3");
}

}  // namespace
}  // namespace jbig2_test
