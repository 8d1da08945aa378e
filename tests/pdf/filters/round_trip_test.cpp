// Data from independent encoders must come back through every way of reading, however it is cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdlib>
#include <string>

#include "codec/fax/fax_module.h"
#include "codec/jpeg/jpeg_library.h"
#include "codec/jpeg/jpeg_module.h"
#include "pdf/filters/data_filter.h"
#include "pdf/filters/stream_decoding.h"
#include "pdf/module_manager.h"
#include "tests/support/codec/jpeg_provider.h"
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

// The data goes in as one row of `data.size()` samples, so that no row end falls inside it.
Bytes EncodeByTiff(uint16_t compression, const Bytes& data) {
  return TiffStrip({compression, static_cast<int32_t>(data.size()), 1}, data).Encoded();
}

// Neither side is a multiple of 8, so the blocks at the right and lower edges are only partly
// image: 201 is 25 * 8 + 1 and 150 is 18 * 8 + 6.
constexpr int kJpegWidth = 201;
constexpr int kJpegHeight = 150;

// By default without an Adobe marker, which would settle the colour transform, and stored as the
// library chooses.
Bytes EncodeByLibjpeg(J_COLOR_SPACE space, int components, bool progressive,
                      J_COLOR_SPACE stored = JCS_UNKNOWN, bool adobe = false) {
  Bytes samples;
  for (int y = 0; y < kJpegHeight; ++y) {
    const Bytes row = codec_test::Noise(kJpegWidth * components, y + 1);
    samples.insert(samples.end(), row.begin(), row.end());
  }
  return EncodeJpeg(samples, kJpegWidth,
                    {.space = space,
                     .components = components,
                     .stored = stored,
                     .progressive = progressive,
                     .adobe_marker = adobe,
                     .comment_size = 5000});
}

// Gives the reference pixels: JPEG coding loses detail, so the samples that went into the encoder
// cannot be the expected result. `file` must be intact, as the handlers of jpeg_std_error end the
// process on a fatal error.
Bytes DecodeByLibjpeg(const Bytes& file, J_COLOR_SPACE stored_space) {
  jpeg_error_mgr errors;
  jpeg_decompress_struct decoder;
  decoder.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, file.data(), file.size());
  jpeg_read_header(&decoder, TRUE);
  // jpeg_read_header has guessed the stored space and chosen an output space; only the guess is
  // replaced, which has to happen before decompression starts. With JCS_RGB three components come
  // out as stored, with JCS_YCbCr they are converted to RGB, and with JCS_YCCK four are converted
  // to CMYK.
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

