/*
 * Tests how a bitmap is created, cloned, filled and downsampled, and who owns its pixels, mask and
 * palette. The tables give expected values for single formats, while loops over AllBitmapKinds
 * compare pixels read back through PixelAt and AlphaAt. Noise bitmaps serve as sources, so a
 * shifted or swapped pixel is likely to show. Downsampling is held against DownsampledRow, which
 * rebuilds the row byte by byte, including bytes that must stay untouched.
 */
#include "graphics/dib/dib_bitmap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/numeric.h"
#include "tests/support/core/allocation.h"
#include "tests/support/graphics/bitmaps.h"

namespace {

using enum KV_DIBFormat;
using testing::ElementsAre;

TEST(Bitmap, CreateRefusesImpossibleLayouts) {
  uint8_t buffer[1];
  // A pitch of 0 asks for the default, rounded up to four bytes: three kRgb pixels need 9 and get
  // 12. A given pitch may be unaligned but not shorter than the row. In the last two rows
  // 0x3FFFFFF * 32 bits still fits a signed 32-bit integer, and 0x4000000 * 32 = 2^31 does not.
  const struct {
    int width, height;
    KV_DIBFormat format;
    uint32_t pitch;
    uint32_t expected_pitch;
  } cases[] = {{1, 1, k1bppRgb, 0, 4},
               {3, 1, kRgb, 0, 12},
               {3, 1, kRgb, 9, 9},
               {3, 1, kRgb, 8, 0},
               {3, 1, kRgb, 0x80000000, 0},
               {0, 10, kRgb, 0, 0},
               {10, -1, kRgb, 0, 0},
               {1, 1, KV_DIBFormat{16}, 0, 0},
               {0x3FFFFFF, 1, kArgb, 0, 0xFFFFFFC},
               {0x4000000, 1, kArgb, 0, 0}};
  // One bitmap serves all cases, so a refused Create must also clear the pitch and the buffer left
  // by the case before.
  CKV_DIBitmap bitmap;
  for (const auto& c : cases) {
    EXPECT_EQ(bitmap.Create(c.width, c.height, c.format, buffer, c.pitch), c.expected_pitch != 0);
    EXPECT_EQ(bitmap.pitch(), c.expected_pitch) << "case " << &c - cases;
    EXPECT_EQ(bitmap.GetScanline(0), c.expected_pitch ? buffer : nullptr);
  }
}

TEST(Bitmap, CreateStopsAtOneGibibyteAndFailsQuietlyWhenLarge) {
  int reports = 0;
  KV_GetDefaultMemoryManager()->SetOutOfMemoryHandler(
      [](KV_MemoryManager*, void* count) { ++*static_cast<int*>(count); }, &reports);
  const ScopedAllocationLimit limit(0);
  CKV_DIBitmap bitmap;
  // 2^28 rows of 4 bytes make exactly 1 GiB, which is refused before any memory is requested.
  EXPECT_FALSE(bitmap.Create(1, 1 << 28, kArgb));
  EXPECT_EQ(limit.requests(), 0u);
  EXPECT_FALSE(bitmap.Create(1, (1 << 28) - 1, kArgb));
  // 200 MiB less 4 bytes still fails without a report; 4 bytes less, further down, and the handler
  // is called.
  EXPECT_FALSE(bitmap.Create(1, (50 << 20) - 1, kArgb));
  EXPECT_EQ(limit.requests(), 2u);
  EXPECT_EQ(reports, 0);
  EXPECT_FALSE(bitmap.Create(1, (50 << 20) - 2, kArgb));
  EXPECT_EQ(reports, 1);
  // The handler holds the address of a local counter, so it must be removed before the test
  // returns.
  KV_GetDefaultMemoryManager()->SetOutOfMemoryHandler(nullptr, nullptr);
}

TEST(Bitmap, CreateForgetsTheOldContentsAndNeedsAMaskOnlyOverItsOwnBuffer) {
  const AllocationScope scope;
  CKV_DIBitmap bitmap;
  ASSERT_TRUE(bitmap.Create(2, 2, k8bppRgba));
  EXPECT_THAT(PixelsOf(*bitmap.alpha_mask()), ElementsAre(0, 0, 0, 0));
  bitmap.BuildDefaultPalette();
  ASSERT_TRUE(bitmap.Create(5, 5, kArgb));
  EXPECT_FALSE(bitmap.palette() || bitmap.alpha_mask());
  // The one block left is the new pixel buffer; the old pixels, mask and palette are gone.
  EXPECT_EQ(scope.live_blocks(), 1u);

  // The first request, for the pixels, succeeds and the second, for the mask, fails. Create must
  // then give up the pixels too, whereas over a buffer of the caller it succeeds even so.
  const ScopedAllocationFailure failure(2, ScopedAllocationFailure::kFromThenOn);
  EXPECT_FALSE(bitmap.Create(1, 1, kRgba));
  EXPECT_EQ(bitmap.GetBuffer(), nullptr);
  uint8_t buffer[4];
  EXPECT_TRUE(bitmap.Create(1, 1, kRgba, buffer));
}

TEST(Bitmap, CloneHoldsTheClippedPixelsMaskAndPalette) {
  for (const BitmapKind& kind : AllBitmapKinds()) {
    SCOPED_TRACE(kind);
    const auto source = NoiseBitmap(29, 5, kind);
    // The clip is cut to the bitmap, giving 29 - 3 = 26 columns and 3 rows. Its left edge lies
    // inside a byte of a 1-bit row, so the bits must be shifted. The second rectangle begins just
    // past the last column and leaves nothing to clone.
    const CKV_Rect clip{3, 1, 99, 4}, outside{29, 0, 40, 5};
    const auto clone = source->Clone(&clip);
    const auto alpha = source->ExtractAlphaMask(&clip);
    ASSERT_EQ(clone->width(), 26);
    ASSERT_EQ(clone->height(), 3);
    // A 32-bit bitmap yields a mask even if its format has no alpha; the contents are then not
    // compared.
    ASSERT_EQ(alpha != nullptr, source->HasAlpha() || source->bpp() == 32);
    EXPECT_EQ(BitmapSnapshot(*clone).palette, BitmapSnapshot(*source).palette);
    for (int i = 0; i < 26 * 3; ++i) {
      const int x = i % 26, y = i / 26;
      ASSERT_EQ(PixelAt(*clone, x, y), PixelAt(*source, x + 3, y + 1));
      ASSERT_EQ(AlphaAt(*clone, x, y), AlphaAt(*source, x + 3, y + 1));
      if (!source->HasAlpha()) continue;
      ASSERT_EQ(PixelAt(*alpha, x, y)[0], AlphaAt(*clone, x, y));
    }
    EXPECT_FALSE(source->Clone(&outside));
  }
}

TEST(Bitmap, CopiesTouchOnlyTheClippedPixels) {
  PixelBytes bytes = {0x1F, 0xA5};
  CKV_DIBitmap borrowed;
  ASSERT_TRUE(borrowed.Create(16, 1, k1bppRgb, bytes.data(), 2));
  const CKV_Rect clip{3, 0, 16, 1};
  // The first pixel is the highest bit, so dropping three pixels shifts the row left by three:
  // 0x1FA5 becomes 0xFD28, with zeros in the vacated bits.
  EXPECT_EQ(LoadBE<uint16_t>(borrowed.Clone(&clip)->GetBuffer()), 0x1FA5 << 3);

  const auto wide_mask = NoiseBitmap(300, 2, {k8bppMask});
  const auto bitmap = KV_NewBitmap(1, 1, k8bppRgba);
  const CKV_Rect last_pixel{299, 1, 300, 2};
  // The mask must match the size of the bitmap, so 300 by 2 is refused until the clip cuts it to a
  // single pixel.
  EXPECT_FALSE(bitmap->AssignAlphaMask(wide_mask.get()));
  ASSERT_TRUE(bitmap->AssignAlphaMask(wide_mask.get(), &last_pixel));
  EXPECT_EQ(PixelsOf(*bitmap->alpha_mask()), PixelAt(*wide_mask, 299, 1));
  ASSERT_TRUE(bitmap->AssignAlphaMask(nullptr));
  EXPECT_EQ(AlphaAt(*bitmap, 0, 0), 255);
  // kArgb keeps alpha within its pixels and takes no separate mask.
  EXPECT_FALSE(KV_NewBitmap(1, 1, kArgb)->AssignAlphaMask(nullptr));
}

TEST(Bitmap, PalettesDefaultToARampAndIgnoreBadIndices) {
  const auto gray = KV_NewBitmap(1, 1, k8bppRgb);
  EXPECT_EQ(gray->GetPaletteArgb(5), 0xFF050505u);
  // The CMYK ramp runs the other way: index 5 is black ink 255 - 5 = 250.
  EXPECT_EQ(KV_NewBitmap(1, 1, k8bppCmyk)->GetPaletteArgb(5), 250u);
  for (int index : {-1, 256}) {
    gray->SetPaletteArgb(index, 1);
    EXPECT_EQ(gray->GetPaletteArgb(index), 0u);
  }
  // Setting one entry keeps the rest of the ramp, so 8 is still found below while the old color of
  // entry 7 is gone.
  gray->SetPaletteArgb(7, 0x12345678);
  EXPECT_EQ(gray->FindPaletteIndex(0x12345678), 7);
  EXPECT_EQ(gray->FindPaletteIndex(0xFF080808), 8);
  EXPECT_EQ(gray->FindPaletteIndex(0xFF070707), -1);

  const uint32_t colors[] = {10, 20, 30};
  std::vector<uint32_t> borrowed = {1, 2};
  CKV_DIBitmap bitmap;
  // The palette belongs to the caller and has two entries, the number a 1-bit format uses.
  // LoadPalette writes into it, so a count of 3 must be cut to 2.
  ASSERT_TRUE(bitmap.Create(1, 1, k1bppRgb, nullptr, 0, borrowed.data()));
  bitmap.LoadPalette(colors, -1);
  EXPECT_THAT(borrowed, ElementsAre(1, 2));
  bitmap.LoadPalette(colors, 3);
  EXPECT_THAT(borrowed, ElementsAre(10, 20));
  // Loading no colors brings back the default ramp, whose second entry is white for one bit.
  bitmap.LoadPalette(nullptr, 0);
  EXPECT_EQ(bitmap.GetPaletteArgb(1), 0xFFFFFFFFu);

  ASSERT_TRUE(bitmap.Create(1, 1, kRgb));
  bitmap.SetPaletteArgb(0, 1);
  EXPECT_EQ(bitmap.palette(), nullptr);
}

TEST(Bitmap, FillWritesTheColorAsEachFormatHoldsIt) {
  const struct {
    BitmapKind kind;
    uint32_t color;
    PixelBytes pixel;
  } cases[] = {{{k1bppRgb}, 0xFFFFFFFF, {1}},
               {{k1bppCmyk}, 0xFF, {0}},
               {{k1bppMask}, 0x01000000, {1}},
               {{k8bppMask}, 0x40112233, {0x40}},
               {{k8bppRgb}, 0x40112233, {0x33}},
               {{k8bppRgba, true}, 0x40112233, {0xFF}},
               {{k8bppCmyk}, 5, {250}},
               {{k8bppGray}, 0xFFFF0000, {76}},
               {{kRgba}, 0x40112233, {0x33, 0x22, 0x11}},
               {{kArgb}, 0x00112233, {0x33, 0x22, 0x11, 0}},
               {{kCmyk}, 0x00112233, {0, 0x11, 0x22, 0x33}}};
  for (const auto& [kind, color, pixel] : cases) {
    const auto bitmap = NoiseBitmap(9, 2, kind);
    const PixelBytes mask = BitmapSnapshot(*bitmap).mask;
    bitmap->FillWithColor(color);
    for (int i = 0; i < 18; ++i) ASSERT_EQ(PixelAt(*bitmap, i % 9, i / 9), pixel) << kind;
    // A separate mask keeps its values although the color carries an alpha of 0x40.
    EXPECT_EQ(BitmapSnapshot(*bitmap).mask, mask);
  }
}

// Nearest pixels of one row, by the rules of each source depth. A pixel is written with as many
// of its bytes as the destination holds; the others keep their value.
PixelBytes DownsampledRow(const CKV_DIBSource& source, int dest_bpp, int dest_width, bool flip,
                          int clip_left, int clip_width, uint8_t old_value) {
  const size_t dest_bytes = dest_bpp / 8;
  // The four extra bytes lie behind the row and must keep the old value, which exposes writes past
  // its end.
  PixelBytes row(clip_width * dest_bytes + 4, old_value);
  for (int i = 0; i < clip_width; ++i) {
    // Rounds down: going from 7 pixels to 12, destination pixel 3 reads source pixel 3 * 7 / 12 =
    // 1. Flipped, it reads 6 - 1 = 5.
    int x = (clip_left + i) * source.width() / dest_width;
    if (flip) x = source.width() - 1 - x;
    PixelBytes pixel = PixelAt(source, x, 0);
    if (source.bpp() <= 8) {
      const uint8_t index = pixel[0];
      // Without palette colors an index is repeated as gray, so 0x40 becomes 0x404040, and a set
      // bit fills all four bytes.
      uint32_t word = source.bpp() == 1 ? (index ? 0xFFFFFFFF : 0) : index * 0x010101u;
      // Ink is written as ink, so a CMYK row without a palette takes the default one.
      const bool colors = source.palette() || (source.IsCmyk() && dest_bpp == 32);
      if (dest_bpp > 8 && !source.IsMask() && colors) {
        word = source.GetPaletteArgb(index);
        // An entry has cyan in its highest byte, but cyan comes first in memory.
        if (source.IsCmyk()) word = ByteSwap(word);
      }
      pixel = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
      // These sources supply three bytes, so the fourth byte of a 32-bit destination stays as it
      // was.
      if (source.bpp() == 8 && !source.IsCmyk()) pixel.resize(3);
    }
    pixel.resize(std::min(pixel.size(), dest_bytes));
    std::ranges::copy(pixel, row.begin() + i * dest_bytes);
  }
  return row;
}

TEST(Bitmap, DownsamplingIntoAnyDepthAgreesWithAPixelByPixelReference) {
  // The 7 source pixels are stretched, shrunk and kept at their width, and two of the clips start
  // inside the row.
  const struct {
    int dest_width, clip_left, clip_width;
  } clips[] = {{12, 3, 9}, {3, 0, 3}, {7, 2, 5}};
  for (const BitmapKind& kind : AllBitmapKinds()) {
    const auto source = NoiseBitmap(7, 1, kind);
    for (const int dest_bpp : {8, 24, 32}) {
      for (const auto& [dest_width, clip_left, clip_width] : clips) {
        for (const bool flip : {false, true}) {
          PixelBytes row(clip_width * dest_bpp / 8 + 4, 0xA5);
          source->DownsampleScanline(0, row.data(), dest_bpp, dest_width, flip, clip_left,
                                     clip_width);
          ASSERT_EQ(
              row, DownsampledRow(*source, dest_bpp, dest_width, flip, clip_left, clip_width, 0xA5))
              << kind << " into " << dest_bpp << " bits, " << clip_left << " of " << dest_width
              << (flip ? ", flipped" : "");
        }
      }
    }
  }
}

}  // namespace
