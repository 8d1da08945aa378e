/*
 * Checks the CCITT fax encoder and decoder against libtiff, hand-worked bit strings and, for
 * damaged Group 4 data, a reference decoder. Pages are bilevel images in which a 1 bit is white;
 * Encode or EncodedByLibtiff turns them into coded bytes, and Decode must bring back the same
 * pixels. The sign of k picks the coding: negative for Group 4, zero for one-dimensional rows,
 * positive for mixed ones. The FaxRows tests call the row functions directly, with a bit position
 * that the calls move on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "codec/fax/fax_module.h"
#include "codec/fax/fax_rows.h"
#include "tests/support/codec/reference_decoders.h"
#include "tests/support/codec/tiff_strip.h"
#include "tests/support/core/allocation.h"

namespace codec_test {
namespace {

// Every run length of either colour up to beyond the longest make-up code, and two longer yet.
// Blank rows in between force the two-dimensional codings into horizontal mode.
BilevelImage EveryRunLength() {
  constexpr int32_t kLongest = 2630;
  BilevelImage image(2 * kLongest + 3, 2 * kLongest + 2);
  for (int32_t run = 1; run <= kLongest; ++run) {
    uint8_t* row = &image.pixels[2 * run * image.pitch()];
    // Row 2 * run is white for run pixels and then black for as many. Whole bytes are cleared here
    // and the ragged ends below: for a run of 20, bytes 3 and 4, then pixels 20 to 27 and 32 to
    // 39. Under 8 the byte range could be reversed.
    if (run >= 8) std::fill(row + (run + 7) / 8, row + 2 * run / 8, 0);
    image.FillBlack(2 * run, run, std::min(run + 8, 2 * run));
    image.FillBlack(2 * run, std::max(run, 2 * run - 8), 2 * run);
  }
  // The black row is 5263 pixels long, which takes the 2560 make-up code twice.
  image.FillBlack(0, 0, image.width);
  return image;
}

std::optional<Bytes> Encode(const BilevelImage& image, FaxMode mode, bool end_of_line = false,
                            int32_t k = 0) {
  return Output([&](auto... out) {
    return CCodec_FaxModule().Encode(image.pixels.data(), image.width, image.height, image.pitch(),
                                     out..., mode, end_of_line, k);
  });
}

struct DecodeParams {
  int32_t k = 0;
  bool end_of_line = false;
  bool byte_align = false;
  bool black_is_1 = false;
};

std::unique_ptr<ICodec_ScanlineDecoder> Decoder(const Bytes& data, int32_t columns,
                                                DecodeParams params) {
  // The image is given as 1x1, yet whole pages are read: the length of a row comes from columns.
  return CCodec_FaxModule().CreateDecoder(data.data(), data.size(), 1, 1, params.k,
                                          params.end_of_line, params.byte_align, params.black_is_1,
                                          columns, 0, 1);
}

Bytes Decode(const Bytes& data, const BilevelImage& shape, DecodeParams params) {
  return ReadRows(*Decoder(data, shape.width, params), shape.height, shape.pitch());
}

Bytes EncodedByLibtiff(const BilevelImage& image, uint16_t compression, uint32_t options = 0) {
  // libtiff takes a 1 bit as black in fax data, and these images hold 1 as white.
  return TiffStrip({compression, image.width, image.height, 1, 1, PREDICTOR_NONE, options},
                   Inverted(image.pixels))
      .Encoded();
}

TEST(Fax, AgreesWithLibtiffInEveryMode) {
  for (const BilevelImage& image : {EveryRunLength(), TextPage(333, 130)}) {
    const Bytes group4 = EncodedByLibtiff(image, COMPRESSION_CCITTFAX4);
    const Bytes aligned = EncodedByLibtiff(image, COMPRESSION_CCITTRLE);
    // For mixed rows the decoder needs only a positive k, not the encoder's: a tag bit behind each
    // end-of-line code tells how the row is coded.
    const std::pair<Bytes, DecodeParams> codings[] = {
        {group4, {.k = -1}},
        {aligned, {.byte_align = true}},
        {EncodedByLibtiff(image, COMPRESSION_CCITTFAX3), {.end_of_line = true}},
        {EncodedByLibtiff(image, COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING | GROUP3OPT_FILLBITS),
         {.k = 2}},
        {*Encode(image, FaxMode::kGroup3OneDimensional, true), {}},
        {*Encode(image, FaxMode::kGroup3Mixed, false, 4), {.k = 4, .end_of_line = true}}};
    for (const auto& coding : codings)
      EXPECT_TRUE(Decode(coding.first, image, coding.second) == image.pixels) << &coding - codings;

    Bytes whole(image.pixels.size());
    int32_t position = 0;
    EXPECT_TRUE(Codec_FaxG4DecodeImage(nullptr, group4.data(), group4.size(), &position,
                                       whole.data(), image.width, image.height, 0));
    EXPECT_TRUE(whole == image.pixels);

    // libtiff ends Group 4 with two end-of-line codes, and this encoder ends Group 3 with six.
    EXPECT_TRUE(Encode(image, FaxMode::kGroup4) == Bytes(group4.begin(), group4.end() - 3));
    const Bytes one_dimensional = *Encode(image, FaxMode::kGroup3OneDimensional);
    // Six 12-bit codes are 72 bits, the nine bytes cut off here.
    EXPECT_TRUE(Bytes(one_dimensional.begin(), one_dimensional.end() - 9) == aligned);
  }
}

// libtiff puts an end-of-line code before every Group 3 row, with fill bits that end it on a byte
// boundary when asked to; its "RLE" rows are aligned and have none. End-of-line codes are taken
// whether or not the parameters ask for them, also where alignment would cut them. The wide page
// opens rows with make-up codes of 1792 and more.
TEST(Fax, DecodesLibtiffGroup3DataHoweverItsRowsAreFramed) {
  // These are bits, one for each value of byte_align that can read a coding, so kEither covers
  // both.
  enum Framing { kUnaligned = 1, kAligned = 2, kEither = 3 };
  const struct {
    uint16_t compression;
    uint32_t options;
    int32_t k;
    Framing framing;
  } kCodings[] = {
      {COMPRESSION_CCITTFAX3, 0, 0, kEither},
      {COMPRESSION_CCITTFAX3, GROUP3OPT_FILLBITS, 0, kEither},
      {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 4, kEither},
      {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING | GROUP3OPT_FILLBITS, 4, kEither},
      {COMPRESSION_CCITTRLE, 0, 0, kAligned},
      {COMPRESSION_CCITTFAX4, 0, -1, kUnaligned},
  };
  for (const BilevelImage& image : {TextPage(333, 130), TextPage(2100, 40)}) {
    for (const auto& coding : kCodings) {
      const Bytes data = EncodedByLibtiff(image, coding.compression, coding.options);
      for (const bool end_of_line : {false, true}) {
        for (const bool byte_align : {false, true}) {
          if (!(coding.framing & (byte_align ? kAligned : kUnaligned))) continue;
          EXPECT_TRUE(Decode(data, image, {coding.k, end_of_line, byte_align}) == image.pixels)
              << image.width << " columns, coding " << &coding - kCodings << ", EndOfLine "
              << end_of_line << ", EncodedByteAlign " << byte_align;
        }
      }
    }
  }
}

// Group 3 rows of the encoder start on byte boundaries, so every framing reads them but that of
// one-dimensional rows without end-of-line codes, whose padding only alignment skips.
TEST(Fax, DecodesItsOwnOutputInEveryMode) {
  const struct {
    FaxMode mode;
    bool end_of_line;
    int32_t k;
    bool needs_alignment;
  } kModes[] = {
      {FaxMode::kGroup3OneDimensional, false, 0, true},
      {FaxMode::kGroup3OneDimensional, true, 0, false},
      {FaxMode::kGroup3Mixed, false, 1, false},
      {FaxMode::kGroup3Mixed, false, 2, false},
      {FaxMode::kGroup3Mixed, false, 4, false},
      {FaxMode::kGroup4, false, -1, false},
  };
  for (const BilevelImage& image : {TextPage(333, 130), TextPage(2600, 30)}) {
    for (const auto& mode : kModes) {
      const Bytes data = *Encode(image, mode.mode, mode.end_of_line, mode.k);
      for (const bool end_of_line : {false, true}) {
        for (const bool byte_align : {false, true}) {
          // Group 4 rows follow each other without padding, so alignment would skip coded bits.
          if ((mode.needs_alignment && !byte_align) ||
              (mode.mode == FaxMode::kGroup4 && byte_align))
            continue;
          EXPECT_TRUE(Decode(data, image, {mode.k, end_of_line, byte_align}) == image.pixels)
              << image.width << " columns, mode " << &mode - kModes << ", EndOfLine " << end_of_line
              << ", EncodedByteAlign " << byte_align;
        }
      }
    }
  }
}

TEST(Fax, Group3RowsAreFramedAndThePageIsClosed) {
  const BilevelImage image(8, 3);
  // A row is the end-of-line code 000000000001, then 10011 for eight white pixels, then zeros up
  // to the byte boundary: 0x00, 0x19, 0x80.
  EXPECT_EQ(Encode(image, FaxMode::kGroup3OneDimensional, true),
            Bytes({0x00, 0x19, 0x80, 0x00, 0x19, 0x80, 0x00, 0x19, 0x80,  //
                   0x00, 0x10, 0x01, 0x00, 0x10, 0x01, 0x00, 0x10, 0x01}));
  // A tag bit follows each end-of-line code. With k = 2 the second row is two-dimensional, tag 0
  // and a single 1 for no change, and the third is one-dimensional again. The six closing codes
  // carry the tag 1, which makes 78 bits in ten bytes.
  EXPECT_EQ(Encode(image, FaxMode::kGroup3Mixed, false, 2),
            Bytes({0x00, 0x1C, 0xC0, 0x00, 0x14, 0x00, 0x1C, 0xC0,  //
                   0x00, 0x18, 0x00, 0xC0, 0x06, 0x00, 0x30, 0x01, 0x80, 0x0C}));
}

TEST(Fax, BlackIs1InvertsTheRowsButNotTheReference) {
  const BilevelImage image = TextPage(70, 40);
  const Bytes data = *Encode(image, FaxMode::kGroup4);
  const auto decoder = Decoder(data, image.width, {.k = -1, .black_is_1 = true});
  // Each Group 4 row is coded against the one above, so a reference inverted along with the output
  // would spoil the next row. Fifty rows are asked for, but the rows end with the page's 40.
  for (int pass = 0; pass < 2; ++pass)
    EXPECT_EQ(ReadRows(*decoder, 50, image.pitch()), Inverted(image.pixels));
  EXPECT_EQ(decoder->GetInputBytesConsumed(), static_cast<int32_t>(data.size()));
}

TEST(Fax, ToleratesDamagedGroup3Rows) {
  const BilevelImage shape(8, 9);
  // Padding with a 1 in it ends the alignment, though zeros follow the next row.
  EXPECT_EQ(
      Decode(PackBits("10011 000  10011 10011  00110101 000101"), shape, {.byte_align = true}),
      Bytes({0xFF, 0xFF, 0xFF, 0x00}));
  // An unknown code ends its row at the next 1 bit.
  EXPECT_EQ(Decode(PackBits("0111 11 000000000000 001  1011 011"), shape, {}), Bytes({0xCF, 0xF0}));
}

TEST(FaxRows, SkipsOnlyAWholeEndOfLineCode) {
  // The result tells whether a 1 bit was found, not whether a code was skipped. Ten zeros are too
  // few, so the position stays at 1. Eleven are passed with their 1, to 1 + 11 + 1 = 13, and four
  // fill bits more lead to 17. With no 1 left the position goes to the end, bit 16.
  const struct {
    const char* bits;
    bool found_one;
    int32_t position;
  } cases[] = {{"1 0000000000 1", true, 1},
               {"1 00000000000 1", true, 13},
               {"1 00000000000 0000 1", true, 17},
               {"1 00000000000", false, 16}};
  for (const auto& [bits, found_one, expected] : cases) {
    const Bytes data = PackBits(bits);
    int32_t position = 1;
    EXPECT_EQ(Codec_FaxSkipEol(data.data(), data.size() * 8, &position), found_one) << bits;
    EXPECT_EQ(position, expected) << bits;
  }
}

TEST(FaxRows, ARowIsCompleteOnlyWithItsLastBit) {
  // The first is two white and six black pixels in 8 bits. The second is horizontal mode with two
  // white and two black, then a 1 that runs to the end of the row, in 10 bits.
  const Bytes one_dimensional = PackBits("0111 0010"), two_dimensional = PackBits("001 0111 11 1");
  for (int32_t bits = 0; bits <= 10; ++bits) {
    uint8_t row = 0xFF;
    int32_t position = 0;
    EXPECT_EQ(Codec_FaxG4DecodeLine(two_dimensional.data(), bits, &position, &row, nullptr, 8),
              bits == 10);
    EXPECT_EQ(position, bits);
    position = 0;
    EXPECT_EQ(Codec_FaxG3DecodeLine(one_dimensional.data(), std::min(bits, 8), &position, &row, 8),
              bits >= 8);
  }
}

TEST(FaxRows, DamagedGroup4DataMatchesTheReferenceDecoder) {
  for (uint32_t seed = 0; seed < 300; ++seed) {
    const int32_t columns = 1 + seed % 150, rows = 30;
    const Bytes data = Noise(seed, seed);
    Bytes image((columns + 7) / 8 * rows);
    int32_t position = 0;
    // Noise, and the empty data of seed 0, must still return true; damage shows only in the
    // pixels. The pitch of 0 packs rows into the fewest whole bytes.
    ASSERT_TRUE(Codec_FaxG4DecodeImage(nullptr, data.data(), data.size(), &position, image.data(),
                                       columns, rows, 0));
    ASSERT_EQ(image, ReferenceGroup4Decode(data, columns, rows)) << seed;
  }
}

TEST(FaxRows, ARunLongerThan32BitsStaysInItsRow) {
  Bytes data = PackBits("00110101");
  // Three bytes hold the 2560 make-up code twice, so 860,000 codes add up to 2,201,600,000 pixels,
  // more than an int32_t holds.
  for (int i = 0; i < 430'000; ++i) data.insert(data.end(), {0x01, 0xF0, 0x1F});
  data.push_back(0xC0);
  uint8_t row = 0xFF;
  int32_t position = 0;
  EXPECT_TRUE(Codec_FaxG3DecodeLine(data.data(), data.size() * 8, &position, &row, 5));
  // All five columns are black, and the three bits behind them keep their 1s.
  EXPECT_EQ(row, 0x07);
}

TEST(Fax, RefusesImpossibleParameters) {
  const Bytes data(1);
  for (const int32_t columns : {-8, std::numeric_limits<int32_t>::max() / 2}) {
    EXPECT_FALSE(CCodec_FaxModule().CreateDecoder(data.data(), 1, 1, 1, 0, 0, 0, 0, columns, 0, 8));
  }
  // 1 << 28 bytes hold 2^31 bits, one more than an int32_t bit position can count.
  EXPECT_FALSE(CCodec_FaxModule().CreateDecoder(data.data(), 1 << 28, 8, 1, 0, 0, 0, 0, 0, 0, 1));
  EXPECT_FALSE(Encode({8, 1}, FaxMode{3}));
  EXPECT_FALSE(Encode({8, 1}, FaxMode::kGroup3Mixed, false, 0));
  uint8_t row = 0;
  int32_t position = 0;
  // Nine columns need two bytes, more than the pitch of 1.
  EXPECT_FALSE(Codec_FaxG4DecodeImage(nullptr, data.data(), 1, &position, &row, 9, 1, 1));
}

TEST(Fax, ReportsEveryAllocationFailure) {
  const BilevelImage image = TextPage(70, 40);
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    const auto data = Encode(image, FaxMode::kGroup4);
    // The temporary decoder is destroyed at the end of this statement, before the live blocks are
    // counted.
    const bool succeeded = data && Decoder(*data, image.width, {.k = -1});
    EXPECT_EQ(succeeded, !scope.failed());
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

}  // namespace
}  // namespace codec_test
