// The entropy decoders, and the two procedures that turn their decisions into pixels.

#include <gtest/gtest.h>

#include "jbig2/codec_module.h"
#include "jbig2/integer_decoder.h"
#include "tests/support/jbig2/encoder.h"

namespace jbig2_test {
namespace {

using enum JBig2_ValueResult;

// Holds the coded bytes and the decoding state for one test at a time. A test calls Load first;
// after that, reader_ and mq_ both start at the first byte.
class Jbig2Coding : public testing::Test {
 protected:
  void Load(Bytes data) {
    data_ = std::move(data);
    reader_ = CJBig2_DataReader(data_);
    mq_ = JBig2_MQInitDecoder(reader_);
    // Contexts adapt while decoding, so each Load must reset them to match an encoder that starts
    // afresh.
    contexts_.assign(65536, {});
  }

  std::optional<CJBig2_HuffmanCodeTable> ParseTable(Bytes segment) {
    Load(std::move(segment));
    return JBig2_HuffmanCodeTable_FromSegment(&module_, reader_);
  }

  // Successive calls carry on in reader_ where the last one stopped. An empty result stands for
  // the out-of-band code; running out of data is reported as a test failure.
  Number ReadHuffman(const CJBig2_HuffmanCodeTable& table) {
    CJBig2_HuffmanReader huffman = JBig2_HuffmanReader_Init(reader_);
    int32_t value = 0;
    const JBig2_ValueResult result = JBig2_DecodeHuffmanValue(huffman, table, value);
    EXPECT_NE(result, kNoData);
    return result == kValue ? Number(value) : std::nullopt;
  }