// A failed reading does not pass even if its bytes are right. Where one side is a prefix of the
// other, the reported position is the shorter length: "ab" read for "abc" differs from byte 2.
testing::AssertionResult Gives(const StreamReading& reading, const Bytes& expected) {
  if (reading.failed) return testing::AssertionFailure() << "failed";
  if (reading.data == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << reading.data.size() << " bytes for " << expected.size() << ", differing from byte "
         << std::ranges::mismatch(reading.data, expected).in2 - expected.begin();
}

// Tests give `Expect` a filter entry, the encoded data and the plain bytes; it takes the data
// through pieces, blocks and a whole read and demands the same result from each.
class RoundTrip : public testing::Test {
 protected:
  // `entries` are those of the stream's dictionary. An image filter is the only one, and is read
  // whole as that of an inline image.
  static void Expect(const std::string& entries, const Bytes& encoded, const Bytes& plain) {
    SCOPED_TRACE(entries);
    TestDocument pdf(StreamObject(7, entries, encoded));
    const CPDF_Dictionary& dictionary = *pdf.Stream(7)->GetDict();
    // Single bytes put a cut between any two bytes, also inside codes and markers; 1 << 20 exceeds
    // the encoded data of these tests, so there it arrives at once.
    for (const size_t size : {1, 7, 4096, 1 << 20}) {
      EXPECT_TRUE(Gives(FeedInPieces(dictionary, encoded, size), plain)) << "pieces of " << size;
    }

    ToyCipher cipher;
    // The 7 and 0 given to `Encrypt` must match the object that the stream is stored as, or
    // decryption would not restore `encoded`.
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

  // ReadWhole serves here to fetch bytes that are still encoded; the image filter itself is
  // applied by PDF_DecodeInlineImage, which reports a failure through the count it returns.
  // `DecodeParms` is absent in some JPEG cases.
  static StreamReading ReadImage(const CPDF_Stream* stream) {
    const CPDF_Dictionary& image = *stream->GetDict();
    HeapArray<uint8_t> rows;
    const int64_t consumed = PDF_DecodeInlineImage(
        ReadWhole(stream).data, image.GetInteger("Width"), image.GetInteger("Height"),
        image.GetStringView("Filter"), image.GetDict("DecodeParms"), rows);
    return {{rows.begin(), rows.end()}, consumed == kDecodeFailed};
  }

  const ScopedPdfModules modules_;
  // Repetitive data, zeros and noise, 115,003 bytes in all. As that is 4 * 28,750 + 3, the last
  // ASCII85 group is a short one of three bytes, and rows of 600 bytes leave a last row of 403.
  const Bytes plain_ =
      codec_test::CompressibleData(40000) + Bytes(50000) + codec_test::Noise(25003);
};

TEST_F(RoundTrip, SingleFilters) {
  const Bytes junk = ToBytes("junk behind the end");
  Expect("/Filter /ASCIIHexDecode", EncodeHex(plain_) + ToBytes(">") + junk, plain_);
  Expect("/Filter /ASCII85Decode", EncodeAscii85(plain_) + ToBytes("~>") + junk, plain_);
  Expect("/Filter /FlateDecode", EncodeFlate(plain_) + junk, plain_);
  Expect("/Filter /LZWDecode", EncodeByTiff(COMPRESSION_LZW, plain_) + junk, plain_);
  // TIFF's PackBits codes runs as RunLengthDecode does but has no end marker. The byte 128
  // supplies it; without it the junk would be read as further runs.
  Expect("/Filter /RunLengthDecode", EncodeByTiff(COMPRESSION_PACKBITS, plain_) + Bytes{128} + junk,
         plain_);
}

TEST_F(RoundTrip, DataWithoutItsEndMarker) {
  // The space is skipped, and the lone last digit counts as if a 0 followed it: 41 gives A, and 4
  // gives 0x40, which is @.
  Expect("/Filter /AHx", ToBytes("41 4"), ToBytes("A@"));
  Expect("/Filter /A85", EncodeAscii85(plain_), plain_);
  Expect("/Filter /RunLengthDecode", EncodeByTiff(COMPRESSION_PACKBITS, plain_), plain_);

  // zlib may have taken all the input and still hold output for the next block: the last match
  // of a run of zeros reaches past the first block for some size within a match's length of it.
  for (size_t size = CKV_DataFilter::kBlockSize; size < CKV_DataFilter::kBlockSize + 300;
       size += 3) {
    Bytes encoded = EncodeFlate(Bytes(size));
    // Drops the four bytes of the Adler-32 checksum, so zlib never reports the end of the stream;
    // all `size` zeros must be delivered even so.
    encoded.resize(encoded.size() - 4);
    Expect("/Filter /Fl", encoded, Bytes(size));
  }
}

TEST_F(RoundTrip, LzwExampleOfTheStandard) {
  // In 9-bit codes this is 256 (clear), 45, 258, 258, 65, 259, 66, 257 (end). The first 258 comes
  // before its entry is complete and means the previous string plus that string's first byte, 45
  // 45. Later 259 stands for 45 45 45.
  Expect("/Filter /LZW", {0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01},
         {45, 45, 45, 45, 45, 65, 45, 45, 45, 66});
}

TEST_F(RoundTrip, LzwWidensItsCodesByEarlyChange) {
  // Literal codes only: each but the first adds an entry, until the table is full.
  const Bytes plain = codec_test::Noise(5000);
  for (const uint32_t early_change : {0, 1}) {
    std::string digits;
    for (uint32_t i = 0; i < plain.size(); ++i) {
      // Counting codes from 0, EarlyChange 1 makes code 254 the first of 10 bits, as 257 + 254 + 1
      // is 512; with 0 it is code 255. From code 3838 or 3839 on the sum would need 13 bits, and
      // the clamp keeps the width at 12.
      const int width = std::clamp<int>(std::bit_width(257 + i + early_change), 9, 12);
      digits += std::bitset<12>(plain[i]).to_string().substr(12 - width);
    }
    Expect("/Filter /LZW /DecodeParms <</EarlyChange " + std::to_string(early_change) + ">>",
           codec_test::PackBits(digits), plain);
  }
}

TEST_F(RoundTrip, ChainsOfThree) {
  // Filters are applied in the order of their names, so the data is encoded from the last name to
  // the first, and this is the innermost layer.
  const Bytes packed = EncodeByTiff(COMPRESSION_PACKBITS, plain_) + Bytes{128};
  Expect("/Filter [/A85 /Fl /RunLengthDecode]", EncodeAscii85(EncodeFlate(packed)) + ToBytes("~>"),
         plain_);
  Expect("/Filter [/AHx /LZW /A85]",
         EncodeHex(EncodeByTiff(COMPRESSION_LZW, EncodeAscii85(plain_))), plain_);
  const Bytes zeros(100000);  // 47 bytes, which the decode bound lets expand to 187,736
  Expect("/Filter [/Fl /Fl /Fl]", EncodeFlate(EncodeFlate(EncodeFlate(zeros))), zeros);
}

TEST_F(RoundTrip, PngPredictorWithAShortLastRow) {
  // A row takes 3 * 16 * 100 / 8 = 600 bytes and a pixel 6. The 115,003 bytes fill 191 rows and
  // 403 bytes of another, which must come out although its row is incomplete.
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
    // libtiff takes 16-bit samples as machine words, here low byte first, while PDF data has the
    // high byte first. Unswapped, the differences would be formed from the wrong values.
    for (size_t i = 0; bits == 16 && i < native.size(); i += 2) std::swap(native[i], native[i + 1]);
    const TiffStrip strip({COMPRESSION_LZW, 50, 40, 3, bits, PREDICTOR_HORIZONTAL}, native);
    Expect(entries("/Filter /LZW", 3, bits, 50), strip.Encoded(), plain);
  }
  // Each sample adds its left neighbour of the same colour, modulo 16: after (1,F), the pair (2,1)
  // gives (3,0) and (F,3) gives (2,3). The second row starts anew and ends after two of its three
  // pixels, (5,5) and (6,6).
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
    // FAXMODE_CLASSF leaves out the return-to-control code behind the last row and FAXMODE_CLASSIC
    // writes it, so data with and without it is read.
    int mode = FAXMODE_CLASSF;
  } kCodings[] = {
      {"/K -1", COMPRESSION_CCITTFAX4},
      {"/K 0", COMPRESSION_CCITTFAX3, 0, FAXMODE_CLASSIC},
      {"/K 0 /EndOfLine true", COMPRESSION_CCITTFAX3},
      {"/K 0 /EncodedByteAlign true", COMPRESSION_CCITTRLE},
      {"/K 0 /EndOfLine true /EncodedByteAlign true", COMPRESSION_CCITTFAX3, GROUP3OPT_FILLBITS},
      // End-of-line codes that fill bits end on a byte boundary are taken where not asked for.
      {"/K 0 /EncodedByteAlign true", COMPRESSION_CCITTFAX3, GROUP3OPT_FILLBITS},
      {"/K 4 /EncodedByteAlign true", COMPRESSION_CCITTFAX3,
       GROUP3OPT_2DENCODING | GROUP3OPT_FILLBITS},
      // Data that opens with one has an end-of-line code behind every row, aligned or not.
      {"/K 4 /EncodedByteAlign true", COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING},
      {"/K 4", COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING},
      {"/K 4 /EndOfLine true", COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, FAXMODE_CLASSIC},
  };
  const Bytes pixels = codec_test::TextPage(1728, 120).pixels;
  // libtiff's fax coder takes 1 bits as black, while CCITTFaxDecode puts out 0 for black unless
  // BlackIs1 is set. Hence the inverted page is encoded and `pixels` expected.
  const Bytes inverted = codec_test::Inverted(pixels);
  for (const auto& [parameters, compression, options, mode] : kCodings) {
    const Bytes encoded =
        TiffStrip({compression, 1728, 120, 1, 1, PREDICTOR_NONE, options, mode}, inverted)
            .Encoded();
    // The parameter dictionary stays open: it is closed at once for the image reading, but only
    // behind BlackIs1 for the open-ended one. Columns is left to its default, 1728.
    const std::string entries = std::string("/Filter /CCITTFaxDecode /DecodeParms <<") + parameters;
    Expect(entries + ">> /Width 1728 /Height 120", encoded, pixels);

    // Without a row count, the data itself must tell where it ends.
    TestDocument pdf;
    const CPDF_Dictionary* open_ended = pdf.ParseDict("<<" + entries + " /BlackIs1 true>> >>");
    for (const size_t size : {1, 5000})
      EXPECT_TRUE(Gives(FeedInPieces(*open_ended, encoded, size), inverted)) << parameters;
  }

  // Aligned rows that each open with an end-of-line code: no padding follows the code.
  uint8_t* encoded = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(CCodec_FaxModule().Encode(pixels.data(), 1728, 120, 1728 / 8, &encoded, &size,
                                        FaxMode::kGroup3OneDimensional, true, 0));
  const Bytes own(encoded, encoded + size);
  KV_Free(encoded);
  Expect(
      "/Filter /CCITTFaxDecode /DecodeParms <</EndOfLine true /EncodedByteAlign true>> "
      "/Width 1728 /Height 120",
      own, pixels);
}

