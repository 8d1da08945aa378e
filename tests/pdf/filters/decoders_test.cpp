/*
 * Checks decoding by several routes: PDF_DecodeInlineImage, which also answers how many source
 * bytes it used, and the stream accessor, which runs a stream's chain of filters to the end or
 * just far enough for a first part. Other tests cover size limits, chains that stop at a filter
 * left to the image code, and what the accessor holds after a failure.
 */
#include "pdf/filters/decoders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/filters/filter_parameters.h"
#include "pdf/filters/stream_decoding.h"
#include "pdf/objects/stream_accessor.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/string_printers.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/stream_encoders.h"
#include "tests/support/pdf/test_document.h"

namespace {

using namespace std::string_view_literals;

// These two helpers return views that own nothing, so the bytes they are given must outlive the
// result.
std::span<const uint8_t> Raw(std::string_view text) { return CKV_ByteStringView(text).span(); }
std::string_view Text(std::span<const uint8_t> bytes) { return CKV_ByteStringView(bytes).AsStd(); }

class WholeBuffer : public testing::Test {
 protected:
  const ScopedPdfModules modules_;
  TestDocument pdf_;
};

TEST_F(WholeBuffer, DecodersAnswerWhatTheyConsumed) {
  // Copied into a string because the encoder's buffer dies at the end of this statement.
  const std::string flate(Text(EncodeFlate(Raw("abc"))));
  // An odd last hex digit is padded with 0, so 414 gives 0x41 0x40. In RunLength data, \2 copies
  // three bytes, \xFD repeats the next byte 257 - 253 = 4 times and \x80 ends the data; bytes
  // missing from the source come out as zeros. The fax image with three Rows gets all three,
  // though its data codes just one, and the other two are 0.
  const struct {
    const char* filter;
    const char* parameters;
    std::string_view source;
    int64_t consumed;
    std::string_view output;
  } kCases[] = {
      {"AHx", "null", "414>41", 4, "A@"},
      {"AHx", "null", "4x1", 3, "A"},
      {"A85", "null", "~>", 0, ""},
      {"A85", "null", "5sdq,~>z", 7, "ABCD"},
      {"A85", "null", "5s\fd\0q,5l~"sv, 10, "ABCDA"},
      {"A85", "null", "5sz\x80z", 4, "\0\0\0\0"sv},
      {"RL", "null", "\2ABC\xFDZ\x80junk", 7, "ABCZZZZ"},
      {"RL", "null", "\2A", 2, "A\0\0"sv},
      {"RL", "null", "\xFF", 1, "\0\0"sv},
      {"RL", "null", "\x80", kDecodeFailed, ""},
      {"Fl", "<</Predictor 3>>", flate, std::ssize(flate), "abc"},
      {"Fl", "<</Colors -1>>", flate, kDecodeFailed, ""},
      {"Fl", "<</Predictor 12 /Columns 0>>", flate, kDecodeFailed, ""},
      {"CCF", "<</K -1 /Columns 8 /Rows 3>>", "\x80", 1, "\xFF\0\0"sv},
      {"CCF", "<</K -1 /Columns 8 /Rows 65536>>", "\xC0", 1, "\xFF"},
      {"CCF", "<</Columns 65536>>", "\x80", kDecodeFailed, ""},
      {"Crypt", "null", "abc", kDecodeFailed, ""},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::PrintToString(test.source) + test.parameters);
    HeapArray<uint8_t> output;
    // Starts with one byte, so the cases that expect no output also show that the call empties the
    // buffer, even when it fails.
    ASSERT_TRUE(output.Allocate(1));
    EXPECT_EQ(PDF_DecodeInlineImage(Raw(test.source), 8, 1, test.filter,
                                    pdf_.ParseDict(test.parameters), output),
              test.consumed);
    EXPECT_EQ(Text(output), test.output);
  }
}

TEST_F(WholeBuffer, LimitsHold) {
  // The largest number of bits to which 7 can be added, to round up to bytes, without passing the
  // largest int.
  EXPECT_TRUE(PDF_CheckPredictorParams(1, 1, 0x7FFFFFF8));
  EXPECT_FALSE(PDF_CheckPredictorParams(1, 1, 0x7FFFFFF9));
  // 4 * 16 * 0x2000000 is 2^31, one more than an int holds.
  EXPECT_FALSE(PDF_CheckPredictorParams(4, 16, 0x2000000));
  // The 0 would hide the overflow in a full product, but the outer two alone make 2^32.
  EXPECT_FALSE(PDF_CheckPredictorParams(0x10000, 0, 0x10000));

  HeapArray<uint8_t> output;
  // Each pair of 0x81 bytes is a run of 257 - 129 = 128 bytes, so this is exactly 20 MiB, which is
  // already refused.
  EXPECT_EQ(PDF_RunLengthDecode(Raw(std::string((20 << 20) / 128 * 2, '\x81')), output),
            kDecodeFailed);
}

std::vector<uint8_t> Counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  // i * 7 alone would repeat every 256 bytes. The second term shifts each repeat, so that bytes
  // from a wrong offset show: byte 0 is 0, byte 256 is 1.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bytes;
}