  CPDF_Jbig2Interface module_;
  Bytes data_;
  CJBig2_DataReader reader_{{}};
  CJBig2_MQDecoder mq_;
  std::vector<JBig2_MQContext> contexts_;
};

TEST_F(Jbig2Coding, DecodesTheTestSequenceOfAnnexH) {
  Load({0x84, 0xC7, 0x3B, 0xFC, 0xE1, 0xA1, 0x43, 0x04, 0x02, 0x20, 0x00, 0x00, 0x41, 0x0D, 0xBB,
        0x86, 0xF4, 0x31, 0x7F, 0xFF, 0x88, 0xFF, 0x37, 0x47, 0x1A, 0xDB, 0x6A, 0xDF, 0xFF, 0xAC});
  const Bytes expected = {0x00, 0x02, 0x00, 0x51, 0x00, 0x00, 0x00, 0xC0, 0x03, 0x52, 0x87,
                          0x2A, 0xAA, 0xAA, 0xAA, 0xAA, 0x82, 0xC0, 0x20, 0x00, 0xFC, 0xD7,
                          0x9E, 0xF6, 0xBF, 0x7F, 0xED, 0x90, 0x4F, 0x46, 0xA3, 0xBF};
  FieldWriter decoded;
  // All 256 decisions use one context and are packed eight to a byte, which makes the 32 expected
  // bytes.
  for (int i = 0; i < 256; ++i) decoded.Bits(JBig2_MQDecode(mq_, contexts_[0]), 1);
  EXPECT_EQ(Bytes(decoded), expected);
  EXPECT_EQ(mq_.EndPosition(), data_.size());
}

TEST_F(Jbig2Coding, DecodesIntegersAtTheEdgesOfEveryRange) {
  // Pairs such as 19 and 20 or 339 and 340 lie on either side of a change of range, where the
  // prefix and the number of value bits change. The empty entry is the out-of-band value.
  const Number numbers[] = {0,   3,   -4,   19,    20,        -83,        84,
                            339, 340, 4435, -4436, INT32_MAX, -INT32_MAX, std::nullopt};
  ArithWriter writer;
  for (const Number number : numbers) writer.Integer("IADT", number);
  Load(writer.Flush());
  CJBig2_IntegerDecoder decoder(&module_);
  ASSERT_TRUE(JBig2_IntegerDecoder_Init(decoder));
  for (const Number number : numbers) {
    // Starts at 1, so that a decoder which fails to store 0, for the number 0 or for out of band,
    // is noticed.
    int32_t value = 1;
    EXPECT_EQ(JBig2_DecodeInteger(decoder, mq_, value), number ? kValue : kOutOfBand);
    EXPECT_EQ(value, number.value_or(0));
  }
}

TEST_F(Jbig2Coding, ReadsCodesAsTheStandardTablesListThem) {
  jbig2::StandardTables tables(&module_);
  // In B.1, the prefix 0 and 1011 give 0 + 11, and the prefix 10 and 00000001 give 16 + 1. In B.2,
  // 111111 is out of band. In B.3, 0xFF opens the lower range, which counts down from -257: -257 -
  // 3 = -260.
  Load(FieldWriter().Bits(0b0'1011, 5).Bits(0b10'00000001, 10).Bits(0b111111, 6).U8(0xFF).U32(3));
  EXPECT_EQ(ReadHuffman(*tables.Get(jbig2::kB1)), 11);
  EXPECT_EQ(ReadHuffman(*tables.Get(jbig2::kB1)), 17);
  EXPECT_EQ(ReadHuffman(*tables.Get(jbig2::kB2)), std::nullopt);
  EXPECT_EQ(ReadHuffman(*tables.Get(jbig2::kB3)), -260);
}

TEST_F(Jbig2Coding, ParsesTableSegments) {
  // The example of B.2, which is Table B.1.
  const auto example = ParseTable({0x42, 0, 0, 0, 0, 0, 1, 1, 0x10, 0x49, 0x23, 0x81, 0x80});
  ASSERT_TRUE(example);
  // The example's top is 0x10110 = 65808, so 70000 goes through the upper range line, with an
  // offset of 4192.
  Load(FieldWriter().Huffman(jbig2::kB1, 300).Huffman(jbig2::kB1, 70000));
  EXPECT_EQ(ReadHuffman(*example), 300);
  EXPECT_EQ(ReadHuffman(*example), 70000);

  // Flags of 0x7E make the prefix and range length fields 8 bits wide, so that whole bytes can
  // fill them. The low end is 1, and the last two bytes are the prefix lengths of the lower and
  // upper range lines.
  const auto one_line = [](int32_t high, int prefix_length, int range_length) -> Bytes {
    return FieldWriter().U8(0x7E).U32(1).U32(high).U8(prefix_length).U8(range_length).U8(2).U8(2);
  };
  EXPECT_EQ(ParseTable(one_line(INT32_MAX, 1, 31))->lines.size(), 3u) << "the range's end wraps";
  // A high end equal to the low end still yields one line, which with the lower and upper range
  // lines makes three. A high end below the low end is refused.
  EXPECT_EQ(ParseTable(one_line(1, 1, 0))->lines.size(), 3u);
  EXPECT_FALSE(ParseTable(one_line(0, 1, 0)));
  EXPECT_FALSE(ParseTable(one_line(2, 33, 0)));
  EXPECT_FALSE(ParseTable(one_line(2, 1, 33)));
  EXPECT_FALSE(ParseTable(one_line(100, 1, 0))) << "the data ends first";
}

TEST_F(Jbig2Coding, DividesACheckedSizeBySignedDivisors) {
  EXPECT_EQ(JBig2_CheckedDivide(CKV_CheckedUint32(17), 8).Exact(), 2u);
  EXPECT_EQ(JBig2_CheckedDivide(CKV_CheckedUint32(UINT32_MAX), 8).Exact(), UINT32_MAX / 8);
  EXPECT_FALSE(JBig2_CheckedDivide(CKV_CheckedUint32(int64_t{1} << 35), 8).IsValid());
  // 16 / -8 is -2, which an unsigned value cannot hold, so the state reports a result below the
  // range.
  EXPECT_EQ(JBig2_CheckedDivide(CKV_CheckedUint32(16), -8).state(), kCheckedBelowRange);
  EXPECT_FALSE(JBig2_CheckedDivide(CKV_CheckedUint32(16), 0).IsValid());
}

TEST_F(Jbig2Coding, ExpandsTheRunsOfASymbolIdCode) {
  // Run codes 3, 32, 33 and 34 have the codes 00, 01, 10 and 11.
  FieldWriter data;
  for (int run_code = 0; run_code < 35; ++run_code)
    data.Bits(run_code == 3 || run_code >= 32 ? 2 : 0, 4);
  // Code 33 with 001 gives 3 + 1 = 4 zero lengths, code 3 gives one length of 3, code 32 with 00
  // repeats that 3 times, code 34 with 0000010 gives 11 + 2 = 13 zeros, and code 3 ends the list.
  data.Bits(0b10'001, 5).Bits(0b00, 2).Bits(0b01'00, 4).Bits(0b11'0000010, 9).Bits(0b00, 2);
  Load(data.Bits(0b011'100'101, 9).U8(0));
  const auto code = jbig2::ReadSymbolIdCode(&module_, reader_, 4 + 1 + 3 + 13 + 1);
  ASSERT_TRUE(code);
  // Symbols 4 to 7 and 21 have 3-bit codes, numbered in order from 000. So 011 is symbol 7, 100 is
  // symbol 21, and 101 belongs to none.
  EXPECT_EQ(code->Read(reader_), 7u);
  EXPECT_EQ(code->Read(reader_), 21u);
  EXPECT_EQ(code->Read(reader_), std::nullopt);

  Load(data);
  // The first three runs fill 8 lengths and the 13 zeros would make 21, one more than the 20
  // symbols.
  EXPECT_FALSE(jbig2::ReadSymbolIdCode(&module_, reader_, 20)) << "a run passes the last symbol";
}

TEST_F(Jbig2Coding, DecodesGenericRegionsOfEveryFormWholeAndPaused) {
  // Beside, behind and beyond the pixel, in rows above and below, near and far.
  const jbig2::GenericAtPixels moved[] = {{{{-1, 0}, {127, -1}, {-200, 0}, {2, 1}}},
                                          {{{-20, 0}, {-128, -3}, {5, -2}, {-9, -1}}}};
  for (const int width : {1, 8, 31, 32, 101}) {
    const Picture skip = Picture::Random(width, 14, 7);
    // The form packs the options: the remainder by 4 is the template, the next bit turns typical
    // prediction on, and form / 8 picks default AT pixels, the first moved set, a skip mask or the
    // second moved set. Form 29 is template 1 with prediction and the second set.
    for (uint32_t form = 0; form < 32; ++form) {
      SCOPED_TRACE(testing::Message() << "width " << width << ", form " << form);
      ArithWriter::GenericOptions options{.number = form % 4,
                                          .typical_prediction = form / 4 % 2 == 1};
      Picture picture = Picture::Random(width, 14, form);
      if (form / 8 == 1 || form / 8 == 3) options.at = moved[form / 8 / 2];
      if (form / 8 == 2) {
        options.skip = &skip;
        // Skipped pixels are not coded and decode as 0, so the picture must hold 0 there to
        // compare equal. The two draws clear them.
        picture.Draw(skip, 0, 0).Draw(skip, 0, 0, JBig2_ComposeOp::kXor);
      }
      ArithWriter writer;
      writer.Generic(picture, options);

      const CJBig2_Bitmap skip_bitmap = skip.ToBitmap(&module_);
      CJBig2_GenericRegionDecoder decoder(&module_);
      decoder.GBW = width;
      decoder.GBH = 14;
      decoder.GBTEMPLATE = options.number;
      decoder.GBAT = options.at;
      decoder.TPGDON = options.typical_prediction;
      decoder.SKIP = options.skip ? &skip_bitmap : nullptr;
      Load(writer.Flush());
      ASSERT_EQ(Picture::FromBitmap(*decoder.DecodeArith(mq_, contexts_)), picture);

      // The first decoding has used up mq_ and adapted the contexts, so the paused one needs the
      // same bytes loaded afresh.
      Load(data_);
      CKV_Pause pause;
      std::optional<CJBig2_Bitmap> region;
      JBig2_DecodeStatus status = decoder.StartDecodeArith(region, mq_, contexts_, &pause);
      // Each call stops after one row and reports just that row as changed. The resume after row
      // 13 finds nothing left and finishes.
      for (int row = 0; row < 14; ++row, status = decoder.ResumeDecode(&pause)) {
        ASSERT_EQ(status, JBig2_DecodeStatus::kPaused);
        ASSERT_EQ(decoder.replace_rect().top, row);
        ASSERT_EQ(decoder.replace_rect().bottom, row + 1);
      }
      ASSERT_EQ(status, JBig2_DecodeStatus::kFinished);
      ASSERT_EQ(Picture::FromBitmap(*region), picture);
    }
  }
}

// Every AT offset that the field can hold, in every row near and far, on narrow and wide regions,
// so that AT pixels fall inside, on the edges and outside.
TEST_F(Jbig2Coding, DecodesGenericRegionsWithAtPixelsAtEveryOffset) {
  constexpr int8_t kRows[] = {-128, -9, -8, -2, -1, 0};
  // Brings a column back into the range of int8_t: 100 + 64 = 164 becomes -92. The sum x + 128 is
  // never negative here, so the remainder is not either.
  const auto wrap = [](int x) { return static_cast<int8_t>((x + 128) % 256 - 128); };
  for (const int width : {37, 200}) {
    for (uint32_t number = 0; number < 4; ++number) {
      for (size_t row = 0; row < std::size(kRows); ++row) {
        for (int x = -128; x < 128; ++x) {
          // The bit test also holds for negative odd x, whose remainder by 2 would be -1.
          ArithWriter::GenericOptions options{.number = number, .typical_prediction = (x & 1) == 1};
          for (size_t i = 0; i < options.at.size(); ++i)
            options.at[i] = {wrap(x + 64 * int(i)), kRows[(row + i) % std::size(kRows)]};
          const Picture picture = Picture::Glyph(width, 6, number * 1000 + row * 256 + x + 128);
          ArithWriter writer;
          writer.Generic(picture, options);
          CJBig2_GenericRegionDecoder decoder(&module_);
          decoder.GBW = width;
          decoder.GBH = 6;
          decoder.GBTEMPLATE = number;
          decoder.GBAT = options.at;
          decoder.TPGDON = options.typical_prediction;
          Load(writer.Flush());
          ASSERT_EQ(Picture::FromBitmap(*decoder.DecodeArith(mq_, contexts_)), picture)
              << "width " << width << ", template " << number << ", A1 (" << x << ", "
              << int{kRows[row]} << ")";
        }
      }
    }
  }
}

TEST_F(Jbig2Coding, RefinesAgainstAReferenceAtAnyOffset) {
  const Picture reference = Picture::Random(67, 12, 4);
  const CJBig2_Bitmap reference_bitmap = reference.ToBitmap(&module_);
  // The same pixels, with 1s in the bits past its width.
  CJBig2_Bitmap padded_with_black = *CJBig2_Bitmap::Create(&module_, 67, 12);
  padded_with_black.Fill(true);
  ASSERT_TRUE(reference_bitmap.Compose(padded_with_black, 0, 0, JBig2_ComposeOp::kReplace));
  const jbig2::RefinementTemplate shapes[] = {{}, {.number = 1}, {.at = {{{-3, 0}, {5, 2}}}}};
  // The last three move the 67 by 12 reference wholly below, above and to the right of the region,
  // where it has to read as white.
  const jbig2::AtPixel offsets[] = {{0, 0}, {3, -2}, {-35, 1}, {0, 12}, {0, -13}, {70, 0}};
  for (const auto& shape : shapes) {
    for (const auto [dx, dy] : offsets) {
      for (const bool typical : {false, true}) {
        // The picture is the shifted reference with noise in one block, so typical prediction
        // meets both matching and differing areas. For dx of 3 and -35, dx % 2 is 1 and -1, giving
        // widths of 68 and 66 that differ from the reference's.
        const Picture picture = reference.Crop(-dx, -dy, 67 + dx % 2, 12)
                                    .Draw(Picture::Random(40, 4, 5), 25, 5, JBig2_ComposeOp::kXor);
        ArithWriter writer;
        writer.Refinement(picture, reference, {shape, dx, dy, typical});
        const Bytes coded = writer.Flush();
        // Both references must decode the same bytes to the same picture, which fails if bits past
        // the width are read as pixels.
        for (const CJBig2_Bitmap* bitmap : {&reference_bitmap, &std::as_const(padded_with_black)}) {
          Load(coded);
          const CJBig2_RefinementRegionDecoder decoder{
              &module_, picture.width(), 12, shape, *bitmap, dx, dy, typical};
          ASSERT_EQ(Picture::FromBitmap(*decoder.DecodeRefinement(mq_, contexts_)), picture)
              << "offset " << dx << ", " << dy;
        }
      }
    }
  }
}

}  // namespace
}  // namespace jbig2_test
