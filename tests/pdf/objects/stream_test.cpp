/*
 * Checks how streams give up their bytes, whether these lie in memory or in a part of a file, and
 * raw or decoded. The accessor tests show who owns the buffer, and the last test that decryption
 * happens below the filters, so that raw reads are decrypted too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/streams/memory_stream.h"
#include "pdf/objects/stream_accessor.h"
#include "tests/support/core/string_printers.h"
#include "tests/support/pdf/stream_readers.h"
#include "tests/support/pdf/test_document.h"

namespace {

const std::vector<uint8_t> kFile = {'0', '1', '2', '3', '4', '5'};

PDF_Owned<CPDF_Stream> StreamInFile(uint64_t offset, uint64_t size) {
  // The stream owns the file from here on, hence the release.
  const PDF_StreamLocation location = {KV_CreateMemoryRead(kFile).release(), /*owns_file=*/true,
                                       offset, size};
  return PDF_New<CPDF_Stream>(location, nullptr);
}

TEST(Stream, RawReadsStayInsideTheData) {
  TestDocument pdf;
  const auto in_file = StreamInFile(1, 4);
  uint8_t bytes[2] = {};
  for (const CPDF_Stream* stream : {pdf.AddStream("<< >>", "1234"), in_file.get()}) {
    // With four bytes of data, two from offset 2 fit and two from offset 3 do not. UINT64_MAX + 2
    // would wrap round to 1, so the bounds check must not add the two. An empty read succeeds at
    // any offset tried.
    EXPECT_TRUE(stream->ReadRawData(2, bytes));
    EXPECT_EQ(CKV_ByteStringView(bytes, 2), "34");
    EXPECT_FALSE(stream->ReadRawData(3, bytes));
    EXPECT_FALSE(stream->ReadRawData(UINT64_MAX, bytes));
    EXPECT_TRUE(stream->ReadRawData(9, {}));
  }
  EXPECT_FALSE(CPDF_Stream(PDF_StreamLocation{.size = 2}, nullptr).ReadRawData(0, bytes));
}

TEST(Stream, AFailedReadGivesNoData) {
  // Bytes 4 to 7 of a file of six: the range is only partly there, and no part of it is given out.
  const auto beyond_file = StreamInFile(4, 4);
  EXPECT_EQ(ReadWhole(beyond_file.get()), (StreamReading{{}, true}));
  EXPECT_EQ(ReadInBlocks(beyond_file.get(), 4), (StreamReading{{}, true}));
  EXPECT_EQ(beyond_file->Clone(), nullptr);
  EXPECT_EQ(ReadWhole(StreamInFile(9, 0).get()), StreamReading());
}

TEST(StreamAccessor, BorrowsMemoryAndOwnsWhatItReads) {
  TestDocument pdf;
  const CPDF_Stream* in_memory = pdf.AddStream("<</Filter /AHx>>", "41");
  CPDF_StreamAccessor accessor;
  ASSERT_TRUE(accessor.LoadAllData(in_memory, /*raw=*/true));
  EXPECT_EQ(accessor.GetData(), in_memory->memory().data());
  const HeapArray<uint8_t> copy = accessor.DetachData();
  // Borrowed memory belongs to the stream, so detaching copies it. Data read from a file is the
  // accessor's own: it is handed over as it is, and the accessor is left empty.
  EXPECT_NE(copy.data(), accessor.GetData());
  EXPECT_EQ(CKV_ByteStringView(copy.span()), "41");

  const auto in_file = StreamInFile(1, 4);
  ASSERT_TRUE(accessor.LoadAllData(in_file.get()));
  const uint8_t* own = accessor.GetData();
  EXPECT_EQ(accessor.DetachData().data(), own);
  EXPECT_EQ(accessor.GetSize(), 0u);
  EXPECT_FALSE(accessor.LoadAllData(in_memory->GetDict()));
}

TEST(Stream, IsDecryptedWithItsOwnNumbersEvenWhenReadRaw) {
  const std::vector<uint8_t> plain(40, 'A');
  ToyCipher cipher;
  // The replacement changes the object's header from "3 0" to "3 2", to match the generation it
  // was encrypted with.
  TestDocument pdf(
      StreamObject(3, "/Filter /AHx", ToyCipher::Encrypt(plain, 3, 2)).replace(1, 3, "3 2"),
      &cipher);
  // The copy is decrypted but still hex text: forty letters A, of which each pair decodes to 0xAA.
  const auto copy = PDF_Cast<CPDF_Stream>(pdf.Stream(3)->Clone());
  EXPECT_EQ(std::vector(copy->memory().begin(), copy->memory().end()), plain);

  // A reader that is dropped before the end still ends its context.
  EXPECT_EQ(ReadInBlocks(pdf.Stream(3), 1, /*limit=*/1).data, std::vector<uint8_t>{0xAA});
  EXPECT_EQ(cipher.open_contexts(), 0);
}

}  // namespace
