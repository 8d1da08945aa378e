/*
 * Checks the PNG module against libpng in both directions: libpng reads what the module encodes,
 * and the module reads files that libpng wrote or that are put together here chunk by chunk.
 * Decoding is tested by two routes, the pulling decoder from `Open` and the pushing one behind
 * `PushPng`, and where a test uses both they must agree. On a decoder the setters only note a
 * transformation, and `ApplyTransformations` puts it into effect for the rows read afterwards. All
 * calls of a test share one module, which keeps the text of the last error, so that text is
 * checked right after the call that failed.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "codec/png/png_module.h"
#include "core/streams/memory_stream.h"
#include "tests/support/codec/icc_profiles.h"
#include "tests/support/codec/image_decoding.h"
#include "tests/support/codec/image_files.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/string_printers.h"
#include "tests/support/core/temp_folder.h"
#include "tests/support/graphics/bitmaps.h"

namespace {

using namespace codec_test;
using enum KV_DIBFormat;

// B, G, R, A, by libpng's simplified interface.
Bytes ReferencePixels(const Bytes& file) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  png_image_begin_read_from_memory(&image, file.data(), file.size());
  // The begin call fills in the size and the file's own format. The wanted format has to replace
  // that one before `PNG_IMAGE_SIZE`, which computes the buffer from it.
  image.format = PNG_FORMAT_BGRA;
  Bytes pixels(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  return pixels;
}

// Gives a bitmap in the same B, G, R, A layout as `ReferencePixels`, so that the two can be
// compared byte by byte.
Bytes ExpectedPixels(const CKV_DIBSource& bitmap) {
  Bytes pixels;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      Bytes pixel = PixelAt(bitmap, x, y);
      // A pixel of one byte is an index. Its palette colour, low byte first, has blue, green and
      // red in the places read below: 0xFF102030 becomes 30 20 10 FF.
      if (pixel.size() == 1) pixel = LittleEndian(bitmap.GetPaletteArgb(pixel[0]));
      pixels.insert(pixels.end(), {pixel[0], pixel[1], pixel[2], AlphaAt(bitmap, x, y)});
    }
  }
  return pixels;
}

// A file written by libpng itself, without a background or gamma chunk.
struct PngSpec {
  int width, depth, type;
  std::vector<png_color> palette = {};
  Bytes alphas = {};                     // tRNS of a palette
  std::optional<png_color_16> key = {};  // tRNS of a gray or RGB file
  int interlace = PNG_INTERLACE_NONE;
};

// `pixels` holds `height` whole rows, packed as PNG stores them. The row size is derived from
// that, so a partial row would shift all rows after the first.
Bytes LibpngFile(const PngSpec& spec, const Bytes& pixels, int height) {
  Bytes file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &file,
      [](png_structp p, png_bytep data, size_t size) {
        auto& out = *static_cast<Bytes*>(png_get_io_ptr(p));
        out.insert(out.end(), data, data + size);
      },
      nullptr);
  png_set_IHDR(png, info, spec.width, height, spec.depth, spec.type, spec.interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty())
    png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.alphas.empty() || spec.key)
    png_set_tRNS(png, info, spec.alphas.data(), static_cast<int>(spec.alphas.size()),
                 spec.key ? &*spec.key : nullptr);
  png_write_info(png, info);
  // Seven passes for Adam7, otherwise one. With this handling on, each pass is given all full rows
  // and libpng picks the pixels that belong to the pass.
  const int passes = png_set_interlace_handling(png);
  const size_t row_bytes = pixels.size() / height;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) png_write_row(png, &pixels[y * row_bytes]);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return file;
}

// The layout takes part in the comparison, so equal bytes under another depth or channel count
// still count as a difference.
struct Decoded {
  int32_t row_bytes, channels, depth, type;
  Bytes pixels;
  bool operator==(const Decoded&) const = default;
};

// The image as libpng gives it after `transform`.
Decoded LibpngPixels(const Bytes& file, void (*transform)(png_structp, png_infop)) {
  struct Source {
    const Bytes& file;
    size_t at = 0;
  } source = {file};
  // Its warnings, such as on image data past the rows, are not failures.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr,
                                           [](png_structp, png_const_charp) {});
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &source, [](png_structp p, png_bytep data, size_t size) {
    auto& from = *static_cast<Source*>(png_get_io_ptr(p));
    std::copy_n(&from.file[from.at], size, data);
    from.at += size;
  });
  png_read_info(png, info);
  const int passes = png_set_interlace_handling(png);
  transform(png, info);
  // Makes the getters below report the layout after the transformations. Without it the buffer
  // would be sized for the rows as they are in the file.
  png_read_update_info(png, info);
  Decoded image = {static_cast<int32_t>(png_get_rowbytes(png, info)),
                   png_get_channels(png, info),
                   png_get_bit_depth(png, info),
                   png_get_color_type(png, info),
                   {}};
  image.pixels.resize(image.row_bytes * png_get_image_height(png, info));
  // Each pass writes only its own pixels into rows that still hold those of the passes before, so
  // the image is complete after the last one.
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t at = 0; at < image.pixels.size(); at += image.row_bytes)
      png_read_row(png, &image.pixels[at], nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

// Builds length, type, data and checksum. The length counts the data alone, so a chunk is 12 bytes
// longer than its data: an IHDR of 13 bytes takes 25.
Bytes Chunk(std::string_view type, const Bytes& data) {
  Bytes chunk(8);
  StoreBE<uint32_t>(chunk.data(), static_cast<uint32_t>(data.size()));
  std::copy(type.begin(), type.end(), chunk.begin() + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  Bytes crc(4);
  // The checksum covers type and data but not the length, hence the start at byte 4.
  StoreBE<uint32_t>(crc.data(), static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), &chunk[4],
                                                            static_cast<uInt>(chunk.size() - 4))));
  chunk.insert(chunk.end(), crc.begin(), crc.end());
  return chunk;
}

// `file` with its rows' data made `change` bytes longer (with zeros) or shorter, in one IDAT.
Bytes WithImageData(const Bytes& file, ptrdiff_t change) {
  Bytes before, stream, after;
  // Starts behind the 8 bytes of the signature and goes on only while the 12 bytes of an empty
  // chunk would still fit.
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t length = LoadBE<uint32_t>(&file[at]);
    const std::string_view type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const auto data = file.begin() + static_cast<ptrdiff_t>(at + 8);
    if (type == "IDAT") {
      // The data of all IDAT chunks forms one zlib stream that may be split anywhere, so it is
      // joined before it is inflated.
      stream.insert(stream.end(), data, data + static_cast<ptrdiff_t>(length));
    } else {
      const Bytes chunk = Chunk(type, Bytes(data, data + static_cast<ptrdiff_t>(length)));
      // Chunks met before any image data go in front of the new IDAT, the others behind it, which
      // keeps their order around the data.
      Bytes& part = stream.empty() ? before : after;
      part.insert(part.end(), chunk.begin(), chunk.end());
    }
    at += 12 + length;
  }
  // `uncompress` needs room for the whole result and then sets `size` to the true length, so the
  // rows of `file` must fit into 1 MiB.
  uLongf size = 1 << 20;
  Bytes rows(size);
  EXPECT_EQ(uncompress(rows.data(), &size, stream.data(), stream.size()), Z_OK);
  // A gray image of 9 by 7 without interlacing inflates to 7 * (1 + 9) = 70 bytes, the 1 being the
  // filter byte of each row. A change of -1 leaves 69.
  rows.resize(static_cast<size_t>(static_cast<ptrdiff_t>(size) + change), 0);
  size = compressBound(rows.size());
  stream.resize(size);
  compress2(stream.data(), &size, rows.data(), rows.size(), Z_BEST_COMPRESSION);
  stream.resize(size);

  Bytes padded(file.begin(), file.begin() + 8);
  for (const Bytes& part : {before, Chunk("IDAT", stream), after})
    padded.insert(padded.end(), part.begin(), part.end());
  return padded;
}

// Searches the plain bytes instead of walking the chunks, so `type` may go on with the start of
// the chunk's data.
bool HasChunk(const Bytes& file, std::string_view type) {
  return std::search(file.begin(), file.end(), type.begin(), type.end()) != file.end();
}

// googletest makes a new fixture for each test, so callbacks, an ICC profile or an error text left
// in `module` do not reach the next test.
class Png : public testing::Test {
 protected:
  std::optional<Bytes> Encode(const CKV_DIBSource& bitmap,
                              const CCodec_PngEncodeOptions& options = {}) {
    return Output([&](uint8_t** data, uint32_t* size) {
      return module.EncodeToBuffer(&bitmap, data, reinterpret_cast<int32_t*>(size), options);
    });
  }
  auto Open(const Bytes& file, CCodec_ImageAttributes* attributes = nullptr) {
    return module.CreateDecoderFromMemory(file.data(), file.size(), attributes);
  }
  // An empty result means that the decoder refused the row, which the tests compare with
  // `Bytes()`.
  static Bytes Row(ICodec_PngDecoder& decoder, int pass, int line) {
    Bytes row(decoder.GetRowBytes());
    return decoder.ReadRow(pass, line, row.data()) ? row : Bytes();
  }
  std::string error() const { return module.GetLastError(); }

  CCodec_PngModule module;
};

TEST_F(Png, EachFormatComesBackFromTheLibraryAndFromAnyPieces) {
  for (const BitmapKind kind : AllBitmapKinds()) {
    SCOPED_TRACE(kind);
    const auto bitmap = NoiseBitmap(21, 11, kind);
    // These kinds must be refused with an error text, not converted.
    if (bitmap->IsCmyk() || KV_HasSeparateMask(kind.format)) {
      EXPECT_FALSE(Encode(*bitmap));
      EXPECT_EQ(error(), "Source DIB Format Error");
      continue;
    }
    if (kind.has_palette && kind.format != k1bppRgb && kind.format != k8bppRgb) continue;
    for (const bool interlace : {false, true}) {
      // The interlaced round also sets the Sub filter; the other one passes 0.
      const Bytes file = Encode(*bitmap, {interlace, nullptr, interlace * PNG_FILTER_SUB}).value();
      // libpng does the reading here, so an error that the module's encoder and decoder had in
      // common would still show.
      EXPECT_EQ(ReferencePixels(file), ExpectedPixels(*bitmap));
      const DecodedImage pushed = PushPng(module, file, PNG_COLOR_TYPE_RGB_ALPHA);
      EXPECT_TRUE(pushed == PushPng(module, file, PNG_COLOR_TYPE_RGB_ALPHA, {1}));
      // With a palette the pushed pixels are indices, not colours, and cannot be compared with B,
      // G, R, A.
      if (pushed.palette.empty()) {
        EXPECT_EQ(pushed.pixels, ExpectedPixels(*bitmap));
      }
    }
  }
}

TEST_F(Png, PushedRowsTakeTheColorTypeAskedForUnlessTheyAreBits) {
  // Blue, green and red are all 9, so the conversion to gray has to give exactly 9, and 77 can
  // only be the alpha.
  const Bytes gray = Encode(*BitmapOf(1, 1, kArgb, {9, 9, 9, 77})).value();
  EXPECT_EQ(PushPng(module, gray, PNG_COLOR_TYPE_GRAY).pixels, Bytes({9}));
  EXPECT_EQ(PushPng(module, gray, PNG_COLOR_TYPE_GRAY_ALPHA).pixels, Bytes({9, 77}));
  const auto bits = NoiseBitmap(8, 1, {k1bppRgb, true});
  // Eight pixels of one bit fill a single byte. The other seven bytes of the row have to stay
  // unwritten, which shows that the bits were not widened to the gray asked for.
  Bytes expected(8, kUnwritten);
  expected[0] = bits->GetBuffer()[0];
  EXPECT_EQ(PushPng(module, *Encode(*bits), PNG_COLOR_TYPE_GRAY).pixels, expected);
}

// A tRNS key is matched on the full 16-bit samples, as with 8-bit files, before they are cut to 8
// bits: of two pixels with the key's high bytes only the one equal to the key is transparent.
TEST_F(Png, SixteenBitKeysGiveTransparencyOnTheWholeSample) {
  // The members are index, red, green, blue and gray, so one key serves both files: the RGB file
  // uses the middle three, the gray file only 0x4321.
  const png_color_16 key = {0, 0x1234, 0x5678, 0x9ABC, 0x4321};
  const PngSpec rgb = {3, 16, PNG_COLOR_TYPE_RGB, {}, {}, key},
                gray = {3, 16, PNG_COLOR_TYPE_GRAY, {}, {}, key};
  const Bytes rgb_file = LibpngFile(
      rgb,
      {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0x35, 0x56, 0x78, 0x9A, 0xBC, 1, 2, 3, 4, 5, 6},
      1);
  // The first pixel equals the key and gets alpha 0. The second has red 0x1235 instead of 0x1234
  // and stays opaque, although both are cut to 0x12. The third keeps the high bytes 1, 3 and 5,
  // given as blue, green, red.
  EXPECT_EQ(PushPng(module, rgb_file, PNG_COLOR_TYPE_RGB_ALPHA).pixels,
            Bytes({0x9A, 0x56, 0x12, 0, 0x9A, 0x56, 0x12, 255, 5, 3, 1, 255}));
  const Bytes gray_file = LibpngFile(gray, {0x43, 0x21, 0x43, 0x20, 7, 7}, 1);
  // 0x4321 is the key and 0x4320 is not, though both are cut to 0x43.
  EXPECT_EQ(PushPng(module, gray_file, PNG_COLOR_TYPE_GRAY_ALPHA).pixels,
            Bytes({0x43, 0, 0x43, 255, 7, 255}));
}

TEST_F(Png, RowsComeInAnyOrderAndGatherTheirPasses) {
  const auto bitmap = NoiseBitmap(16, 12, {k8bppGray});
  const Bytes file = Encode(*bitmap, {.interlace = true}).value();
  const auto decoder = Open(file);
  ASSERT_EQ(decoder->GetPassCount(), 7);
  Bytes sparse(bitmap->GetScanline(8), bitmap->GetScanline(9));
  const Bytes whole = sparse;
  // In row 8, pass 0 brings columns 0 and 8, pass 1 columns 4 and 12, and pass 3 columns 2, 6, 10
  // and 14. The odd columns come only in pass 5, so after pass 3 they are still zero.
  for (size_t x = 1; x < sparse.size(); x += 2) sparse[x] = 0;
  EXPECT_EQ(Row(*decoder, 6, 8), whole);
  // Pass 3 comes before the pass just read, so the decoder has to go back to the start of the
  // image data.
  EXPECT_EQ(Row(*decoder, 3, 8), sparse);
  EXPECT_TRUE(std::ranges::equal(std::span(decoder->ReadImage(), 16 * 12), PixelsOf(*bitmap)));
  EXPECT_EQ(Row(*decoder, 6, 8), whole);

  for (const auto& [pass, line, text] : {std::tuple(6, 8, "The Same Scanline You Read Last Time"),
                                         {7, 0, "Error Input Pass Number"},
                                         {0, 12, "Error Input Line Number"}}) {
    EXPECT_EQ(Row(*decoder, pass, line), Bytes());
    EXPECT_EQ(error(), text);
  }
}

TEST_F(Png, EachTransformationIsLibpngsOwn) {
  constexpr int kHeight = 5;
  // Gray samples of value 2 are the transparent ones. In the palette file below, the third colour
  // has no alpha of its own and so is opaque.
  const png_color_16 key = {0, 0, 0, 0, 2};
  const PngSpec rgba16 = {5, 16, PNG_COLOR_TYPE_RGB_ALPHA}, gray_alpha = {5, 8, PNG_COLOR_TYPE_GA},
                gray2 = {7, 2, PNG_COLOR_TYPE_GRAY, {}, {}, key},
                palette4 = {
                    7, 4, PNG_COLOR_TYPE_PALETTE, {{1, 2, 3}, {40, 50, 60}, {7, 8, 9}}, {0, 128}};
  using Setter = void (ICodec_PngDecoder::*)();
  using Transform = void (*)(png_structp, png_infop);
  // Stands for a setter that must change nothing, because the file has nothing for it to act on,
  // such as a palette setter on a gray file.
  const Transform none = [](png_structp, png_infop) {};
  const Transform expand = [](png_structp png, png_infop) { png_set_expand(png); };
  // Pairs a setter of the decoder with the libpng calls that must give the same image and layout.
  const struct {
    const PngSpec& spec;
    Setter setter;
    Transform reference;
  } cases[] = {
      {rgba16, &ICodec_PngDecoder::SetStrip16,
       [](png_structp png, png_infop) { png_set_strip_16(png); }},
      {rgba16, &ICodec_PngDecoder::SetStripAlpha,
       [](png_structp png, png_infop) { png_set_strip_alpha(png); }},
      {rgba16, &ICodec_PngDecoder::SetSwapBytes,
       [](png_structp png, png_infop) { png_set_swap(png); }},
      {gray_alpha, &ICodec_PngDecoder::SetSwapAlpha,
       [](png_structp png, png_infop) { png_set_swap_alpha(png); }},
      {gray_alpha, &ICodec_PngDecoder::SetGrayToRgb,
       [](png_structp png, png_infop) { png_set_gray_to_rgb(png); }},
      {gray_alpha, &ICodec_PngDecoder::SetTransparencyToAlpha, none},
      {gray2, &ICodec_PngDecoder::SetExpandGray,
       [](png_structp png, png_infop) { png_set_expand_gray_1_2_4_to_8(png); }},
      {gray2, &ICodec_PngDecoder::SetGrayToRgb,
       [](png_structp png, png_infop) {
         // This also turns the transparent gray into an alpha channel, so four channels are
         // expected of the setter, not three.
         png_set_expand(png);
         png_set_gray_to_rgb(png);
       }},
      {gray2, &ICodec_PngDecoder::SetTransparencyToAlpha, expand},
      {gray2, &ICodec_PngDecoder::SetPaletteToRgb, none},
      {palette4, &ICodec_PngDecoder::SetPaletteToRgb, expand},
      {palette4, &ICodec_PngDecoder::SetTransparencyToAlpha, expand},
      {palette4, &ICodec_PngDecoder::SetExpandGray, none},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& [spec, setter, reference] = cases[i];
    SCOPED_TRACE(i);
    const int channels = spec.type == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : spec.type == PNG_COLOR_TYPE_GA      ? 2
                                                               : 1;
    // Rows are rounded up to whole bytes: 7 pixels of 2 bits take (14 + 7) / 8 = 2 bytes, 7 of 4
    // bits take 35 / 8 = 4. For the palette file the noise is then reduced to indices below 3, as
    // others would lie past the palette: byte 7 becomes 0x12, the indices 1 and 2.
    Bytes stored = Noise((spec.width * spec.depth * channels + 7) / 8 * kHeight, 7);
    // Two indices to the byte, of three colours.
    if (!spec.palette.empty())
      for (uint8_t& byte : stored) byte = static_cast<uint8_t>(byte % 3 << 4 | byte / 3 % 3);
    // Both layouts store the same pixels, so a transformation that only works on rows of full
    // width fails in the second round.
    for (const int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
      PngSpec laid_out = spec;
      laid_out.interlace = interlace;
      const Bytes file = LibpngFile(laid_out, stored, kHeight);
      const auto decoder = Open(file);
      // Gamma 2.2 on the screen makes up for the sRGB gamma assumed of the file.
      decoder->SetScreenGamma(1 / 0.45455);
      (decoder.get()->*setter)();
      // Has to come after the setter and before the image is read, since the setter has no effect
      // until then.
      ASSERT_TRUE(decoder->ApplyTransformations());
      const uint8_t* image = decoder->ReadImage();
      ASSERT_TRUE(image);
      const Decoded ours = {decoder->GetRowBytes(), decoder->GetComponentCount(),
                            decoder->GetBitDepth(), decoder->GetColorType(),
                            Bytes(image, image + decoder->GetRowBytes() * kHeight)};
      EXPECT_TRUE(ours == LibpngPixels(file, reference)) << "interlace " << interlace;
    }
  }
}

TEST_F(Png, ARestartRepeatsOnlyTheTransformationsThatWereApplied) {
  const Bytes file = Encode(*BitmapOf(1, 2, kArgb, {1, 2, 3, 255, 4, 5, 6, 0})).value();
  const auto decoder = Open(file);
  decoder->SetBgr();
  // The bitmap holds B, G, R, A but the file R, G, B, A, and `SetBgr` was not applied, so the rows
  // come in the file's order. Reading row 0 after row 1 forces a restart, which must not pick up
  // the noted call either.
  EXPECT_EQ(Row(*decoder, 0, 1), Bytes({6, 5, 4, 0}));
  EXPECT_EQ(Row(*decoder, 0, 0), Bytes({3, 2, 1, 255}));

  decoder->SetScreenGamma(2.2);
  ASSERT_TRUE(decoder->ApplyTransformations());
  decoder->SetFiller(PNG_FILLER_BEFORE, 7);
  decoder->SetBackground(0x0A141E00);
  // Now B, G, R without alpha: the pixel of alpha 0 comes out white and the opaque one keeps 1, 2,
  // 3. The filler and the background were set after the call that applies, so neither this read
  // nor the restart for row 0 may show them.
  EXPECT_EQ(Row(*decoder, 0, 1), Bytes({255, 255, 255}));
  EXPECT_EQ(Row(*decoder, 0, 0), Bytes({1, 2, 3}));

  ASSERT_TRUE(decoder->ApplyTransformations());
  // The filler 7 goes in front. The background 0x0A141E00 gives 10, 20 and 30 from its top byte
  // down, and shows in full because this pixel has alpha 0.
  EXPECT_EQ(Row(*decoder, 0, 1), Bytes({7, 10, 20, 30}));
}

TEST_F(Png, AttributesSurviveAndAProfileServesOneEncoding) {
  const auto bitmap = NoiseBitmap(3, 3, {kRgb});
  CCodec_ImageAttributes written;
  written.author = "Ada";
  // Exactly the 20 bytes that a time can hold, so a copy that is one byte short would show.
  written.SetTime(ToBytes("twenty letters here."));
  written.resolution_unit = ResolutionUnit::kInch;
  written.x_resolution = written.y_resolution = 300;
  const Bytes profile = WideRgbProfile();
  ASSERT_TRUE(module.SetIccProfile(profile.data(), profile.size()));
  const Bytes file = Encode(*bitmap, {.attributes = &written}).value();
  EXPECT_TRUE(HasChunk(file, "iCCPEmbedded Profile"));
  // The profile was used up by the encoding before, so a second one without a new call to
  // `SetIccProfile` has none.
  EXPECT_FALSE(HasChunk(*Encode(*bitmap), "iCCP"));

  CCodec_ImageAttributes pulled, pushed;
  ASSERT_TRUE(Open(file, &pulled));
  // The push ends with the header callback's error, before any row. The attributes must have been
  // filled in by then.
  EXPECT_EQ(PushPng(module, file, 0, {5, &pushed, 0}).error, "Read Header Callback Error");
  for (const CCodec_ImageAttributes* read : {&pulled, &pushed}) {
    // PNG stores pixels per metre: 300 per inch is 300 / 0.0254 = 11811.02, cut to a whole number.
    EXPECT_EQ(read->x_resolution, 11811);
    EXPECT_EQ(read->resolution_unit, ResolutionUnit::kMeter);
    EXPECT_EQ(read->author, "Ada");
    EXPECT_STREQ(read->time, written.time);
  }

  // A tIME chunk, which outranks the text, right after IHDR.
  Bytes timed = file;
  // Seven bytes of data: the year 0x07E8 = 2024 in two bytes, then month, day, hour, minute and
  // second. The last four bytes leave room for the checksum.
  Bytes chunk = Join({{0, 0, 0, 7}, ToBytes("tIME"), {0x07, 0xE8, 2, 29, 1, 30, 59}, Bytes(4)});
  // Covers 4 bytes of type and 7 of data, and so belongs at 4 + 11 = 15.
  StoreBE<uint32_t>(&chunk[15], crc32(0, &chunk[4], 11));
  // IHDR ends at byte 33: 8 of signature and 25 of chunk.
  timed.insert(timed.begin() + 33, chunk.begin(), chunk.end());
  ASSERT_TRUE(Open(timed, &pulled));
  // Numbers of one digit are filled up with a space, not a zero, which keeps the columns in place.
  EXPECT_STREQ(pulled.time, "2024: 2:29  1:30:59");

  written.resolution_unit = ResolutionUnit::kMeter;
  written.x_resolution = 2000;
  written.y_resolution = 1500;
  ASSERT_TRUE(Open(*Encode(*bitmap, {.attributes = &written}), &pulled));
  EXPECT_EQ(std::pair(pulled.x_resolution, pulled.y_resolution), std::pair(2000, 1500));
  EXPECT_EQ(pulled.resolution_unit, ResolutionUnit::kMeter);

  // Only the vertical value is wrong, yet the whole chunk has to be left out. 1 << 30 is itself a
  // valid number but passes 31 bits once converted to metres: per centimetre it becomes 100 times
  // as large.
  for (const ResolutionUnit unit : {ResolutionUnit::kInch, ResolutionUnit::kCentimeter}) {
    written.resolution_unit = unit;
    for (const int32_t resolution : {-1, 1 << 30}) {
      written.y_resolution = resolution;
      EXPECT_FALSE(HasChunk(*Encode(*bitmap, {.attributes = &written}), "pHYs"));
    }
  }
}

Bytes Deflated(std::string_view text) {
  // The bound is room for the worst case. `compress` sets `size` to the length really used, and
  // the rest has to go, or it would end up in the chunk.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  Bytes out(size);
  compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
           static_cast<uLong>(text.size()));
  out.resize(size);
  return out;
}

Bytes TextChunk(std::string_view type, std::string_view key, std::string_view text,
                bool compressed = true) {
  // All three kinds start with the key and a zero byte. tEXt goes on with the plain text, zTXt
  // with a method byte of 0 and the deflated text. iTXt has a flag for compression, the method, a
  // language and a translated key, each of these two ended by a zero, and then the text.
  // `compressed` matters to iTXt alone.
  Bytes data = Join({ToBytes(key), {0}});
  if (type == "tEXt") return Chunk(type, Join({data, ToBytes(text)}));
  if (type == "zTXt") return Chunk(type, Join({data, {0}, Deflated(text)}));
  return Chunk(type, Join({data,
                           {compressed, 0},
                           ToBytes("en"),
                           {0},
                           ToBytes("Autor"),
                           {0},
                           compressed ? Deflated(text) : ToBytes(text)}));
}

// The chunk without the end of its deflated text, under a new checksum.
Bytes Cut(const Bytes& chunk) {
  const Bytes type(chunk.begin() + 4, chunk.begin() + 8);
  // Takes off the 12 bytes around the data. The 6 bytes dropped below are the 4 of the zlib
  // checksum and 2 of the deflated data, so inflating cannot reach the end, while the chunk's own
  // checksum still holds.
  const size_t size = chunk.size() - 12;
  return Chunk(std::string_view(reinterpret_cast<const char*>(type.data()), 4),
               Bytes(chunk.begin() + 8, chunk.begin() + 8 + size - 6));
}

// `chunks` right after IHDR.
Bytes WithChunks(const Bytes& file, const std::vector<Bytes>& chunks) {
  // Byte 33 is the end of IHDR, which has to stay the first chunk.
  Bytes out(file.begin(), file.begin() + 33);
  for (const Bytes& chunk : chunks) out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), file.begin() + 33, file.end());
  return out;
}

// What the attributes take from libpng's own reading of the text: the last text of each key.
std::pair<std::string, std::string> LibpngTimeAndAuthor(const Bytes& file) {
  std::pair<std::string, std::string> found;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr,
                                           [](png_structp, png_const_charp) {});
  png_infop info = png_create_info_struct(png);
  struct Source {
    const Bytes& file;
    size_t at = 0;
  } source = {file};
  png_set_read_fn(png, &source, [](png_structp p, png_bytep data, size_t size) {
    auto& from = *static_cast<Source*>(png_get_io_ptr(p));
    std::copy_n(&from.file[from.at], size, data);
    from.at += size;
  });
  // Reads up to the image data, so it sees the text chunks that `WithChunks` puts right after
  // IHDR.
  png_read_info(png, info);
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  // Either may be the start of the other: "Auth" counts as Author, and so does a longer key that
  // begins with "Author".
  const auto matches = [](std::string_view key, std::string_view name) {
    return key.starts_with(name) || name.starts_with(key);
  };
  for (int i = 0; i < count; ++i) {
    // A later text replaces an earlier one. `text` is read up to its first zero byte and a time is
    // cut to 20, so "2025:01:02 03:04:05 UTC" keeps its 19 characters and one space.
    if (matches(texts[i].key, "Time")) found.first = std::string(texts[i].text).substr(0, 20);
    if (matches(texts[i].key, "Author")) found.second = texts[i].text;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return found;
}

// Each kind of text chunk, and text that libpng refuses, against libpng's own reading.
TEST_F(Png, TextChunksGiveTheAttributesThatLibpngReads) {
  const Bytes plain = *Encode(*NoiseBitmap(3, 3, {kRgb}));
  const std::string long_text(100000, 'x');
  // The first two cases swap the order, so that the last text wins whatever its kind. The explicit
  // lengths 12 and 11 keep the zero bytes within the strings. A key of 6 + 74 = 80 bytes is one
  // over the 79 that PNG allows, and its text must not replace "kept".
  const std::vector<Bytes> cases[] = {
      {TextChunk("tEXt", "Author", "Ada"), TextChunk("zTXt", "Author", "Grace")},
      {TextChunk("zTXt", "Author", "Grace"), TextChunk("tEXt", "Author", "Ada")},
      {TextChunk("iTXt", "Author", "Hedy"), TextChunk("iTXt", "Time", "2025:01:02 03:04:05 UTC")},
      {TextChunk("iTXt", "Auth", "Joan", false), TextChunk("zTXt", "Tim", "1999:12:31 23:59:59")},
      {TextChunk("zTXt", "Author", std::string("Ada\0Lovelace", 12)),
       TextChunk("tEXt", "Time", std::string("09:41\0later", 11))},
      {TextChunk("zTXt", "Author", long_text), TextChunk("zTXt", "Comment", long_text)},
      {TextChunk("zTXt", "Author" + std::string(74, 'x'), "too long a key"),
       TextChunk("tEXt", "Author", "kept")},
      // A text that does not inflate leaves the one before it.
      {TextChunk("tEXt", "Author", "Ada"), TextChunk("iTXt", "Time", "2025:01:02 03:04:05"),
       Cut(TextChunk("zTXt", "Author", "Grace Hopper")),
       Cut(TextChunk("iTXt", "Time", "1999:12:31 23:59:59"))},
  };
  for (const std::vector<Bytes>& chunks : cases) {
    const Bytes file = WithChunks(plain, chunks);
    const auto [time, author] = LibpngTimeAndAuthor(file);
    CCodec_ImageAttributes pulled, pushed;
    ASSERT_TRUE(Open(file, &pulled)) << error();
    // The result is not looked at: with no pixels allowed the push ends at the header, and only
    // the attributes matter.
    PushPng(module, file, 0, {.attributes = &pushed, .max_pixels = 0});
    for (const CCodec_ImageAttributes* read : {&pulled, &pushed}) {
      EXPECT_EQ(read->author, CKV_ByteStringView(author.c_str()));
      EXPECT_EQ(std::string(read->TimeText().data()), time);
    }
  }
}

// Only the last text of each key that the attributes take is inflated, and a time only as far as
// its 20 bytes.
TEST_F(Png, TextIsInflatedOnlyAsFarAsTheAttributesGo) {
  const std::string mebibyte(1 << 20, 'a');
  std::vector<Bytes> chunks;
  // No attribute takes a comment, so none of these needs inflating. Both compressed kinds occur in
  // turn.
  for (int i = 0; i < 8; ++i)
    chunks.push_back(TextChunk(i % 2 ? "zTXt" : "iTXt", "Comment", mebibyte));
  // All three are replaced by the plain "Ada" that comes last, so they need no inflating either.
  for (int i = 0; i < 3; ++i) chunks.push_back(TextChunk("zTXt", "Author", mebibyte));
  // 19 characters of time and then only the letter a: the 20th byte is the first of them, and
  // everything after it should stay deflated.
  chunks.push_back(TextChunk("zTXt", "Time", "2025:01:02 03:04:05" + mebibyte));
  chunks.push_back(TextChunk("tEXt", "Author", "Ada"));
  const Bytes file = WithChunks(*Encode(*NoiseBitmap(3, 3, {kRgb})), chunks);
  // Keeps the file itself well below the 256 KiB allowed at the end, so that a peak above that
  // would point to inflated text.
  ASSERT_LT(file.size(), 64u << 10);

  CCodec_ImageAttributes pulled, pushed;
  size_t pulled_peak = 0, pushed_peak = 0;
  {
    // Each route has a scope of its own, so the peak of one does not count for the other.
    const AllocationScope scope;
    ASSERT_TRUE(Open(file, &pulled)) << error();
    pulled_peak = scope.peak_bytes();
  }
  {
    const AllocationScope scope;
    PushPng(module, file, 0, {.attributes = &pushed, .max_pixels = 0});
    pushed_peak = scope.peak_bytes();
  }
  for (const CCodec_ImageAttributes* read : {&pulled, &pushed}) {
    EXPECT_EQ(read->author, "Ada");
    EXPECT_EQ(std::string(read->TimeText().data()), "2025:01:02 03:04:05a");
  }
  // Less than one of the texts would take.
  EXPECT_LT(pulled_peak, mebibyte.size() / 4);
  EXPECT_LT(pushed_peak, mebibyte.size() / 4);
}

TEST_F(Png, GoesThroughFilesAndStreams) {
  const TempFolder folder;
  const auto path = folder.path() / "picture.png";
  // The folder is still empty. The narrow and the wide form of a path are separate overloads, and
  // this test calls both for reading and for writing.
  EXPECT_FALSE(module.CreateDecoderFromFile(path.string().c_str()));
  EXPECT_EQ(error(), "File Open Failed!");
  const auto bitmap = NoiseBitmap(4, 4, {k8bppRgb, true});
  ASSERT_TRUE(module.EncodeToFile(bitmap.get(), path.string().c_str()));
  const auto decoder = module.CreateDecoderFromFile(path.u16string().c_str());
  const png_color* palette = nullptr;
  int32_t entries = 0;
  ASSERT_TRUE(decoder->GetPalette(&palette, &entries));
  EXPECT_EQ(palette[255].red, KV_SplitArgb(bitmap->palette()[255]).red);

  // Every way out writes the same bytes.
  const Bytes expected = Encode(*bitmap).value();
  const auto wide = folder.path() / u"bild-\u00e4.png";
  ASSERT_TRUE(module.EncodeToFile(bitmap.get(), wide.u16string().c_str()));
  EXPECT_EQ(ReadFileBytes(wide), expected);
  const KV_StreamPtr<IKV_MemoryStream> stream = KV_CreateMemoryStream(/*consecutive=*/true);
  ASSERT_TRUE(module.EncodeToStream(bitmap.get(), stream.get(), /*release_stream=*/false));
  EXPECT_EQ(Bytes(stream->GetBuffer(), stream->GetBuffer() + stream->GetSize()), expected);
  // With `true` the encoder takes over the stream, so the pointer is released to it. Above,
  // `stream` stays the owner and its buffer is read after the call.
  EXPECT_TRUE(module.EncodeToStream(bitmap.get(), KV_CreateMemoryStream(true).release(), true));
  EXPECT_FALSE(module.EncodeToStream(bitmap.get(), nullptr, false));
  EXPECT_FALSE(
      module.EncodeToFile(bitmap.get(), (folder.path() / u"none/x.png").u16string().c_str()));
  EXPECT_EQ(error(), "File Open Failed!");
}

