/*
 * Compares bitmap conversions with a slow reference that works out one pixel at a time.
 * CheckConversion makes a noise bitmap, converts it with CloneToFormat and holds the pixels
 * against ExpectedColor and ExpectedAlpha, then expects ChangeFormat to reach the same result in
 * place. ColorAt and the reference share one byte order, so palette and direct formats can be
 * compared. Tests that expect a color transform to act keep a ScopedFakeIccModule alive, since
 * without a module the transform is ignored. The remaining tests cover the quantizer, single
 * channels and failed allocations.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "graphics/dib/cmyk.h"
#include "graphics/dib/convert_rows.h"
#include "graphics/graphics_module.h"
#include "tests/support/core/allocation.h"
#include "tests/support/graphics/bitmaps.h"
#include "tests/support/graphics/fake_icc.h"

namespace {

using enum KV_DIBFormat;
using enum KV_DIBChannel;
using testing::Each;
using testing::ElementsAre;

int ColorBytes(KV_DIBFormat format) { return KV_IsCmykFormat(format) ? 4 : 3; }
bool IsGray(KV_DIBFormat format) { return format == k8bppMask || format == k8bppGray; }

// B, G, R or C, M, Y, K, through the palette if there is one.
PixelBytes ColorAt(const CKV_DIBSource& bitmap, int x, int y) {
  PixelBytes pixel = PixelAt(bitmap, x, y);
  if (IsGray(bitmap.format())) return pixel;
  if (bitmap.bpp() <= 8) {
    const uint32_t entry = bitmap.GetPaletteArgb(pixel[0]);
    pixel = {uint8_t(entry), uint8_t(entry >> 8), uint8_t(entry >> 16), uint8_t(entry >> 24)};
    // A CMYK entry keeps black in its lowest byte, so 0x00112233 is split into 33, 22, 11, 00 and
    // has to be turned round to give C, M, Y, K.
    if (bitmap.IsCmyk()) std::ranges::reverse(pixel);
  }
  // Drops the alpha or filler byte of an RGB pixel, which is not part of the color.
  pixel.resize(ColorBytes(bitmap.format()));
  return pixel;
}

// The conversion of one pixel, the slow way; nothing where it must be refused.
std::optional<PixelBytes> ExpectedColor(const CKV_DIBSource& source, int x, int y, KV_DIBFormat to,
                                        const FakeTransform* transform) {
  const bool to_cmyk = KV_IsCmykFormat(to);
  const bool to_indices = KV_BitsPerPixel(to) == 8 && !IsGray(to);
  // Without a palette the value is a gray level, even for a CMYK source, and the transform is not
  // consulted.
  if (source.bpp() <= 8 && !source.palette()) {
    if (source.bpp() == 1 && to_indices) return std::nullopt;
    // A set bit counts as level 255. For CMYK the level is inverted into black ink, so level 255
    // gives no ink and level 0 gives black 255.
    const uint8_t level = PixelAt(source, x, y)[0] * (source.bpp() == 1 ? 255 : 1);
    return to_cmyk ? PixelBytes{0, 0, 0, uint8_t(255 - level)}
                   : PixelBytes(IsGray(to) ? 1 : 3, level);
  }
  PixelBytes color = ColorAt(source, x, y);
  if (source.format() == kArgb && to == kRgb) {
    // Blends the color over white, where 65025 is 255 * 255. With alpha 128 a component of 0
    // becomes (-32640 + 65025) / 255 = 127, and 255 stays 255.
    for (uint8_t& c : color) c = ((c - 255) * AlphaAt(source, x, y) + 65025) / 255;
  }
  // Inks that stay inks are copied. A transform changes that only if the source has more than one
  // bit per pixel and the target is not indexed.
  if (source.IsCmyk() && to_cmyk && (!transform || to_indices || source.bpp() == 1)) return color;
  if (transform) {
    PixelBytes result(transform->output_bytes);
    transform->ConvertPixel(color.data(), result.data());
    return result;
  }
  // RGB colors cannot become inks without a transform, so the conversion must fail.
  if (to_cmyk) return std::nullopt;
  if (source.IsCmyk()) {
    // Moves the inks out and leaves three bytes, which the call below fills in the order B, G, R.
    PixelBytes inks = std::exchange(color, PixelBytes(3));
    // Gray made from 32-bit CMYK depends on black alone; the other three inks are ignored.
    if (IsGray(to) && source.bpp() == 32) inks = {0, 0, 0, inks[3]};
    Codec_CmykToRgb(inks[0], inks[1], inks[2], inks[3], &color[2], &color[1], &color[0]);
  }
  if (!IsGray(to)) return color;
  // The bytes are in the order B, G, R, so red has the weight 30: pure red gives 255 * 30 / 100 =
  // 76.
  return PixelBytes{uint8_t((color[0] * 11 + color[1] * 59 + color[2] * 30) / 100)};
}

uint8_t ExpectedAlpha(const CKV_DIBSource& source, int x, int y, KV_DIBFormat to) {
  if (!KV_IsAlphaFormat(to)) return 255;
  // The palette entries of this format carry an alpha of their own, which shows up once the target
  // can hold it.
  if (to == kArgb && source.format() == k8bppRgb && source.palette()) {
    return source.GetPaletteArgb(PixelAt(source, x, y)[0]) >> 24;
  }
  return AlphaAt(source, x, y);
}

void CheckConversion(BitmapKind from, KV_DIBFormat to, FakeTransform* transform) {
  const auto source = NoiseBitmap(11, 3, from);
  const auto clone = source->CloneToFormat(to, nullptr, transform);
  // Whether a conversion is refused depends on the formats and the palette and not on the pixel,
  // so the first pixel can speak for the whole bitmap.
  ASSERT_EQ(clone != nullptr, ExpectedColor(*source, 0, 0, to, transform).has_value());
  for (int i = 0; clone && i < 33; ++i) {
    const int x = i % 11, y = i / 11;
    ASSERT_EQ(ColorAt(*clone, x, y), ExpectedColor(*source, x, y, to, transform));
    ASSERT_EQ(AlphaAt(*clone, x, y), ExpectedAlpha(*source, x, y, to));
  }

  const auto changed = source->Clone();
  // ChangeFormat refuses k8bppGray as source and as target, even where CloneToFormat succeeds.
  // After a refusal the bitmap must still equal the source.
  const bool possible = clone && from.format != k8bppGray && to != k8bppGray;
  ASSERT_EQ(changed->ChangeFormat(to, transform), possible);
  EXPECT_EQ(BitmapSnapshot(*changed), BitmapSnapshot(possible ? *clone : *source));
}

TEST(Convert, EveryPairOfFormatsAgreesWithAPixelByPixelReference) {
  const ScopedFakeIccModule icc;
  for (const BitmapKind& from : AllBitmapKinds()) {
    for (const auto& [to, skip] : AllBitmapKinds()) {
      // Going from true color to an indexed format builds a palette, which this reference cannot
      // predict. The Quantizer tests cover that.
      const bool quantizes = KV_BitsPerPixel(from.format) > 8 && KV_BitsPerPixel(to) == 8;
      if (skip || KV_BitsPerPixel(to) == 1 || (quantizes && !IsGray(to))) continue;
      SCOPED_TRACE(testing::Message() << from << " to " << BitmapKind{to});
      // The transform is sized for this pair: three or four bytes in, and one byte out if the
      // target is gray.
      FakeTransform transform{ColorBytes(from.format), IsGray(to) ? 1 : ColorBytes(to)};
      CheckConversion(from, to, &transform);
      if (from.format != to) CheckConversion(from, to, nullptr);
    }
  }
}

TEST(Convert, RowsComeFromTheGivenRectangleWhichMustLieInside) {
  for (const BitmapKind& kind : AllBitmapKinds()) {
    const auto source = NoiseBitmap(20, 4, kind);
    const CKV_Rect area{3, 1, 18, 3};
    for (KV_DIBFormat to : {kRgb, k8bppMask}) {
      const auto dest = KV_NewBitmap(15, 2, to);
      const auto convert = [&](KV_DIBFormat format, int left, int top) {
        return KV_ConvertRows(format, dest->GetBuffer(), dest->pitch(), 15, 2, source.get(), left,
                              top, nullptr, nullptr);
      };
      ASSERT_TRUE(convert(to, 3, 1));
      EXPECT_EQ(PixelsOf(*dest), PixelsOf(*source->CloneToFormat(to)->Clone(&area))) << kind;
      // The source is 20 by 4 and the request 15 by 2, so a left edge of 6 would end at 21 and a
      // top edge of 3 at 5.
      EXPECT_FALSE(convert(to, 6, 1) || convert(to, 3, 3) || convert(to, -1, 0));
      // These targets are refused although the rectangle fits.
      EXPECT_FALSE(convert(kArgb, 3, 1) || convert(k1bppMask, 3, 1));
    }
  }
}

TEST(Convert, TransformIsIgnoredWithoutAnIccModule) {
  FakeTransform transform{3, 3};
  const auto source = BitmapOf(1, 1, kArgb, {0, 0, 255, 128});
  EXPECT_THAT(PixelsOf(*source->CloneToFormat(kRgb, nullptr, &transform)),
              ElementsAre(127, 127, 255));
}

TEST(Convert, NewRowsArePaddedWithZeros) {
  for (KV_DIBFormat to : {kRgb, kRgb32, kRgba, k8bppRgb, k8bppMask}) {
    const auto bitmap = NoiseBitmap(3, 2, {kArgb});
    ASSERT_TRUE(bitmap->ChangeFormat(to));
    const size_t pixel_bytes = KV_RowBytes(3, bitmap->bpp());
    for (size_t i = 0; i < size_t{bitmap->pitch()} * 2; ++i) {
      const size_t x = i % bitmap->pitch();
      // Skips the bytes that hold color. Three kRgb pixels take 9 bytes of a 12-byte row, so bytes
      // 9 to 11 must be zero; in kRgb32 the fourth byte of each pixel must be zero too.
      if (x < pixel_bytes && (to != kRgb32 || x % 4 != 3)) continue;
      ASSERT_EQ(bitmap->GetBuffer()[i], 0) << BitmapKind{to} << ", byte " << i;
    }
  }
}

TEST(Convert, FailedAllocationsLeaveTheBitmapAsItWas) {
  // Smaller than the bitmaps under test, so that CopyChannel must also resize its source.
  const auto small = NoiseBitmap(3, 2, {k8bppRgb, true});
  const std::function<bool(CKV_DIBitmap&)> operations[] = {
      [](CKV_DIBitmap& bitmap) { return bitmap.ChangeFormat(k8bppRgba); },
      [](CKV_DIBitmap& bitmap) { return bitmap.CloneToFormat(kRgba) != nullptr; },
      [](CKV_DIBitmap& bitmap) { return bitmap.StretchTo(9, -9) != nullptr; },
      [&](CKV_DIBitmap& bitmap) { return bitmap.CopyChannel(kAlpha, small.get(), kRed); }};
  for (const BitmapKind kind : {BitmapKind{kCmyk}, {kRgba}, {k8bppCmyka, true}}) {
    for (const auto& operation : operations) {
      // Each operation gets a new bitmap, because a successful run may change it for good.
      const auto bitmap = NoiseBitmap(5, 4, kind);
      const BitmapSnapshot before(*bitmap);
      ForEachAllocationFailure([&](const AllocationScope& scope) {
        const bool done = operation(*bitmap);
        ASSERT_EQ(done, !scope.failed());
        // A run without a failure has done its work, so the old contents are no longer expected.
        if (done) return;
        EXPECT_EQ(BitmapSnapshot(*bitmap), before);
        EXPECT_EQ(scope.live_blocks(), 0u);
      });
    }
  }
}

TEST(Quantizer, OrdersColorsByFrequencyAndTiesByItsOwnSort) {
  // Three whites, then one each of the blues with the keys 1, 2, 3 and 4, and the key 2 again.
  PixelBytes pixels(9, 255);
  for (uint8_t blue : {0x1F, 0x20, 0x30, 0x40, 0x2F}) pixels.insert(pixels.end(), {blue, 0, 0});
  const BitmapSnapshot result(*BitmapOf(8, 1, kRgb, pixels)->CloneToFormat(k8bppRgb));
  // Colors are grouped by the upper four bits of each component, so 0x20 and 0x2F share the entry
  // 0x20 and white becomes 0xF0F0F0. The three colors that occur once come out as 0x30, 0x40,
  // 0x10, neither in key order nor in order of appearance. Another sort may order these ties
  // differently and change the palette.
  EXPECT_THAT(std::span(result.palette).first(5),
              ElementsAre(0xFFF0F0F0, 0xFF000020, 0xFF000030, 0xFF000040, 0xFF000010));
  EXPECT_THAT(std::vector(result.palette.begin() + 5, result.palette.end()), Each(0xFF000000));
  EXPECT_THAT(result.pixels, ElementsAre(0, 0, 0, 4, 1, 2, 3, 1));
}

TEST(Quantizer, RareColorsTakeTheFirstNearestEntry) {
  const auto source = NoiseBitmap(40, 20, {kRgb32});
  const auto result = source->CloneToFormat(k8bppRgb);
  for (int i = 0; i < 800; ++i) {
    const PixelBytes color = ColorAt(*source, i % 40, i / 40);
    const auto distance = [&](uint32_t entry) {
      int sum = 0;
      for (int c = 0; c < 3; ++c) {
        // The color loses its lower four bits before it is compared, and the entry is taken as it
        // stands. The shift binds tighter than the mask, so c = 0 picks blue.
        const int difference = (color[c] & 0xF0) - static_cast<int>(entry >> 8 * c & 0xFF);
        sum += difference * difference;
      }
      return sum;
    };
    const uint32_t* palette = result->palette();
    // min_element returns the first of equal minima, so a tie must go to the lowest index.
    ASSERT_EQ(PixelAt(*result, i % 40, i / 40)[0],
              std::ranges::min_element(palette, palette + 256, {}, distance) - palette);
  }
}

TEST(Quantizer, TransformsInksBeforeAndRgbAfterwards) {
  const ScopedFakeIccModule icc;
  FakeTransform to_rgb{4, 3}, to_cmyk{3, 4};
  const auto inks = NoiseBitmap(9, 9, {kCmyk});
  const auto rgb = inks->CloneToFormat(kRgb, nullptr, &to_rgb);
  const auto indexed = rgb->CloneToFormat(k8bppRgb);
  // Inks are transformed to RGB first and the result is then quantized.
  EXPECT_EQ(BitmapSnapshot(*inks->CloneToFormat(k8bppRgb, nullptr, &to_rgb)),
            BitmapSnapshot(*indexed));
  // For a CMYK target the colors are quantized as RGB, and the transform is applied to the
  // finished palette.
  EXPECT_EQ(BitmapSnapshot(*rgb->CloneToFormat(k8bppCmyk, nullptr, &to_cmyk)),
            BitmapSnapshot(*indexed->CloneToFormat(k8bppCmyk, nullptr, &to_cmyk)));
  // Without a transform both are refused, even the one that starts from inks.
  EXPECT_FALSE(rgb->CloneToFormat(k8bppCmyk) || inks->CloneToFormat(k8bppCmyk));
}

TEST(Quantizer, GivesWayToTheConvertHook) {
  KV_CreateGraphicsModule();
  KV_GetGraphicsModule()->SetConvertHook([](uint8_t* dest, int, int, int, const uint8_t* source,
                                            int, int, int, int, int bpp, uint32_t* palette) {
    // Sets the pixel to index 7 and entry 7 to the source depth of 24, so the blue byte read back
    // below proves that the hook did the work.
    palette[dest[0] = source[0]] = bpp;
    return 1;
  });
  const auto result = BitmapOf(1, 1, kRgb, {7, 0, 0})->CloneToFormat(k8bppRgb);
  // The hook belongs to the shared module and would otherwise reach into later tests.
  KV_GetGraphicsModule()->SetConvertHook(nullptr);
  EXPECT_THAT(ColorAt(*result, 0, 0), ElementsAre(24, 0, 0));
}

TEST(Channels, FillConvertsToAFormatThatHasTheChannel) {
  const struct {
    KV_DIBFormat from;
    KV_DIBChannel channel;
    KV_DIBFormat to;
    PixelBytes pixel;  // Empty for a refusal.
    uint8_t alpha;
  } cases[] = {{kRgb, kAlpha, kArgb, {1, 2, 3, 9}, 9},
               {kRgb, kRed, kRgb, {1, 2, 9}, 255},
               {kRgb, kBlack, kRgb, {}, 255},
               {k8bppRgb, kGreen, kRgb32, {1, 9, 1, 0}, 255},
               {k8bppRgba, kBlue, kArgb, {9, 1, 1, 0}, 0},
               {k8bppCmyk, kYellow, kCmyk, {0, 0, 9, 254}, 255},
               {kCmyk, kAlpha, kCmyka, {1, 2, 3, 4}, 9},
               {k1bppMask, kAlpha, k8bppMask, {9}, 255},
               {k8bppMask, kRed, k8bppMask, {}, 255}};
  for (const auto& [from, channel, to, pixel, alpha] : cases) {
    SCOPED_TRACE(BitmapKind{from});
    // The pixel takes as many of these bytes as its format needs. In k8bppCmyk it is index 1,
    // which stands for black ink 254 without a palette, so filling yellow gives 0, 0, 9, 254.
    const auto bitmap = BitmapOf(1, 1, from, {1, 2, 3, 4});
    ASSERT_EQ(bitmap->FillChannel(channel, 9), !pixel.empty());
    EXPECT_EQ(bitmap->format(), to);
    EXPECT_EQ(AlphaAt(*bitmap, 0, 0), alpha);
    if (pixel.empty()) continue;
    EXPECT_EQ(PixelsOf(*bitmap), pixel);
  }
}

TEST(Channels, CopyConvertsAndResizesItsSource) {
  const auto bitmap = BitmapOf(2, 1, kRgb, {1, 2, 3, 4, 5, 6});
  const auto gray = BitmapOf(4, 1, k8bppRgb, {10, 20, 30, 40});
  const auto bits = BitmapOf(2, 1, k1bppMask, {0x40});
  // An RGB bitmap has no black to write, a k8bppRgb source has neither black nor alpha to read,
  // and a 1-bit mask cannot supply red.
  EXPECT_FALSE(bitmap->CopyChannel(kBlack, gray.get(), kRed));
  EXPECT_FALSE(bitmap->CopyChannel(kRed, gray.get(), kBlack));
  EXPECT_FALSE(bitmap->CopyChannel(kAlpha, gray.get(), kAlpha));
  EXPECT_FALSE(bitmap->CopyChannel(kRed, bits.get(), kRed));
  ASSERT_TRUE(bitmap->CopyChannel(kRed, gray.get(), kGreen));
  ASSERT_TRUE(bitmap->CopyChannel(kAlpha, bits.get(), kAlpha));
  // Shrinking four pixels to two averages 10 with 20 and 30 with 40, giving red 15 and 35. The
  // bits of 0x40 are 0 and 1, giving alpha 0 and 255.
  EXPECT_THAT(PixelsOf(*bitmap), ElementsAre(1, 2, 15, 0, 4, 5, 35, 255));

  // Becoming Argb drops the separate mask that is being read.
  ASSERT_TRUE(bitmap->ChangeFormat(kRgba));
  ASSERT_TRUE(bitmap->CopyChannel(kAlpha, bitmap.get(), kAlpha));
  EXPECT_THAT(PixelsOf(*bitmap), ElementsAre(1, 2, 15, 0, 4, 5, 35, 255));
}

}  // namespace
