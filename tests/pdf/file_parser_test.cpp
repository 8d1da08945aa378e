/*
 * Checks how pages, stream data and strings come out of small PDF files built in memory. Files
 * made with FileOf have a table with matching offsets, while other tests use wrong stream lengths
 * or leave the table out. Contents of several parts are read as one joined stream that puts a
 * newline after each part, and the later tests measure the memory and the stored bytes which that
 * reading takes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/objects/stream_accessor.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/counting_read.h"
#include "tests/support/core/string_printers.h"
#include "tests/support/pdf/contents_file.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/stream_encoders.h"
#include "tests/support/pdf/stream_readers.h"
#include "tests/support/pdf/test_document.h"

namespace {

// A file of the objects, numbered from 1, with their cross-reference table, and what follows them
// outside the table.
std::string FileOf(std::span<const std::string> objects, std::string_view after = "") {
  std::string file = "%PDF-1.5\n";
  // The count includes the free entry of object 0.
  std::string table = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0 65535 f\n";
  for (const std::string& object : objects) {
    // Taken before the object is appended, so this is the offset at which it starts.
    table += std::to_string(file.size()) + " 0 n\n";
    file += object;
  }
  file += after;
  // The table follows the extra text, so the size of the file up to here is the offset that
  // startxref has to give.
  return file + table + "trailer <</Root 1 0 R>>\nstartxref\n" + std::to_string(file.size()) +
         "\n%%EOF";
}

TEST(FileParser, ReadsPagesThroughTheCrossReferenceTable) {
  const ScopedPdfModules modules;  // a joined Contents is read with FlateDecode
  // Object 5 gives object 3 a length of 9, so the first word endstream is data and not the end.
  // Object 4 names itself as its length, which yields no number, so its data ends at the next
  // endstream. The Kids also name their own parent, a loop that must add no page.
  const std::string objects[] = {
      "1 0 obj <</Pages 2 0 R>> endobj\n",
      "2 0 obj <</Resources <</Own 1>> /Kids [<</Contents [3 0 R 4 0 R]>> 2 0 R"
      " <</Resources <</Own 2>> /Contents 4 0 R>>]>> endobj\n",
      "3 0 obj <</Length 5 0 R>> stream\r\nendstream\nendstream endobj\n",
      "4 0 obj <</Length 4 0 R>> stream\nQ\nendstream endobj\n",
      "5 0 obj 9 endobj\n",
  };
  TestDocument pdf(FileOf(objects, "5 0 obj 2 endobj\n"));  // the last not in the table

  const auto pages = pdf.Pages();
  ASSERT_EQ(pages.size(), 2u);
  // The first page joins two parts, with a newline after each; the second has a single stream,
  // read as it is.
  const char* const kContents[] = {"endstream\nQ\n", "Q"};
  for (const int i : {0, 1}) {
    EXPECT_EQ(pages[i].resources->GetInteger("Own"), i + 1);
    CPDF_StreamAccessor contents;
    EXPECT_TRUE(contents.LoadAllData(pdf.Contents(pages[i])));
    EXPECT_EQ(CKV_ByteStringView(contents.span()), kContents[i]);
  }
}

// A part that the Contents names again is read again but stored once, so it earns for its
// stored bytes once: 10,000 names of a 2 KB part would earn for 20 MB that the file does not hold.
TEST(FileParser, ContentsStoreAPartNamedAgainOnce) {
  const ScopedPdfModules modules;
  const std::string objects[] = {
      "1 0 obj <</Pages 2 0 R>> endobj\n",
      "2 0 obj <</Kids [<</Contents [3 0 R 4 0 R 3 0 R 3 0 R]>>]>> endobj\n",
      "3 0 obj <</Length 3>> stream\n0 g\nendstream endobj\n",
      "4 0 obj <</Length 1>> stream\nQ\nendstream endobj\n",
  };
  TestDocument pdf(FileOf(objects));

  const auto pages = pdf.Pages();
  ASSERT_EQ(pages.size(), 1u);
  CPDF_StreamAccessor contents;
  EXPECT_TRUE(contents.LoadAllData(pdf.Contents(pages[0])));
  EXPECT_EQ(CKV_ByteStringView(contents.span()), "0 g\nQ\n0 g\n0 g\n");
  // 3 bytes for object 3, though it is named three times, and 1 for object 4.
  EXPECT_EQ(pdf.ContentsStoredSize(pages[0]), 4u);
}

TEST(FileParser, StreamsOfWrongLengthEndAtTheNextEndstream) {
  constexpr int kStreams = 300;
  std::string file, table = "xref\n0 " + std::to_string(kStreams + 2) + "\n0 65535 f\n";
  for (int number = 1; number <= kStreams + 1; ++number) {
    table += std::to_string(file.size()) + " 0 n\n";
    file += std::to_string(number) + " 0 obj <</Length 1>> stream\nq" + std::to_string(number);
    // Streams 1 to 299 get no endstream of their own, so the data of stream 1 runs on through the
    // text of 299 more objects, up to the endstream that closes stream 300.
    file += number == kStreams ? "\nendstream endobj\n" : "\n";
  }
  file += "endstream endobj\n";
  TestDocument pdf(file + table + "trailer <<>>\nstartxref\n" + std::to_string(file.size()));
  for (const uint32_t number : {1u, 150u, 300u, 301u}) {
    CPDF_StreamAccessor data;
    EXPECT_TRUE(data.LoadAllData(pdf.Stream(number)));
    const size_t start = file.find("stream\n", file.find(std::to_string(number) + " 0 obj")) + 7;
    const size_t end = file.find("\nendstream", start);
    EXPECT_EQ(CKV_ByteStringView(data.span()).AsStd(), file.substr(start, end - start)) << number;
  }
}

TEST(FileParser, ContentsOfManyPartsHoldNoneOfTheirData) {
  const ScopedPdfModules modules;
  const std::string part = "BT /F1 1 Tf (abc) Tj ET" + std::string(2000, ' ');
  const auto peak_for = [&](size_t parts) {
    std::string kids;
    for (size_t i = 0; i < parts; ++i) kids += i % 2 ? "3 0 R " : "4 0 R ";
    TestDocument pdf(
        "1 0 obj <</Pages 2 0 R>> endobj\n2 0 obj <</Contents [" + kids + "]>> endobj\n" +
        StreamObject(3, "/Filter /FlateDecode", EncodeFlate(CKV_ByteStringView(part).span())) +
        StreamObject(4, "", part) + "trailer <</Root 1 0 R>>");
    // Opened once the document is built, so that the memory of the file and its objects is not
    // counted.
    const AllocationScope scope;
    const StreamReading joined = ReadInBlocks(pdf.Contents(pdf.Pages().at(0)), 20480);
    EXPECT_FALSE(joined.failed);
    EXPECT_EQ(joined.data.size(), parts * (part.size() + 1));
    EXPECT_EQ(std::string(joined.data.end() - part.size() - 1, joined.data.end()), part + '\n');
    return scope.peak_bytes();
  };
  // The second thousand parts bring 1,000 * 2,024 bytes, about 2 MB of text, so a reader that kept
  // them would go far beyond the 100 KiB allowed here.
  EXPECT_LT(peak_for(2000), peak_for(1000) + (100 << 10));
}

// A joined Contents decodes each part once, as it is reached: a reading that stops in the first
// part reads no other, and a reading to the end reads each part's stored bytes once.
TEST(FileParser, ContentsDecodeEachPartOnceAsTheyAreRead) {
  const ScopedPdfModules modules;
  std::string part;
  for (int i = 0; i < 100000; ++i) part += "0 0 m 1 1 l S\n";
  const std::vector<uint8_t> packed = EncodeFlate(CKV_ByteStringView(part).span());
  std::vector<uint8_t> file;
  for (int i = 0; i < 8; ++i) file.insert(file.end(), packed.begin(), packed.end());
  CountingRead counting(file);
  // This vector owns the streams and the next one lends them to each ContentsFile. They read from
  // counting, which is declared earlier and so outlives them.
  std::vector<PDF_Owned<CPDF_Stream>> parts;
  std::vector<const CPDF_Stream*> pointers;
  for (uint64_t i = 0; i < 8; ++i) {
    PDF_Owned<CPDF_Dictionary> dictionary = PDF_New<CPDF_Dictionary>();
    ASSERT_TRUE(dictionary->SetAtName("Filter", "FlateDecode"));
    const PDF_StreamLocation location = {
        .file = &counting, .offset = i * packed.size(), .size = packed.size()};
    parts.push_back(PDF_New<CPDF_Stream>(location, std::move(dictionary)));
    pointers.push_back(parts.back().get());
  }
  for (const size_t limit : {size_t{1000}, SIZE_MAX}) {
    counting.bytes = 0;
    auto joined_file = std::make_unique<ContentsFile>(pointers);
    PDF_Owned<CPDF_Dictionary> dictionary = PDF_New<CPDF_Dictionary>();
    ASSERT_TRUE(dictionary->SetAtName("Filter", "FlateDecode"));
    const PDF_StreamLocation location = {
        .file = joined_file.get(), .owns_file = true, .size = joined_file->size()};
    const PDF_Owned<CPDF_Stream> joined = PDF_New<CPDF_Stream>(location, std::move(dictionary));
    // The stream owns the file from here on; without the release, both would delete it.
    joined_file.release();
    const StreamReading reading = ReadInBlocks(joined.get(), 20480, limit);
    EXPECT_FALSE(reading.failed);
    if (limit == 1000) {
      // A part is 100,000 lines of 14 bytes, so the first 1,000 bytes lie well inside the first
      // part and may cost no more than its stored bytes.
      EXPECT_LT(reading.data.size(), part.size());
      EXPECT_LE(counting.bytes, packed.size());
    } else {
      EXPECT_EQ(reading.data.size(), 8 * (part.size() + 1));
      EXPECT_EQ(counting.bytes, 8 * packed.size());
    }
  }
}

TEST(FileParser, DecodesStrings) {
  TestDocument pdf;
  // Balanced parentheses need no backslash. An octal escape takes at most three digits, so \0623
  // is the character 2 and then a 3. An escaped line end vanishes, and an unknown escape such as
  // \q keeps its letter.
  EXPECT_EQ(pdf.Parse("(a(b)\\)\\n\\101\\0623\\\r\nc\\q)")->GetString(), "a(b))\nA23cq");
  // A missing last digit counts as 0, so the lone 4 becomes 0x40.
  EXPECT_EQ(pdf.Parse("<41 4>")->GetString(), "A@");
  // A dictionary left open fails the whole array, with no partial result.
  EXPECT_EQ(pdf.Parse("[1 <</Open 2]"), nullptr);
}

}  // namespace
