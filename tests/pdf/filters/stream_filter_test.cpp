/*
 * Runs filter chains on small handmade streams and pins down the edges: malformed input, refused
 * parameters, bytes behind an end marker, excessive expansion and memory use. Cases mostly go
 * through `Stream`, which adds a stream to the fixture's document, and ReadInBlocks, which returns
 * the bytes together with a failure flag. Two tests go lower, feeding single filters directly or
 * reading one byte to see how much of the source was taken. The fixture registers no PDF modules,
 * and the refusal of /DCTDecode depends on that.
 */
#include "pdf/filters/stream_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pdf/filters/filter_factory.h"
#include "tests/support/codec/stream_fixtures.h"
#include "tests/support/core/allocation.h"
#include "tests/support/pdf/stream_encoders.h"
#include "tests/support/pdf/stream_readers.h"
#include "tests/support/pdf/test_document.h"

namespace {

using codec_test::Bytes;
using codec_test::PackBits;
using codec_test::ToBytes;

class Progressive : public testing::Test {
 protected:
  const CPDF_Stream* Stream(const std::string& entries, const Bytes& raw) {
    return pdf_.AddStream("<<" + entries + ">>", raw);
  }

  TestDocument pdf_;
};

TEST_F(Progressive, OddInputGetsItsDefinedResult) {
  const Bytes flate = EncodeFlate(Bytes{1, 1, 1});
  // Of the first chain only /Flatten decodes, as Flate. /ASCIIHex is read as ASCII85: `{` and the
  // z inside a group are skipped, so 5sdq, gives ABCD, and the lone 5 before ~ gives nothing. The
  // second LZW case stops at 258, since the clear code has just emptied the table. A zero Columns
  // gives way to Width 16, so two white rows make four bytes.
  const struct {
    const char* entries;
    Bytes raw;
    Bytes expected;
  } kCases[] = {
      {"/Filter [/Unknown /RL /CCF /DCT /Flatten]", flate, {1, 1, 1}},
      {"/Filter /Fl /DecodeParms <</Predictor 3 /Columns 3>>", flate, {1, 2, 3}},
      {"/Filter /Fl /DecodeParms <</Predictor 12 /Columns 0>>", flate, {}},
      {"/Filter /Fl", ToBytes("not zlib"), {}},
      {"/Filter /AHx", ToBytes("41\x80 4x41"), ToBytes("A@")},
      {"/Filter /ASCIIHex", ToBytes("5s{zdq,z5~5s>z"), {'A', 'B', 'C', 'D', 0, 0, 0, 0}},
      {"/Filter /LZW", PackBits("100000000 001000001 100000010"), ToBytes("AAA")},
      {"/Filter /LZW", PackBits("001000001 100000000 100000010 001000010"), ToBytes("A")},
      {"/Filter /CCIT /Width 16 /Height 2 /DecodeParms <</K -1 /Columns 0>>",
       {0xFF},
       Bytes(4, 0xFF)},
      {"/Filter /CCIT /DecodeParms <</K -1 /Columns 8>>",
       PackBits("1 000000000001 000000000001 111"),
       {0xFF}},
  };
  for (const auto& [entries, raw, expected] : kCases) {
    const StreamReading reading = ReadInBlocks(Stream(entries, raw), 3);
    EXPECT_EQ(reading.data, expected) << entries;
    EXPECT_FALSE(reading.failed) << entries;
  }
}

TEST_F(Progressive, RefusedFiltersDeliverNothing) {
  std::string long_chain = "/Filter [";
  for (int i = 0; i < 1000; ++i) long_chain += "/Fl";
  for (const std::string& entries : std::vector<std::string>{
           "/Filter /Fl /DecodeParms <</Predictor 12 /Colors -1>>",
           "/Filter [/AHx /LZW] /DecodeParms [null <</Predictor 2 /Columns 0>>]",
           "/Filter /CCITTFaxDecode /DecodeParms <</Columns 65536>>",
           "/Filter /CCITTFaxDecode /DecodeParms <</Columns 0>>",
           "/Filter /CCITTFaxDecode /Height -1", "/Filter /DCTDecode" /* without a JPEG module */,
           long_chain + "]"}) {
    EXPECT_EQ(ReadInBlocks(Stream(entries, ToBytes("4142")), 10), (StreamReading{{}, true}))
        << entries;
  }
}

TEST_F(Progressive, BytesBehindTheEndMarkerAreNotConsumed) {
  const std::pair<const char*, Bytes> kCases[] = {
      {"AHx", ToBytes("41>")},
      {"A85", ToBytes("z~>")},
      {"RunL", {0, 'A', 128}},
      {"Fl", EncodeFlate(Bytes(9))},
      {"LZW", PackBits("001000001 100000001")},
  };
  for (auto [name, raw] : kCases) {
    const size_t size = raw.size();
    // The five extra bytes must stay uncounted, also when the ended filter is fed the same data a
    // second time.
    raw.resize(size + 5, '0');
    std::unique_ptr<CKV_DataFilter> filter;
    ASSERT_TRUE(PDF_CreateFilterByName(name, nullptr, 0, 0, filter));
    CKV_BinaryBuffer output;
    filter->FeedChain(raw, output);
    filter->FeedChain(raw, output);
    EXPECT_TRUE(filter->IsEOF()) << name;
    EXPECT_EQ(filter->consumed(), size) << name;
  }
}

TEST_F(Progressive, RunLengthEndsWithAnErrorWhenOneChunkExpandsTooFar) {
  constexpr size_t kLimit = 20 << 20;
  // 0x81 repeats the next byte 257 - 129 = 128 times, so each pair of bytes becomes 128, or 64 for
  // one. The 337,680 bytes expand to 21,611,520, which is 640,000 above the limit.
  const Bytes runs(kLimit / 64 + 10000, 0x81);
  const StreamReading spread = ReadInBlocks(Stream("/Filter /RunL", runs), 1 << 20);
  EXPECT_FALSE(spread.failed);
  EXPECT_EQ(spread.data.size(), runs.size() * 64);
  // The bytes behind the Flate data lift the decode bound of the stream above the limit.
  Bytes flate = EncodeFlate(runs);
  flate.resize(flate.size() + kLimit / 1000);
  const StreamReading packed = ReadInBlocks(Stream("/Filter [/Fl /RunL]", flate), 1 << 20);
  EXPECT_TRUE(packed.failed);
  EXPECT_EQ(packed.data.size(), kLimit);
}

TEST_F(Progressive, MemoryDoesNotGrowWithTheData) {
  const Bytes ones = EncodeFlate(Bytes(4 << 20, 0xFF));
  for (const char* entries :
       {"/Filter /Fl", "/Filter /Fl /DecodeParms <</Predictor 12 /Columns 999>>",
        "/Filter [/Fl /CCITTFaxDecode] /DecodeParms [null <</K -1 /Columns 65535>>]"}) {
    const CPDF_Stream* stream = Stream(entries, ones);
    const AllocationScope scope;
    EXPECT_EQ(ReadInBlocks(stream, 1 << 20, 3 << 20).data.size(), size_t{3} << 20);
    EXPECT_LT(scope.peak_bytes(), size_t{200} << 10) << entries;
  }
}

TEST_F(Progressive, NothingIsDecodedForAFilterThatHasEnded) {
  Bytes text = codec_test::Noise(100000);
  text[0] = '>';
  const auto reader = PDF_CreateFilterChain(Stream("/Filter [/Fl /AHx]", EncodeFlate(text)));
  uint8_t byte;
  EXPECT_EQ(reader->ReadBlock({&byte, 1}), 0u);
  // The hex filter ends at the first decoded byte, so one block of source is all that may be
  // taken, although the noise fills many more.
  EXPECT_EQ(reader->source_position(), uint64_t{CKV_DataFilter::kBlockSize});
}

}  // namespace
