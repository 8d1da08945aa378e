// What a stream may decode to is bounded by its encoded bytes, and data cut there reads as if it
// ended there, however it is read.
#include "pdf/filters/decode_bound.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/pdf/page/content_fixture.h"
#include "tests/support/codec/stream_fixtures.h"
#include "tests/support/codec/tiff_strip.h"
#include "tests/support/core/allocation.h"
#include "tests/support/pdf/glyph_list.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/stream_encoders.h"
#include "tests/support/pdf/stream_readers.h"

namespace {

using codec_test::Bytes;
using codec_test::ToBytes;

Bytes operator+(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// LZW codes of 12 bits whose strings are as long as they can be: the table is filled with ever
// longer runs of zeros, and then its last code repeats, each time for 3,839 zeros.
Bytes LongestLzwStrings(size_t repeats) {
  Bytes bytes;
  size_t bits = 0;
  const auto put = [&](uint32_t code, uint32_t width) {
    for (uint32_t bit = width; bit-- > 0; ++bits) {
      if (bits % 8 == 0) bytes.push_back(0);
      bytes.back() |= (code >> bit & 1) << (7 - bits % 8);
    }
  };
  put(0, 9);
  for (uint32_t code = 258; code < 4096; ++code) {
    // With early change, the width grows once codes 510, 1022 and 2046 are defined.
    put(code, code <= 510 ? 9 : code <= 1022 ? 10 : code <= 2046 ? 11 : 12);
  }
  for (size_t i = 0; i < repeats; ++i) put(4095, 12);
  return bytes;
}

TEST(DecodeBound, NestedCompressionEndsAtTheBoundWholeAndInBlocks) {
  const ScopedPdfModules modules;
  const Bytes zeros(16 << 20);
  const struct {
    const char* filters;
    Bytes encoded;
  } kCases[] = {
      {"[/Fl /Fl]", EncodeFlate(EncodeFlate(zeros))},
      {"[/Fl /Fl /Fl]", EncodeFlate(EncodeFlate(EncodeFlate(zeros)))},
      {"[/Fl /LZW]", EncodeFlate(LongestLzwStrings(4000))},
      {"[/AHx /Fl /RunLengthDecode]", EncodeHex(EncodeFlate(Bytes(1 << 20, 0x81))) + ToBytes(">")},
  };
  for (const auto& [filters, encoded] : kCases) {
    SCOPED_TRACE(filters);
    TestDocument pdf;
    const CPDF_Stream* stream = pdf.AddStream(std::string("<</Filter ") + filters + ">>", encoded);
    // 2,600 bytes for each encoded one, and 64 KiB besides.
    const size_t bound = 2600 * encoded.size() + 65536;
    ASSERT_LT(bound, size_t{16} << 20);

    const AllocationScope scope;
    const StreamReading whole = ReadWhole(stream);
    EXPECT_LT(scope.peak_bytes(), 3 * bound);
    EXPECT_FALSE(whole.failed);
    EXPECT_TRUE(whole.cut);
    EXPECT_EQ(whole.data.size(), bound);
    EXPECT_EQ(whole.data, Bytes(bound, whole.data.empty() ? 0 : whole.data[0]));
    EXPECT_EQ(ReadInBlocks(stream, 333), whole);
    EXPECT_EQ(ReadInBlocks(stream, 1 << 20), whole);
  }
}

// Two RunLength bytes that repeat 0x81 128 times, which is the same code 64 times over: a chain of
// RunLength filters makes the bound at each stage, so its work grows with its length.
TEST(DecodeBound, BothWaysRefuseLongerChainsThanAFileNeeds) {
  const ScopedPdfModules modules;
  const Bytes runs = {0x81, 0x81};
  for (const size_t count : {size_t{64}, size_t{65}, size_t{5000}}) {
    SCOPED_TRACE(count);
    std::string filters;
    for (size_t i = 0; i < count; ++i) filters += "/RunLengthDecode ";
    TestDocument pdf;
    const CPDF_Stream* stream = pdf.AddStream("<</Filter [" + filters + "]>>", runs);
    const AllocationScope scope;
    const StreamReading whole = ReadWhole(stream);
    EXPECT_LT(scope.requests(), 1000u);
    EXPECT_EQ(whole.failed, count > 64);
    const StreamReading blocks = ReadInBlocks(stream, 1 << 20);
    EXPECT_EQ(blocks.failed, whole.failed);
    if (whole.failed) continue;
    EXPECT_EQ(whole.data, Bytes(2 * 2600 + 65536, 0x81));
    EXPECT_EQ(blocks, whole);
  }
}

TEST(DecodeBound, OneStageOfARealEncoderReadsWhole) {
  const ScopedPdfModules modules;
  const Bytes zeros(16 << 20);
  const Bytes lzw =
      codec_test::TiffStrip({COMPRESSION_LZW, static_cast<int32_t>(zeros.size()), 1}, zeros)
          .Encoded();
  const struct {
    const char* filter;
    Bytes encoded;
  } kCases[] = {{"/Fl", EncodeFlate(zeros)}, {"/LZW", lzw}};
  for (const auto& [filter, encoded] : kCases) {
    SCOPED_TRACE(filter);
    ASSERT_GT(zeros.size(), 1000 * encoded.size());
    TestDocument pdf;
    const CPDF_Stream* stream = pdf.AddStream(std::string("<</Filter ") + filter + ">>", encoded);
    EXPECT_EQ(ReadWhole(stream), (StreamReading{zeros, false}));
    EXPECT_EQ(ReadInBlocks(stream, 1 << 20), (StreamReading{zeros, false}));
  }
}

TEST(DecodeBound, GrowsWithTheEncodedBytesAlone) {
  EXPECT_EQ(pdf::DecodeBound(0), 65536u);
  EXPECT_EQ(pdf::DecodeBound(1000), 2'665'536u);
  EXPECT_EQ(pdf::DecodeBound(UINT64_MAX / 2), UINT64_MAX);
}

class ContentDecodeBound : public ContentTest {
 protected:
  // Two text objects with a long run of white space between them, as one stage of Flate packs it
  // at about 1,000 to 1.
  static std::string TwoTexts() {
    return "BT /F1 1 Tf (a) Tj ET" + std::string(8 << 20, ' ') + "BT /F1 1 Tf (b) Tj ET";
  }
};

TEST_F(ContentDecodeBound, OneFlateStageAtAThousandToOneReadsWhole) {
  const Bytes encoded = EncodeFlate(ToBytes(TwoTexts()));
  ASSERT_GT(TwoTexts().size(), 1000 * encoded.size());
  const auto content = Parse(pdf_->AddStream("<</Filter /FlateDecode>>", encoded));
  EXPECT_EQ(content->status(), PDF_ParseStatus::kDone);
  EXPECT_FALSE(content->cut());
  EXPECT_EQ(CountOf<CPDF_TextObject>(*content), 2u);
}

// And says that it was cut, drawn as a page or as a form, flattened or not.
TEST_F(ContentDecodeBound, ContentCutAtTheBoundKeepsWhatCameBeforeAndSaysSo) {
  const Bytes encoded = EncodeFlate(EncodeFlate(ToBytes(TwoTexts())));
  ASSERT_LT(2600 * encoded.size() + 65536, TwoTexts().size());
  const CPDF_Stream* cut = pdf_->AddStream("<</Filter [/Fl /Fl]>>", encoded);
  const auto content = Parse(cut);
  EXPECT_EQ(content->status(), PDF_ParseStatus::kDone);
  EXPECT_TRUE(content->cut());
  EXPECT_EQ(CountOf<CPDF_TextObject>(*content), 1u);

  const CPDF_Stream* form = pdf_->AddStream("<</Subtype /Form /Filter [/Fl /Fl]>>", encoded);
  for (const bool forms_as_objects : {true, false}) {
    SCOPED_TRACE(forms_as_objects);
    const auto page =
        Parse(Content("/X Do 0 0 1 1 re f"),
              Dict("<< /XObject << /X " + std::to_string(form->object_number()) + " 0 R >> >>"),
              {.forms_as_objects = forms_as_objects});
    EXPECT_EQ(page->status(), PDF_ParseStatus::kDone);
    EXPECT_TRUE(page->cut());
    EXPECT_EQ(CollectGlyphs(*page).size(), 1u);
  }
}

}  // namespace
