/*
 * Tests Flate and LZW decoding, with and without PNG and TIFF predictors, against libpng, libtiff,
 * a reference LZW decoder and hand-worked rows. The fixture holds one module and the settings its
 * helpers pass on, so a test sets lzw_, early_change_ or cap_ before it calls Decode and reads
 * consumed_ afterwards. Lzw is the same fixture with LZW switched on. Data is decoded in one call
 * or row by row through a scanline decoder, and peak memory is bounded for inputs that claim or
 * unpack to far more than they should cost.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <bitset>
#include <string>

#include "codec/flate/flate_module.h"
#include "codec/flate/predictor.h"
#include "core/byte_reader.h"
#include "tests/support/codec/reference_decoders.h"
#include "tests/support/codec/tiff_strip.h"
#include "tests/support/core/allocation.h"

namespace codec_test {
namespace {

class Flate : public testing::Test {
 protected:
  // The module returns the number of input bytes used, or -1 on failure. Each call overwrites
  // consumed_, so it has to be checked before the next one.
  std::optional<Bytes> Decode(const Bytes& data, Codec_Predictor p = {}, uint32_t estimate = 0) {
    return Output([&](auto... out) {
      consumed_ = module_.DecodeFlateOrLzw(lzw_, data.data(), data.size(), early_change_,
                                           p.predictor, p.colors, p.bits_per_component, p.columns,
                                           estimate, out..., cap_);
      return consumed_ != -1;
    });
  }

  std::optional<Bytes> Encode(const Bytes& data, Codec_Predictor p = {}) {
    return Output([&](auto... out) {
      return module_.EncodeWithPredictor(data.data(), data.size(), p.predictor, p.colors,
                                         p.bits_per_component, p.columns, out...);
    });
  }

  // The image has one row of one 8-bit component, so width is also the row's length in bytes; the
  // tests read on past that single row.
  std::unique_ptr<ICodec_ScanlineDecoder> Decoder(const Bytes& data, int32_t width,
                                                  Codec_Predictor p, int32_t pitch = 0) {
    return module_.CreateDecoder(data.data(), data.size(), width, 1, 1, 8, p.predictor, p.colors,
                                 p.bits_per_component, p.columns, pitch);
  }

  CCodec_FlateModule module_;
  bool lzw_ = false;
  bool early_change_ = true;
  uint64_t cap_ = ICodec_FlateModule::kNoCap;
  int32_t consumed_ = 0;
};

TEST_F(Flate, InflatesWhateverTheEstimateAndStopsAtTheEndOfTheStream) {
  for (const Bytes& plain : {Bytes(), Bytes(300'000, 7), CompressibleData(100'000)}) {
    Bytes data = *Encode(plain);
    const auto size = static_cast<int32_t>(data.size());
    data.insert(data.end(), 5, 'x');
    // The estimate is only a hint: none, far too small, exact or nearly 4 GiB must all give the
    // same bytes.
    for (const size_t estimate : {size_t{0}, size_t{1}, plain.size(), size_t{0xFFFFFFFF}}) {
      EXPECT_TRUE(Decode(data, {}, estimate) == plain) << estimate;
      EXPECT_EQ(consumed_, size);
    }
  }
}

TEST_F(Flate, DamageEndsTheDataSilently) {
  const Bytes plain = CompressibleData(50'000);
  Bytes data = *Encode(plain);
  data.resize(data.size() / 2);
  const Bytes part = Decode(data).value();
  EXPECT_GT(part.size(), plain.size() / 4);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), plain.begin()));
  // Data without a valid zlib header gives an empty result, not a failure.
  EXPECT_EQ(Decode(ToBytes("not zlib")), Bytes());
}

TEST_F(Flate, ACapEndsTheDataThereWithoutFailing) {
  const Bytes plain = CompressibleData(100'000);
  const auto size = static_cast<int32_t>(plain.size());
  const Bytes flate = *Encode(plain);
  const Bytes lzw = TiffStrip({COMPRESSION_LZW, size, 1}, plain).Encoded();
  for (const bool lzw_data : {false, true}) {
    lzw_ = lzw_data;
    for (const uint64_t cap : {uint64_t{1}, uint64_t{54'321}, plain.size() + uint64_t{1}}) {
      cap_ = cap;
      const std::optional<Bytes> decoded = Decode(lzw_data ? lzw : flate);
      ASSERT_TRUE(decoded) << lzw_data << ' ' << cap;
      EXPECT_TRUE(*decoded == Bytes(plain.begin(), plain.begin() + std::min(cap, plain.size())))
          << lzw_data << ' ' << cap;
    }
  }
}

TEST_F(Flate, TheOutputLimitStopsABombEarly) {
  const Bytes data = *Encode(Bytes(4'000'000));
  module_.SetMaxOutputSize(4'000'000);
  EXPECT_TRUE(Decode(data));
  // Unlike the cap, the limit fails the call instead of shortening the data, and output of exactly
  // the limit still passes. The peak below shows that inflating stops near the limit, long before
  // 4,000,000 bytes.
  module_.SetMaxOutputSize(3'999'999);
  EXPECT_FALSE(Decode(data));
  module_.SetMaxOutputSize(100'000);
  const AllocationScope scope;
  EXPECT_FALSE(Decode(data));
  EXPECT_LT(scope.peak_bytes(), 300'000u);
}

TEST_F(Flate, CompressesInSteps) {
  const Bytes plain = CompressibleData(20'000);
  z_stream* stream = module_.CreateCompressStream();
  module_.SetCompressInput(stream, plain.data(), plain.size());
  Bytes data;
  // The last argument asks for the end of the stream once all input is taken, and the loop runs
  // until the status is no longer Z_OK. size goes in as the room in piece and comes back as the
  // bytes written.
  for (int status = Z_OK; status == Z_OK;) {
    uint8_t piece[100];
    int32_t size = sizeof piece;
    status = module_.CompressStep(stream, piece, &size, stream->avail_in == 0);
    EXPECT_EQ(size + module_.GetCompressOutputSpace(stream), sizeof piece);
    data.insert(data.end(), piece, piece + size);
  }
  module_.DestroyCompressStream(stream);
  EXPECT_EQ(Decode(data), plain);
}

TEST_F(Flate, ReportsEveryAllocationFailure) {
  const Bytes plain(50'000, 3);
  const Codec_Predictor params = {12, 1, 8, 50};
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    const auto data = Encode(plain, params);
    auto decoded = data ? Decode(*data, params) : std::nullopt;
    // A failed allocation must not pass for damaged input: the data is either complete or absent.
    // The decoder below lives only in its if statement, so its blocks are gone before they are
    // counted.
    EXPECT_TRUE(decoded ? decoded == plain : scope.failed());
    if (const auto decoder = data ? Decoder(*data, 50, params) : nullptr) decoder->ReadScanline(9);
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

// The image data of a PNG file whose rows all have one filter.
Bytes EncodedByLibpng(const Bytes& pixels, const Codec_Predictor& p) {
  Bytes file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const auto write = [](png_structp png, png_bytep data, size_t size) {
    auto* file = static_cast<Bytes*>(png_get_io_ptr(png));
    file->insert(file->end(), data, data + size);
  };
  png_set_write_fn(png, &file, write, [](png_structp) {});
  png_set_IHDR(png, info, p.columns, pixels.size() / p.RowBytes(), p.bits_per_component,
               p.colors == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, 0, 0, 0);
  // libpng's filter flags are successive bits from PNG_FILTER_NONE on, so predictor 12 shifts by
  // two and gives PNG_FILTER_UP.
  png_set_filter(png, 0, PNG_FILTER_NONE << (p.predictor - 10));
  png_write_info(png, info);
  for (size_t at = 0; at < pixels.size(); at += p.RowBytes()) png_write_row(png, &pixels[at]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);

  ByteReader chunks({file.begin() + 8, file.end()});
  while (true) {
    const uint32_t size = *chunks.U32BE(), type = *chunks.U32BE();
    // A chunk's body is followed by a four-byte checksum, which is read along with it and left
    // out.
    const auto body = chunks.Bytes(size + 4)->first(size);
    // The first IDAT is enough: the largest image here has 1008 bytes, well below the 8192 that
    // libpng gathers by default for one chunk.
    if (type == FourCC("IDAT")) return {body.begin(), body.end()};
  }
}

TEST_F(Flate, PredictorsAgreeWithLibpngAndLibtiff) {
  constexpr int32_t kColumns = 24, kRows = 7;
  for (const int32_t predictor : {2, 10, 11, 12, 13, 14}) {
    for (const auto& [colors, bits] : {std::pair(1, 8), {3, 8}, {3, 16}, {1, 2}}) {
      const Codec_Predictor p = {predictor, colors, bits, kColumns};
      // libtiff's predictor does not take samples below 8 bits, so packed ones are worked by hand
      // in a later test.
      if (p.IsTiff() && bits < 8) continue;
      SCOPED_TRACE(testing::Message() << predictor << ' ' << colors << 'x' << bits);
      const Bytes pixels = Noise(p.RowBytes() * kRows);
      Bytes data;
      if (p.IsPng()) {
        data = EncodedByLibpng(pixels, p);
      } else {
        Bytes native = pixels;
        // libtiff takes 16-bit samples in the byte order of the host, here little-endian, while
        // the decoded rows hold the high byte first.
        for (size_t i = 0; bits == 16 && i < native.size(); i += 2)
          std::swap(native[i], native[i + 1]);
        data = TiffStrip({COMPRESSION_ADOBE_DEFLATE, kColumns, kRows, colors, bits, 2}, native)
                   .Encoded();
      }
      EXPECT_EQ(Decode(data, p), pixels);
      EXPECT_EQ(Decode(*Encode(pixels, p)), Decode(data));

      // Image rows as long as the predictor's, much shorter, odd and longer; again after a restart.
      for (const int32_t width : {static_cast<int32_t>(p.RowBytes()), 2, 3, 7, 42}) {
        const auto decoder = Decoder(data, width, p);
        for (int pass = 0; pass < 2; ++pass)
          EXPECT_EQ(ReadRows(*decoder, pixels.size() / width, width), pixels) << width;
      }
    }
  }
}

TEST_F(Flate, UndoesPredictorsInOddRows) {
  // In the first case type 1 adds the byte to the left, giving 1, 2, 3, and type 2 the byte above,
  // so 5 becomes 6. The unknown type 7 and the unknown predictor 3 leave bytes as they are. In the
  // packed 4-bit case a component that holds 3 and gains 15 wraps from 18 to 2, and the padding
  // nibble A is kept.
  const struct {
    Codec_Predictor params;
    Bytes predicted, plain;
  } cases[] = {// A short last row, and one that is only its filter type.
               {{15, 1, 8, 3}, {1, 1, 1, 1, 2, 5}, {1, 2, 3, 6}},
               {{15, 1, 8, 2}, {7, 4, 4, 2}, {4, 4}},
               {{2, 1, 16, 2}, {0, 255, 0, 1, 0, 1, 9}, {0, 255, 1, 0, 0, 1, 9}},
               // Packed samples follow their own component, and padding stays.
               {{2, 3, 4, 3},
                {0x12, 0x31, 0x1F, 0x11, 0x1A, 0x12, 0x31},
                {0x12, 0x32, 0x32, 0x34, 0x3A, 0x12, 0x32}},
               {{2, 2, 2, 2}, {0b0110'0111}, {0b0110'1001}},
               {{2, 2, 1, 4}, {0b1000'0100}, {0b1010'1111}},
               {{3, 1, 8, 2}, {1, 1}, {1, 1}}};
  for (const auto& [params, predicted, plain] : cases) {
    EXPECT_EQ(Decode(*Encode(predicted), params), plain);
    EXPECT_EQ(Decode(*Encode(plain, params), params), plain);
  }
}

TEST_F(Flate, RefusesRowsThatCannotExist) {
  const Bytes data = *Encode({1, 2, 3});
  // -1 times -8 is 8 bits, and 0x20000001 columns of 8 bits wrap to 8 in 32 bits, so both would
  // look like rows of one byte if only the product were checked.
  for (const Codec_Predictor p : {Codec_Predictor{2, -1, -8, 1}, {12, 1, 8, 0x20000001}}) {
    EXPECT_FALSE(Decode(data, p));
    EXPECT_FALSE(Encode(data, p));
    EXPECT_FALSE(Decoder(data, 3, p));
  }
  EXPECT_FALSE(Decoder(data, 0x20000001, {}));
  EXPECT_FALSE(Decoder(data, 3, {}, -3));
}

TEST_F(Flate, RowsCostWhatIsReadNotWhatThePredictorClaims) {
  // Predictor rows of 64 MB over a few hundred bytes, of which three short image rows are read.
  constexpr int32_t kColumns = 1 << 22, kWidth = 100, kRows = 3;
  const Bytes pixels = Noise(600);
  for (const Codec_Predictor p : {Codec_Predictor{12, 4, 32, kColumns}, {2, 8, 16, kColumns}}) {
    SCOPED_TRACE(p.predictor);
    Bytes filtered = pixels;
    if (p.IsPng()) filtered.insert(filtered.begin(), 4);  // Paeth
    const Bytes data = *Encode(filtered);
    const Bytes whole = *Decode(data, p);
    // The scope opens after the whole decoding above, whose memory must not count.
    AllocationScope scope;
    const auto decoder = Decoder(data, kWidth, p);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(ReadRows(*decoder, kRows, kWidth),
              Bytes(whole.begin(), whole.begin() + kWidth * kRows));
    EXPECT_LT(scope.peak_bytes(), size_t{64} << 10);
  }
}

TEST_F(Flate, RowsTakeTheImagesShapeAndEndInZeros) {
  const Bytes data = *Encode({1, 1, 1, 5, 1, 1});
  // The predictor's rows follow the image's width of 3: the sums 1, 2, 3 stop there and start
  // afresh at 5.
  const auto decoder = Decoder(data, 3, {.predictor = 2});
  EXPECT_EQ(decoder->GetInputBytesConsumed(), 0);
  EXPECT_EQ(ReadRows(*decoder, 3, 3), Bytes({1, 2, 3, 5, 6, 7, 0, 0, 0}));
  EXPECT_EQ(decoder->GetInputBytesConsumed(), static_cast<int32_t>(data.size()));
  // A pitch of 4 makes each row take four bytes of the data, though the image is three wide.
  EXPECT_EQ(ReadRows(*Decoder(data, 3, {}, 4), 2, 4), Bytes({1, 1, 1, 5, 1, 1, 0, 0}));
}

TEST_F(Flate, APredictorRowFarWiderThanTheImageIsRestoredOnlyAsFarAsRowsAreRead) {
  const Bytes data = *Encode({1, 5, 1, 1, 1, 1, 1});
  const AllocationScope scope;
  // One PNG row of type 1 claims 0x0FFFFFFF columns but holds six bytes. Each adds the one to its
  // left, and the second image row goes on from 7 to 8, so the sum has to carry over between image
  // rows.
  const auto decoder =
      module_.CreateDecoder(data.data(), data.size(), 3, 2, 1, 8, 15, 1, 8, 0x0FFFFFFF, 0);
  ASSERT_TRUE(decoder);
  EXPECT_EQ(ReadRows(*decoder, 2, 3), Bytes({5, 6, 7, 8, 9, 10}));
  EXPECT_LT(scope.peak_bytes(), 1u << 20);
}

class Lzw : public Flate {
 protected:
  Lzw() { lzw_ = true; }

  // This fits only sequences short enough that the decoder still reads nine bits, and codes up to
  // 511.
  static Bytes NineBitCodes(const std::vector<int>& codes) {
    std::string bits;
    for (const int code : codes) bits += std::bitset<9>(code).to_string();
    return PackBits(bits);
  }
};

TEST_F(Lzw, AgreesWithLibtiffAndIgnoresTheOutputLimit) {
  module_.SetMaxOutputSize(1);
  for (const Bytes& plain : {CompressibleData(90'000), Noise(20'000), Bytes(200'000, 1)}) {
    const auto size = static_cast<int32_t>(plain.size());
    Bytes data = TiffStrip({COMPRESSION_LZW, size, 1}, plain).Encoded();
    data.push_back(0xFF);
    EXPECT_TRUE(Decode(data) == plain);
    EXPECT_EQ(consumed_, static_cast<int32_t>(data.size()) - 1);
  }
}

TEST_F(Lzw, CodesAheadOfTheTable) {
  // In the first case 258 is used while it is being defined: it is the previous string A plus its
  // own first byte, so AA. Such a code fails with nothing before it to extend, be it at the start
  // or right after the clear code 256. Data that yields no bytes fails as well.
  const std::pair<std::vector<int>, std::optional<Bytes>> cases[] = {
      {{256, 65, 258, 257}, ToBytes("AAA")},
      {{258, 65}, std::nullopt},
      {{65, 256, 258}, std::nullopt},
      {{256, 257}, std::nullopt},
      {{65, 300, 258, 66}, ToBytes("AAAAA")},
      {{65, 300, 301, 66}, ToBytes("AAA")},
      {{65, 300, 66, 259, 67}, ToBytes("AAAB")},
      {{65, 260, 66, 67, 259}, ToBytes("AAABCBCB")}};
  for (const auto& [codes, expected] : cases)
    EXPECT_EQ(Decode(NineBitCodes(codes)), expected) << testing::PrintToString(codes);

  const Bytes own_prefix = NineBitCodes({65, 259, 66, 259, 261, 67, 262});
  EXPECT_EQ(Decode(own_prefix)->size(), 5 + 3 * 4000u);
  EXPECT_EQ(Decode(own_prefix), ReferenceLzwDecode(own_prefix, true));
}

TEST_F(Lzw, WidensItsCodesAndFillsItsTableWithEitherEarlyChange) {
  for (const bool early_change : {false, true}) {
    const Bytes plain = Noise(5000);
    std::string bits;
    for (size_t i = 0; i < plain.size(); ++i) {
      // Every code is a literal, and each but the first adds a table entry. The substr drops the
      // leading bits not yet in use: with the early change code 254 reaches 512 and is the first
      // with ten bits, without it code 255.
      const size_t reach = 257 + i + early_change;
      bits += std::bitset<12>(plain[i]).to_string().substr((reach < 512) + (reach < 1024) +
                                                           (reach < 2048));
    }
    Bytes expected = plain;
    // Entry 258 is the pair of the first two bytes, so entry 4095 is plain[3837] and the byte
    // behind it. It must still be so after the literals that follow once the table is full.
    expected.insert(expected.end(), {plain[4095 - 258], plain[4096 - 258]});
    early_change_ = early_change;
    EXPECT_EQ(Decode(PackBits(bits + "111111111111")), expected);
  }
}

}  // namespace
}  // namespace codec_test
