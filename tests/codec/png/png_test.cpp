#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "codec/png/png_module.h"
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
  image.format = PNG_FORMAT_BGRA;
  Bytes pixels(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  return pixels;
}

Bytes ExpectedPixels(const CKV_DIBSource& bitmap) {
  Bytes pixels;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      Bytes pixel = PixelAt(bitmap, x, y);
      if (pixel.size() == 1) pixel = LittleEndian(bitmap.GetPaletteArgb(pixel[0]));
      pixels.insert(pixels.end(), {pixel[0], pixel[1], pixel[2], AlphaAt(bitmap, x, y)});
    }
  }
  return pixels;
}

bool HasChunk(const Bytes& file, std::string_view type) {
  return std::search(file.begin(), file.end(), type.begin(), type.end()) != file.end();
}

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
    if (bitmap->IsCmyk() || KV_HasSeparateMask(kind.format)) {
      EXPECT_FALSE(Encode(*bitmap));
      EXPECT_EQ(error(), "Source DIB Format Error");
      continue;
    }
    if (kind.has_palette && kind.format != k1bppRgb && kind.format != k8bppRgb) continue;
    for (const bool interlace : {false, true}) {
      const Bytes file = Encode(*bitmap, {interlace, nullptr, interlace * PNG_FILTER_SUB}).value();
      EXPECT_EQ(ReferencePixels(file), ExpectedPixels(*bitmap));
      const DecodedImage pushed = PushPng(module, file, PNG_COLOR_TYPE_RGB_ALPHA);
      EXPECT_TRUE(pushed == PushPng(module, file, PNG_COLOR_TYPE_RGB_ALPHA, {1}));
      if (pushed.palette.empty()) {
        EXPECT_EQ(pushed.pixels, ExpectedPixels(*bitmap));
      }
    }
  }
}

TEST_F(Png, PushedRowsTakeTheColorTypeAskedForUnlessTheyAreBits) {
  const Bytes gray = Encode(*BitmapOf(1, 1, kArgb, {9, 9, 9, 77})).value();
  EXPECT_EQ(PushPng(module, gray, PNG_COLOR_TYPE_GRAY).pixels, Bytes({9}));
  EXPECT_EQ(PushPng(module, gray, PNG_COLOR_TYPE_GRAY_ALPHA).pixels, Bytes({9, 77}));
  const auto bits = NoiseBitmap(8, 1, {k1bppRgb, true});
  Bytes expected(8, kUnwritten);
  expected[0] = bits->GetBuffer()[0];
  EXPECT_EQ(PushPng(module, *Encode(*bits), PNG_COLOR_TYPE_GRAY).pixels, expected);
}