TEST_F(RoundTrip, JpegImagesOfOneAndOfSeveralScans) {
  // Without ColorTransform only three components are transformed; an Adobe marker decides.
  const struct {
    int components;
    J_COLOR_SPACE stored;
    bool adobe;
    const char* parameters;
    // The space that the decoder must assume, used for the reference pixels. It differs from
    // `stored` where the dictionary or the default overrules the data: YCbCr with ColorTransform 0
    // and no Adobe marker is taken as RGB, so its components come out unconverted.
    J_COLOR_SPACE decoded_as;
  } kImages[] = {
      {1, JCS_GRAYSCALE, false, "", JCS_GRAYSCALE},
      {1, JCS_GRAYSCALE, false, "<</ColorTransform 1>>", JCS_GRAYSCALE},
      {3, JCS_YCbCr, false, "", JCS_YCbCr},
      {3, JCS_YCbCr, false, "<</ColorTransform 0>>", JCS_RGB},
      {3, JCS_YCbCr, false, "<</ColorTransform 1>>", JCS_YCbCr},
      {3, JCS_YCbCr, true, "<</ColorTransform 0>>", JCS_YCbCr},
      // Marked as RGB by its component identifiers only.
      {3, JCS_RGB, false, "", JCS_YCbCr},
      {3, JCS_RGB, false, "<</ColorTransform 0>>", JCS_RGB},
      {4, JCS_CMYK, false, "", JCS_CMYK},
      {4, JCS_CMYK, false, "<</ColorTransform 0>>", JCS_CMYK},
      {4, JCS_CMYK, false, "<</ColorTransform 1>>", JCS_YCCK},
      {4, JCS_CMYK, true, "<</ColorTransform 1>>", JCS_CMYK},
      {4, JCS_YCCK, true, "<</ColorTransform 0>>", JCS_YCCK},
  };
  const std::string entries = "/Filter /DCTDecode /Width " + std::to_string(kJpegWidth) +
                              " /Height " + std::to_string(kJpegHeight);
  for (const auto& [components, stored, adobe, parameters, decoded_as] : kImages) {
    const J_COLOR_SPACE input = components == 1   ? JCS_GRAYSCALE
                                : components == 3 ? JCS_RGB
                                                  : JCS_CMYK;
    for (const bool progressive : {false, true}) {
      SCOPED_TRACE(testing::Message() << components << " components stored as " << stored
                                      << (adobe ? " with" : " without") << " an Adobe marker, "
                                      << parameters << ", progressive " << progressive);
      const Bytes file = EncodeByLibjpeg(input, components, progressive, stored, adobe);
      Expect(entries + (*parameters ? " /DecodeParms " : "") + parameters, file,
             DecodeByLibjpeg(file, decoded_as));
    }
  }
  TestDocument pdf(StreamObject(1, entries, "no JPEG"));
  // Data that is no JPEG at all counts as an empty stream when read in blocks, but as a failure
  // when decoded as an image.
  EXPECT_TRUE(Gives(ReadInBlocks(pdf.Stream(1), 10), {}));
  EXPECT_TRUE(ReadImage(pdf.Stream(1)).failed);
}