TEST_F(Png, FailuresHaveTheirTexts) {
  Bytes file = Encode(*NoiseBitmap(40, 40, {kRgb})).value();
  // Five bytes are fewer than the 8 of the signature, so reading fails. The eleven bytes of the
  // next text suffice for a signature but do not match it.
  EXPECT_FALSE(Open(ToBytes("short")));
  EXPECT_EQ(error(), "Read Error");
  EXPECT_FALSE(Open(ToBytes("long enough")));
  EXPECT_EQ(error(), "Not A PNG File");
  // Noise hardly shrinks, and the rows hold 40 * 40 * 3 = 4800 bytes, so 500 bytes keep the header
  // but not the whole image. Opening works and only reading the rows fails.
  const Bytes cut(file.begin(), file.begin() + 500);
  EXPECT_FALSE(Open(cut)->ReadImage());
  EXPECT_EQ(error(), "Read Error, Not Enough Buffer");
  {
    // An image larger than all that libpng itself takes.
    const Bytes larger = Encode(*NoiseBitmap(200, 200, {kRgb})).value();
    const auto decoder = Open(larger);
    // Set after the decoder is open, so that the limit meets the image of 200 * 200 * 3 = 120,000
    // bytes and not the setup.
    const ScopedAllocationLimit limit(100'000);
    EXPECT_FALSE(decoder->ReadImage());
    EXPECT_EQ(error(), "Not Enough Memory");
  }

  CCodec_PngProgressiveContext* without_callbacks = module.Start(nullptr);
  // The second round feeds a context that has already failed. It has to fail again, and `Finish`
  // still has to be called for it.
  for (int round = 0; round < 2; ++round)
    EXPECT_FALSE(module.Input(without_callbacks, file.data(), file.size()));
  module.Finish(without_callbacks);

  // Only the last callback may be left out.
  module.SetCallbacks(
      {.header = [](auto...) { return true; }, .scanline_buffer = [](auto...) { return true; }});
  CCodec_PngProgressiveContext* without_done = module.Start(nullptr);
  EXPECT_TRUE(module.Input(without_done, file.data(), file.size()));
  module.Finish(without_done);
}

// A header claims memory only as the rows it promises come.
TEST_F(Png, AnImageWithoutDataTakesAboutARow) {
  for (const uint8_t interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
    // Width, height, then 8 bits per sample; the zeros left in between make it gray. That promises
    // 400 million bytes of pixels, while a row needs only about 20,000.
    Bytes header(13);
    StoreBE<uint32_t>(&header[0], 20000);
    StoreBE<uint32_t>(&header[4], 20000);
    header[8] = 8;
    header[12] = interlace;
    const Bytes file = Join({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
                             Chunk("IHDR", header),
                             Chunk("IDAT", {}),
                             Chunk("IEND", {})});
    // Opened after the file is built, so that only the decoder's own requests count.
    const AllocationScope scope;
    const auto decoder = Open(file);
    ASSERT_TRUE(decoder);
    EXPECT_FALSE(decoder->ReadImage());
    EXPECT_EQ(error(), "Not enough image data");
    EXPECT_LT(scope.peak_bytes(), 1u << 20);
  }
}

TEST_F(Png, RecoversFromAFailedRestartAndLeaksNothing) {
  const auto bitmap = NoiseBitmap(4, 4, {k8bppGray});
  const Bytes first_row(bitmap->GetScanline(0), bitmap->GetScanline(1));
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    const std::optional<Bytes> file = Encode(*bitmap);
    if (const auto decoder = file ? Open(*file) : nullptr) {
      // Puts the decoder past row 0, so that the next read has to restart.
      Row(*decoder, 0, 2);
      // Only one request fails in a run. If that is one of the restart, the first read may fail,
      // but the second must find the decoder usable again.
      EXPECT_TRUE(Row(*decoder, 0, 0) == first_row || Row(*decoder, 0, 0) == first_row);
    }
    // The decoder lives only in the `if` above and is gone by now, so whatever is left would be a
    // leak.
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

TEST_F(Png, DataPastTheLastRowIsNotInflated) {
  // Counts the bytes handed out by the read at an offset. The calls that read in sequence are
  // stubs, and `Release` does nothing because the object lives on the stack.
  struct CountedFile : IKV_FileRead {
    explicit CountedFile(const Bytes& bytes) : bytes(bytes) {}
    void Release() override {}
    bool IsEOF() override { return false; }
    int64_t GetPosition() override { return 0; }
    size_t ReadBlock(void*, size_t) override { return 0; }
    int64_t GetSize() override { return static_cast<int64_t>(bytes.size()); }
    bool ReadBlock(void* buffer, int64_t offset, size_t size) override {
      // Compares by subtraction, after `size` is known to fit, because a sum of offset and size
      // could overflow.
      if (offset < 0 || size > bytes.size() || static_cast<size_t>(offset) > bytes.size() - size)
        return false;
      std::copy_n(&bytes[offset], size, static_cast<uint8_t*>(buffer));
      read += size;
      return true;
    }
    const Bytes& bytes;
    size_t read = 0;
  };

  // An odd height, so that the last row of an interlaced image lies in no last pass. 64 MiB of
  // zeros follow the rows, which 64 KiB hold.
  const auto bitmap = NoiseBitmap(9, 7, {k8bppGray});
  for (const bool interlace : {false, true}) {
    SCOPED_TRACE(interlace);
    const Bytes file = WithImageData(Encode(*bitmap, {.interlace = interlace}).value(), 1 << 26);
    const Decoded reference = LibpngPixels(file, [](png_structp, png_infop) {});
    const auto last_row = reference.pixels.end() - reference.row_bytes;

    CountedFile whole(file);
    const auto image = module.CreateDecoder(&whole, false);
    ASSERT_TRUE(image);
    const uint8_t* rows = image->ReadImage();
    ASSERT_TRUE(rows) << error();
    EXPECT_EQ(Bytes(rows, rows + reference.pixels.size()), reference.pixels);
    // libpng takes its data in pieces of 8 KiB; it gets the one that holds the rows and one more.
    EXPECT_LT(whole.read, 3u * 8192) << "of " << file.size();

    CountedFile by_rows(file);
    const auto rower = module.CreateDecoder(&by_rows, false);
    ASSERT_TRUE(rower);
    // 0 without interlacing, 6 with it.
    const int last_pass = rower->GetPassCount() - 1;
    EXPECT_EQ(Row(*rower, last_pass, 6), Bytes(last_row, reference.pixels.end()));
    EXPECT_LT(by_rows.read, 3u * 8192);
    // The row was complete at the first read, so asking again must be refused as a repeat, not
    // answered from the zeros behind the rows.
    EXPECT_EQ(Row(*rower, last_pass, 6), Bytes());
    EXPECT_EQ(error(), "The Same Scanline You Read Last Time");
    // Going back to row 0 starts the file again, and the result must match although reading had
    // stopped before the end of the data.
    EXPECT_EQ(Row(*rower, last_pass, 0),
              Bytes(reference.pixels.begin(), reference.pixels.begin() + 9))
        << "after a restart";

    EXPECT_EQ(PushPng(module, file, PNG_COLOR_TYPE_GRAY).pixels, reference.pixels);
  }

  // Rows cut short still fail.
  const Bytes cut = WithImageData(Encode(*bitmap).value(), -1);
  EXPECT_FALSE(Open(cut)->ReadImage());
  EXPECT_EQ(error(), "Not enough image data");
}

}  // namespace