TEST_F(WholeBuffer, AFirstPartIsThatOfTheWhole) {
  const std::vector<uint8_t> plain = Counting(5000);
  // 5,000 bytes make 714 rows of 7 and 2 bytes over, so the streams with a predictor end in a
  // short row.
  const CPDF_Stream* kStreams[] = {
      pdf_.AddStream("<< >>", plain),
      pdf_.AddStream("<</Filter /Fl>>", EncodeFlate(plain)),
      pdf_.AddStream("<</Filter [/AHx /Fl]>>", EncodeHex(EncodeFlate(plain))),
      pdf_.AddStream("<</Filter /Fl /DecodeParms <</Predictor 12 /Columns 7>>>>",
                     EncodeFlate(EncodePngRows(plain, 7, 1))),
      pdf_.AddStream("<</Filter [/Fl /Crypt]>>", EncodeFlate(plain)),
      pdf_.AddStream("<</Filter [/Fl /Fl] /DecodeParms [null <</Predictor 12 /Columns 7>>]>>",
                     EncodeFlate(EncodeFlate(EncodePngRows(plain, 7, 1)))),
      pdf_.AddStream("<</Filter /AHx>>", EncodeHex(plain)),
  };
  for (const CPDF_Stream* stream : kStreams) {
    SCOPED_TRACE(testing::Message() << std::ranges::find(kStreams, stream) - kStreams);
    CPDF_StreamAccessor whole;
    ASSERT_TRUE(whole.LoadAllData(stream));
    ASSERT_EQ(whole.GetSize(), plain.size());
    for (const uint64_t size : {0u, 1u, 7u, 768u, 4999u, 5000u, 9000u}) {
      SCOPED_TRACE(size);
      CPDF_StreamAccessor first;
      ASSERT_TRUE(first.LoadFirst(stream, size));
      EXPECT_EQ(first.GetSize(), std::min<uint64_t>(size, plain.size()));
      EXPECT_TRUE(std::equal(first.span().begin(), first.span().end(), plain.begin()));
      EXPECT_EQ(first.DetachData().size(), first.GetSize());
    }
  }
}

// A first part takes the memory of what it holds, whatever the whole would take: 32 MiB of zeros,
// a Flate stream whose data runs on with 32 MiB of zeros under a second Flate filter, and 21 MiB of
// runs.
TEST_F(WholeBuffer, AFirstPartIsDecodedNoFurther) {
  const std::vector<uint8_t> zeros(32 << 20);
  // The inner Flate data ends after these 5,000 bytes, but the outer filter would go on to unpack
  // the zeros behind it.
  std::vector<uint8_t> runs_on = EncodeFlate(Counting(5000));
  runs_on.insert(runs_on.end(), zeros.begin(), zeros.end());
  const CPDF_Stream* kStreams[] = {
      pdf_.AddStream("<</Filter /Fl>>", EncodeFlate(zeros)),
      pdf_.AddStream("<</Filter [/Fl /Fl]>>", EncodeFlate(runs_on)),
      pdf_.AddStream("<</Filter /RL>>", std::string((21 << 20) / 128 * 2, '\x81')),
  };
  for (const CPDF_Stream* stream : kStreams) {
    SCOPED_TRACE(std::ranges::find(kStreams, stream) - kStreams);
    const AllocationScope scope;
    CPDF_StreamAccessor accessor;
    // The runs come to 21 MiB, more than a whole RunLength decode accepts, yet their first part
    // loads.
    ASSERT_TRUE(accessor.LoadFirst(stream, 1000));
    EXPECT_EQ(accessor.GetSize(), 1000u);
    EXPECT_LT(scope.peak_bytes(), size_t{1} << 20);
  }
}

TEST_F(WholeBuffer, DecodingStopsAtAFilterForTheImageCode) {
  // The hex text 3431 decodes to 41, and a second AHx would make that A. Decoding stops at the
  // first filter it leaves to the image code, so the AHx after CCF is not applied, and the filter
  // is reported by its full name with the parameters at its own index. A single dictionary gives
  // nothing to a filter in an array. Crypt passes data through, and the number in the array is
  // skipped.
  const struct {
    const char* entries;
    bool image_only;
    const char* data;
    const char* decoder;
    int32_t parameter = 0;
  } kCases[] = {
      {"/Filter [/AHx /DCTDecode] /DecodeParms [<</N 1>> <</N 2>>]", false, "41", "DCTDecode", 2},
      {"/Filter [/AHx /CCF /AHx] /DecodeParms <</N 1>>", false, "41", "CCITTFaxDecode"},
      {"/Filter /Unknown /DecodeParms <</N 1>>", false, "3431", "Unknown", 1},
      {"/Filter [/AHx /Fl]", true, "41", "FlateDecode"},
      {"/Filter [/AHx /Crypt 5 (AHx)]", false, "A", ""},
      {"/Filter null", false, "3431", ""},
      {"/Filter []", false, "3431", ""},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.entries);
    CPDF_StreamAccessor accessor;
    EXPECT_TRUE(
        accessor.LoadAllData(pdf_.AddStream(std::string("<<") + test.entries + ">>", "3431"),
                             /*raw=*/false, 0, test.image_only));
    const auto& [name, parameters] = accessor.image_decoder();
    EXPECT_EQ(Text(accessor.span()), test.data);
    EXPECT_EQ(name, test.decoder);
    EXPECT_EQ(parameters ? parameters->GetInteger("N") : 0, test.parameter);
  }
}

TEST_F(WholeBuffer, AFailedDecodeLeavesTheRawData) {
  // AHx turns the text 80 into the byte 0x80, which ends RunLength data before it yields a byte,
  // so the second filter fails. The accessor then holds the stream's own text, not the output of
  // the first filter. A Filter that is a number fails in the same way.
  for (const char* dictionary : {"<</Filter [/AHx /RL]>>", "<</Filter 5>>"}) {
    CPDF_StreamAccessor accessor;
    EXPECT_FALSE(accessor.LoadAllData(pdf_.AddStream(dictionary, "80")));
    EXPECT_EQ(Text(accessor.span()), "80");
  }
}

}  // namespace
