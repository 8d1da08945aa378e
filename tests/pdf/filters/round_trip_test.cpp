// Data from independent encoders must come back through every way of reading, however it is cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdlib>
#include <string>

#include "codec/jpeg/jpeg_library.h"
#include "pdf/filters/data_filter.h"
#include "pdf/filters/stream_decoding.h"
#include "tests/support/codec/stream_fixtures.h"
#include "tests/support/codec/tiff_strip.h"
#include "tests/support/core/allocation.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/stream_encoders.h"
#include "tests/support/pdf/stream_readers.h"
#include "tests/support/pdf/test_document.h"

namespace {

using codec_test::Bytes;
using codec_test::TiffStrip;
using codec_test::ToBytes;

Bytes operator+(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Bytes EncodeByTiff(uint16_t compression, const Bytes& data) {
  return TiffStrip({compression, static_cast<int32_t>(data.size()), 1}, data).Encoded();
}

constexpr int kJpegWidth = 201;
constexpr int kJpegHeight = 150;

// Without an Adobe marker, which would settle the colour transform.
Bytes EncodeByLibjpeg(J_COLOR_SPACE space, int components, bool progressive) {
  jpeg_error_mgr errors;
  jpeg_compress_struct encoder;
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* file = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &file, &size);
  encoder.image_width = kJpegWidth;
  encoder.image_height = kJpegHeight;
  encoder.input_components = components;
  encoder.in_color_space = space;
  jpeg_set_defaults(&encoder);
  if (progressive) jpeg_simple_progression(&encoder);
  encoder.write_Adobe_marker = FALSE;
  jpeg_start_compress(&encoder, TRUE);
  jpeg_write_marker(&encoder, JPEG_COM, Bytes(5000).data(), 5000);
  for (int y = 0; y < kJpegHeight; ++y) {
    Bytes row = codec_test::Noise(kJpegWidth * components, y + 1);
    JSAMPROW samples = row.data();
    jpeg_write_scanlines(&encoder, &samples, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  const Bytes encoded(file, file + size);
  std::free(file);
  return encoded;
}

Bytes DecodeByLibjpeg(const Bytes& file, J_COLOR_SPACE stored_space) {
  jpeg_error_mgr errors;
  jpeg_decompress_struct decoder;
  decoder.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, file.data(), file.size());
  jpeg_read_header(&decoder, TRUE);
  decoder.jpeg_color_space = stored_space;
  jpeg_start_decompress(&decoder);
  const size_t pitch = kJpegWidth * decoder.output_components;
  Bytes pixels(pitch * kJpegHeight);
  for (int y = 0; y < kJpegHeight; ++y) {
    JSAMPROW samples = &pixels[y * pitch];
    jpeg_read_scanlines(&decoder, &samples, 1);
  }
  jpeg_destroy_decompress(&decoder);
  return pixels;
}

testing::AssertionResult Gives(const StreamReading& reading, const Bytes& expected) {
  if (reading.failed) return testing::AssertionFailure() << "failed";
  if (reading.data == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << reading.data.size() << " bytes for " << expected.size() << ", differing from byte "
         << std::ranges::mismatch(reading.data, expected).in2 - expected.begin();
}

class RoundTrip : public testing::Test {
 protected:
  // `entries` are those of the stream's dictionary. An image filter is the only one, and is read
  // whole as that of an inline image.
  static void Expect(const std::string& entries, const Bytes& encoded, const Bytes& plain) {
    SCOPED_TRACE(entries);
    TestDocument pdf(StreamObject(7, entries, encoded));
    const CPDF_Dictionary& dictionary = *pdf.Stream(7)->GetDict();
    for (const size_t size : {1, 7, 4096, 1 << 20}) {
      EXPECT_TRUE(Gives(FeedInPieces(dictionary, encoded, size), plain)) << "pieces of " << size;
    }

    ToyCipher cipher;
    TestDocument encrypted(StreamObject(7, entries, ToyCipher::Encrypt(encoded, 7, 0)), &cipher);
    for (const CPDF_Stream* stream :
         {pdf.AddStream("<<" + entries + ">>", encoded), pdf.Stream(7), encrypted.Stream(7)}) {
      EXPECT_TRUE(Gives(ReadInBlocks(stream, 333), plain));
      EXPECT_TRUE(Gives(ReadInBlocks(stream, 50000), plain));
      EXPECT_TRUE(
          Gives(dictionary.KeyExist("Width") ? ReadImage(stream) : ReadWhole(stream), plain));
    }
    EXPECT_EQ(cipher.open_contexts(), 0);
  }

  static StreamReading ReadImage(const CPDF_Stream* stream) {
    const CPDF_Dictionary& image = *stream->GetDict();
    HeapArray<uint8_t> rows;
    const int64_t consumed = PDF_DecodeInlineImage(
        ReadWhole(stream).data, image.GetInteger("Width"), image.GetInteger("Height"),
        image.GetStringView("Filter"), image.GetDict("DecodeParms"), rows);
    return {{rows.begin(), rows.end()}, consumed == kDecodeFailed};
  }

  const ScopedPdfModules modules_;
  const Bytes plain_ =
      codec_test::CompressibleData(40000) + Bytes(50000) + codec_test::Noise(25003);
};

TEST_F(RoundTrip, SingleFilters) {
  const Bytes junk = ToBytes("junk behind the end");
  Expect("/Filter /ASCIIHexDecode", EncodeHex(plain_) + ToBytes(">") + junk, plain_);
  Expect("/Filter /ASCII85Decode", EncodeAscii85(plain_) + ToBytes("~>") + junk, plain_);
  Expect("/Filter /FlateDecode", EncodeFlate(plain_) + junk, plain_);
  Expect("/Filter /LZWDecode", EncodeByTiff(COMPRESSION_LZW, plain_) + junk, plain_);
  Expect("/Filter /RunLengthDecode", EncodeByTiff(COMPRESSION_PACKBITS, plain_) + Bytes{128} + junk,
         plain_);
}

TEST_F(RoundTrip, DataWithoutItsEndMarker) {
  Expect("/Filter /AHx", ToBytes("41 4"), ToBytes("A@"));
  Expect("/Filter /A85", EncodeAscii85(plain_), plain_);
  Expect("/Filter /RunLengthDecode", EncodeByTiff(COMPRESSION_PACKBITS, plain_), plain_);

  // zlib may have taken all the input and still hold output for the next block: the last match
  // of a run of zeros reaches past the first block for some size within a match's length of it.
  for (size_t size = CKV_DataFilter::kBlockSize; size < CKV_DataFilter::kBlockSize + 300;
       size += 3) {
    Bytes encoded = EncodeFlate(Bytes(size));
    encoded.resize(encoded.size() - 4);
    Expect("/Filter /Fl", encoded, Bytes(size));
  }
}

TEST_F(RoundTrip, LzwExampleOfTheStandard) {
  Expect("/Filter /LZW", {0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01},
         {45, 45, 45, 45, 45, 65, 45, 45, 45, 66});
}

TEST_F(RoundTrip, LzwWidensItsCodesByEarlyChange) {
  // Literal codes only: each but the first adds an entry, until the table is full.
  const Bytes plain = codec_test::Noise(5000);
  for (const uint32_t early_change : {0, 1}) {
    std::string digits;
    for (uint32_t i = 0; i < plain.size(); ++i) {
      const int width = std::clamp<int>(std::bit_width(257 + i + early_change), 9, 12);
      digits += std::bitset<12>(plain[i]).to_string().substr(12 - width);
    }
    Expect("/Filter /LZW /DecodeParms <</EarlyChange " + std::to_string(early_change) + ">>",
           codec_test::PackBits(digits), plain);
  }
}

TEST_F(RoundTrip, ChainsOfThree) {
  const Bytes packed = EncodeByTiff(COMPRESSION_PACKBITS, plain_) + Bytes{128};
  Expect("/Filter [/A85 /Fl /RunLengthDecode]", EncodeAscii85(EncodeFlate(packed)) + ToBytes("~>"),
         plain_);
  Expect("/Filter [/AHx /LZW /A85]",
         EncodeHex(EncodeByTiff(COMPRESSION_LZW, EncodeAscii85(plain_))), plain_);
  const Bytes zeros(300000);
  Expect("/Filter [/Fl /Fl /Fl]", EncodeFlate(EncodeFlate(EncodeFlate(zeros))), zeros);
}

TEST_F(RoundTrip, PngPredictorWithAShortLastRow) {
  const Bytes encoded = EncodeFlate(EncodePngRows(plain_, 600, 6));
  const std::string parameters = "<</Predictor 15 /Colors 3 /BitsPerComponent 16 /Columns 100>>";
  Expect("/Filter /Fl /DecodeParms " + parameters, encoded, plain_);
  Expect("/Filter [/Fl] /DecodeParms " + parameters, encoded, plain_);
  Expect("/Filter [/AHx /Fl] /DecodeParms [null " + parameters + "]", EncodeHex(encoded), plain_);
}

TEST_F(RoundTrip, TiffPredictorAtEveryDepth) {
  const auto entries = [](const char* filter, int colors, int bits, int columns) {
    return std::string(filter) + " /DecodeParms <</Predictor 2 /Colors " + std::to_string(colors) +
           " /BitsPerComponent " + std::to_string(bits) + " /Columns " + std::to_string(columns) +
           ">>";
  };
  for (const int32_t bits : {8, 16}) {
    const Bytes plain = codec_test::Noise(50 * 40 * 3 * bits / 8);
    Bytes native = plain;
    for (size_t i = 0; bits == 16 && i < native.size(); i += 2) std::swap(native[i], native[i + 1]);
    const TiffStrip strip({COMPRESSION_LZW, 50, 40, 3, bits, PREDICTOR_HORIZONTAL}, native);
    Expect(entries("/Filter /LZW", 3, bits, 50), strip.Encoded(), plain);
  }
  Expect(entries("/Filter /Fl", 2, 4, 3), EncodeFlate(Bytes{0x1F, 0x21, 0xF3, 0x55, 0x11}),
         {0x1F, 0x30, 0x23, 0x55, 0x66});
  Expect(entries("/Filter /Fl", 2, 2, 2), EncodeFlate(Bytes{0b11'01'10'11}), {0b11'01'01'00});
  Expect(entries("/Filter /Fl", 2, 1, 4), EncodeFlate(Bytes{0b10'01'11'00}), {0b10'11'00'00});
}

TEST_F(RoundTrip, FaxCodings) {
  const struct {
    const char* parameters;
    uint16_t compression;
    uint32_t options = 0;
    int mode = FAXMODE_CLASSF;
  } kCodings[] = {
      {"/K -1", COMPRESSION_CCITTFAX4},
      {"/K 0", COMPRESSION_CCITTFAX3, 0, FAXMODE_CLASSIC},
      {"/K 0 /EndOfLine true", COMPRESSION_CCITTFAX3},
      {"/K 0 /EncodedByteAlign true", COMPRESSION_CCITTRLE},
      {"/K 0 /EndOfLine true /EncodedByteAlign true", COMPRESSION_CCITTFAX3, GROUP3OPT_FILLBITS},
      {"/K 4", COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING},
      {"/K 4 /EndOfLine true", COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, FAXMODE_CLASSIC},
  };
  const Bytes pixels = codec_test::TextPage(1728, 120).pixels;
  const Bytes inverted = codec_test::Inverted(pixels);
  for (const auto& [parameters, compression, options, mode] : kCodings) {
    const Bytes encoded =
        TiffStrip({compression, 1728, 120, 1, 1, PREDICTOR_NONE, options, mode}, inverted)
            .Encoded();
    const std::string entries = std::string("/Filter /CCITTFaxDecode /DecodeParms <<") + parameters;
    Expect(entries + ">> /Width 1728 /Height 120", encoded, pixels);

    // Without a row count, the data itself must tell where it ends.
    TestDocument pdf;
    const CPDF_Dictionary* open_ended = pdf.ParseDict("<<" + entries + " /BlackIs1 true>> >>");
    for (const size_t size : {1, 5000})
      EXPECT_TRUE(Gives(FeedInPieces(*open_ended, encoded, size), inverted)) << parameters;
  }
}

TEST_F(RoundTrip, JpegImagesOfOneAndOfSeveralScans) {
  const struct {
    int components;
    J_COLOR_SPACE space;
    J_COLOR_SPACE by_default;
    J_COLOR_SPACE overridden;
    const char* parameters;
  } kImages[] = {
      {1, JCS_GRAYSCALE, JCS_GRAYSCALE, JCS_GRAYSCALE, "<</ColorTransform 1>>"},
      {3, JCS_RGB, JCS_YCbCr, JCS_RGB, "<</ColorTransform 0>>"},
      {4, JCS_CMYK, JCS_CMYK, JCS_YCCK, "<</ColorTransform 1>>"},
  };
  const std::string entries = "/Filter /DCTDecode /Width " + std::to_string(kJpegWidth) +
                              " /Height " + std::to_string(kJpegHeight);
  for (const auto& [components, space, by_default, overridden, parameters] : kImages) {
    for (const bool progressive : {false, true}) {
      SCOPED_TRACE(testing::Message() << components << " components, progressive " << progressive);
      const Bytes file = EncodeByLibjpeg(space, components, progressive);
      Expect(entries, file, DecodeByLibjpeg(file, by_default));
      TestDocument pdf(StreamObject(1, entries + "/DecodeParms" + parameters, file));
      EXPECT_TRUE(Gives(ReadImage(pdf.Stream(1)), DecodeByLibjpeg(file, overridden)));
    }
  }
  TestDocument pdf(StreamObject(1, entries, "no JPEG"));
  EXPECT_TRUE(Gives(ReadInBlocks(pdf.Stream(1), 10), {}));
  EXPECT_TRUE(ReadImage(pdf.Stream(1)).failed);
}

TEST_F(RoundTrip, RunningOutOfMemoryIsReportedAndLeaksNothing) {
  const Bytes plain = codec_test::CompressibleData(3000);
  const Bytes encoded = EncodeAscii85(
      EncodeByTiff(COMPRESSION_PACKBITS,
                   EncodeByTiff(COMPRESSION_LZW, EncodeFlate(EncodePngRows(plain, 99, 1)))));
  TestDocument pdf(StreamObject(1,
                                "/Filter [/AHx /A85 /RunLengthDecode /LZW /Fl] /DecodeParms"
                                "[null null null null <</Predictor 12 /Columns 99>>]",
                                EncodeHex(encoded)));
  const CPDF_Stream* stream = pdf.Stream(1);
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    const StreamReading reading = ReadInBlocks(stream, 1000);
    EXPECT_TRUE(reading.failed ? scope.failed() : reading.data == plain) << scope.requests();
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    const StreamReading reading = ReadWhole(stream);
    EXPECT_TRUE(reading.failed ? scope.failed() : reading.data == plain) << scope.requests();
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

}  // namespace