// What the PDF layer knows of the colour transform an outside implementation must be told. One that
// refuses it cannot give the right rows.
TEST_F(RoundTrip, AJpegProviderIsToldTheColorTransform) {
  testing::NiceMock<codec_test::MockJpegProvider> provider;
  int context = 0;
  int32_t components = 0;
  ON_CALL(provider, Start()).WillByDefault(testing::Return(&context));
  ON_CALL(provider, ReadHeader)
      .WillByDefault(
          [&](void*, int32_t* width, int32_t* height, int32_t* count, CCodec_ImageAttributes*) {
            *width = 2;
            *height = 1;
            *count = components;
            return kJpegHeaderRead;
          });
  ON_CALL(provider, StartScanline).WillByDefault(testing::Return(true));
  ON_CALL(provider, ReadScanline).WillByDefault([&](void*, uint8_t* row) {
    std::fill_n(row, 2 * components, 7);
    return true;
  });
  ICodec_JpegModule& module = *PDF_GetModuleManager()->GetJpegModule();
  module.SetExternalProvider(&provider);

  const struct {
    int32_t components;
    const char* parameters;
    bool transform;
  } kCases[] = {{3, "", true},
                {4, "", false},
                {3, "/DecodeParms <</ColorTransform 0>>", false},
                {4, "/DecodeParms <</ColorTransform 1>>", true}};
  TestDocument pdf;
  for (const auto& [count, parameters, transform] : kCases) {
    SCOPED_TRACE(testing::Message() << count << " components " << parameters);
    components = count;
    const CPDF_Dictionary& dictionary =
        *pdf.ParseDict(std::string("<</Filter /DCTDecode ") + parameters + ">>");
    for (const bool accepted : {true, false}) {
      EXPECT_CALL(provider, SetColorTransform(&context, transform))
          .WillOnce(testing::Return(accepted));
      // If accepted, the single row of 2 pixels comes back as 6 or 8 bytes of value 7; if refused,
      // the reading fails without delivering a byte.
      EXPECT_EQ(FeedInPieces(dictionary, ToBytes("JPEG"), 2),
                (StreamReading{accepted ? Bytes(2 * count, 7) : Bytes(), !accepted}));
    }
  }
  // The module outlives `provider`, so it must let go of the mock before that is destroyed.
  module.SetExternalProvider(nullptr);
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
  // Fetched before the allocation scopes begin, so that only the reading itself meets refused
  // allocations.
  const CPDF_Stream* stream = pdf.Stream(1);
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    const StreamReading reading = ReadInBlocks(stream, 1000);
    // A reading may fail only if an allocation was refused, and one that does not fail must be
    // complete. Data cut short without a failure is caught here.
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