TEST_F(Png, RowsComeInAnyOrderAndGatherTheirPasses) {
  const auto bitmap = NoiseBitmap(16, 12, {k8bppGray});
  const Bytes file = Encode(*bitmap, {.interlace = true}).value();
  const auto decoder = Open(file);
  ASSERT_EQ(decoder->GetPassCount(), 7);
  Bytes sparse(bitmap->GetScanline(8), bitmap->GetScanline(9));
  const Bytes whole = sparse;
  for (size_t x = 1; x < sparse.size(); x += 2) sparse[x] = 0;
  EXPECT_EQ(Row(*decoder, 6, 8), whole);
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

TEST_F(Png, ARestartRepeatsOnlyTheTransformationsThatWereApplied) {
  const Bytes file = Encode(*BitmapOf(1, 2, kArgb, {1, 2, 3, 255, 4, 5, 6, 0})).value();
  const auto decoder = Open(file);
  decoder->SetBgr();
  EXPECT_EQ(Row(*decoder, 0, 1), Bytes({6, 5, 4, 0}));
  EXPECT_EQ(Row(*decoder, 0, 0), Bytes({3, 2, 1, 255}));

  decoder->SetScreenGamma(2.2);
  ASSERT_TRUE(decoder->ApplyTransformations());
  decoder->SetFiller(PNG_FILLER_BEFORE, 7);
  decoder->SetBackground(0x0A141E00);
  EXPECT_EQ(Row(*decoder, 0, 1), Bytes({255, 255, 255}));
  EXPECT_EQ(Row(*decoder, 0, 0), Bytes({1, 2, 3}));

  ASSERT_TRUE(decoder->ApplyTransformations());
  EXPECT_EQ(Row(*decoder, 0, 1), Bytes({7, 10, 20, 30}));
}

TEST_F(Png, AttributesSurviveAndAProfileServesOneEncoding) {
  const auto bitmap = NoiseBitmap(3, 3, {kRgb});
  CCodec_ImageAttributes written;
  written.author = "Ada";
  written.SetTime(ToBytes("twenty letters here."));
  written.resolution_unit = ResolutionUnit::kInch;
  written.x_resolution = written.y_resolution = 300;
  const Bytes profile = WideRgbProfile();
  ASSERT_TRUE(module.SetIccProfile(profile.data(), profile.size()));
  const Bytes file = Encode(*bitmap, {.attributes = &written}).value();
  EXPECT_TRUE(HasChunk(file, "iCCPEmbedded Profile"));
  EXPECT_FALSE(HasChunk(*Encode(*bitmap), "iCCP"));

  CCodec_ImageAttributes pulled, pushed;
  ASSERT_TRUE(Open(file, &pulled));
  EXPECT_EQ(PushPng(module, file, 0, {5, &pushed, 0}).error, "Read Header Callback Error");
  for (const CCodec_ImageAttributes* read : {&pulled, &pushed}) {
    EXPECT_EQ(read->x_resolution, 11811);
    EXPECT_EQ(read->resolution_unit, ResolutionUnit::kMeter);
    EXPECT_EQ(read->author, "Ada");
    EXPECT_STREQ(read->time, written.time);
  }

  // A tIME chunk, which outranks the text, right after IHDR.
  Bytes timed = file;
  Bytes chunk = Join({{0, 0, 0, 7}, ToBytes("tIME"), {0x07, 0xE8, 2, 29, 1, 30, 59}, Bytes(4)});
  StoreBE<uint32_t>(&chunk[15], crc32(0, &chunk[4], 11));
  timed.insert(timed.begin() + 33, chunk.begin(), chunk.end());
  ASSERT_TRUE(Open(timed, &pulled));
  EXPECT_STREQ(pulled.time, "2024: 2:29  1:30:59");

  for (const ResolutionUnit unit : {ResolutionUnit::kInch, ResolutionUnit::kCentimeter}) {
    written.resolution_unit = unit;
    for (const int32_t resolution : {-1, 1 << 30}) {
      written.y_resolution = resolution;
      EXPECT_FALSE(HasChunk(*Encode(*bitmap, {.attributes = &written}), "pHYs"));
    }
  }
}

TEST_F(Png, GoesThroughFiles) {
  const TempFolder folder;
  const auto path = folder.path() / "picture.png";
  EXPECT_FALSE(module.CreateDecoderFromFile(path.string().c_str()));
  EXPECT_EQ(error(), "File Open Failed!");
  const auto bitmap = NoiseBitmap(4, 4, {k8bppRgb, true});
  ASSERT_TRUE(module.EncodeToFile(bitmap.get(), path.string().c_str()));
  const auto decoder = module.CreateDecoderFromFile(path.u16string().c_str());
  const png_color* palette = nullptr;
  int32_t entries = 0;
  ASSERT_TRUE(decoder->GetPalette(&palette, &entries));
  EXPECT_EQ(palette[255].red, KV_SplitArgb(bitmap->palette()[255]).red);
}

TEST_F(Png, FailuresHaveTheirTexts) {
  Bytes file = Encode(*NoiseBitmap(40, 40, {kRgb})).value();
  EXPECT_FALSE(Open(ToBytes("short")));
  EXPECT_EQ(error(), "Read Error");
  EXPECT_FALSE(Open(ToBytes("long enough")));
  EXPECT_EQ(error(), "Not A PNG File");
  const Bytes cut(file.begin(), file.begin() + 500);
  EXPECT_FALSE(Open(cut)->ReadImage());
  EXPECT_EQ(error(), "Read Error, Not Enough Buffer");
  {
    const auto decoder = Open(file);
    const ScopedAllocationLimit limit(4000);
    EXPECT_FALSE(decoder->ReadImage());
    EXPECT_EQ(error(), "Not Enough Memory");
  }

  CCodec_PngProgressiveContext* without_callbacks = module.Start(nullptr);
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

TEST_F(Png, RecoversFromAFailedRestartAndLeaksNothing) {
  const auto bitmap = NoiseBitmap(4, 4, {k8bppGray});
  const Bytes first_row(bitmap->GetScanline(0), bitmap->GetScanline(1));
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    const std::optional<Bytes> file = Encode(*bitmap);
    if (const auto decoder = file ? Open(*file) : nullptr) {
      Row(*decoder, 0, 2);
      EXPECT_TRUE(Row(*decoder, 0, 0) == first_row || Row(*decoder, 0, 0) == first_row);
    }
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

}  // namespace
