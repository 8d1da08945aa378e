/*
 * Checks image stretching from its parts up to the whole: the weight tables and row storage first,
 * then finished stretches of bitmaps in many formats. Expected pixels come from a slow
 * floating-point resampler written here, from values worked out by hand, or from a second route
 * through the code that must give the same image. The later tests drive a stretch job directly,
 * through a source and a composer that force interruptions, to show that pausing, clipping and
 * extreme sizes do not change the outcome.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <vector>

#include "graphics/dib/filter_weights.h"
#include "graphics/dib/row_band_list.h"
#include "graphics/dib/stretch_job.h"
#include "tests/support/core/allocation.h"
#include "tests/support/graphics/bitmaps.h"

namespace {

using enum KV_DIBFormat;
using enum KV_StretchStatus;
using testing::Each;
using testing::ElementsAre;

// The first source pixel, then the weights.
std::vector<int> EntryOf(int source_size, int dest_size, int flags, int index) {
  CKV_FilterWeights table;
  // A negative size means a mirrored image, but destination pixels are still numbered upwards from
  // 0, so the range ends at the absolute size.
  table.Build(dest_size, 0, std::abs(dest_size), source_size, 0, source_size, flags);
  std::vector<int> words(table[index].weights.begin(), table[index].weights.end());
  words.insert(words.begin(), table[index].first);
  return words;
}

TEST(FilterWeights, EntriesOfEachFilter) {
  // Weights are in units of 1/65536. Halving makes destination pixel 4 cover source pixels 8 and 9
  // equally, 32768 each.
  EXPECT_THAT(EntryOf(10, 5, 0, 4), ElementsAre(8, 32768, 32768));
  // Each destination pixel covers 1.5 source pixels: pixel 0 takes all of source 0 and half of
  // source 1, so 2/3 and 1/3 of 65536. Mirrored, it takes half of source 1 and all of source 2.
  EXPECT_THAT(EntryOf(3, 2, 0, 0), ElementsAre(0, 43691, 21845));
  EXPECT_THAT(EntryOf(3, -2, 0, 0), ElementsAre(1, 21845, 43691));
  // Without smoothing one source pixel gets the full weight: the centre of destination pixel 1
  // lies at 1.5 * 5 = 7.5, inside source pixel 7.
  EXPECT_THAT(EntryOf(10, 2, kStretchNoSmoothing, 1), ElementsAre(7, 65536));
  EXPECT_THAT(EntryOf(2, 4, kStretchBilinear, 0), ElementsAre(0, 65536));
  // The centre of destination pixel 1 lies at 0.75 in the source, a quarter pixel past the centre
  // of source 0, hence weights of 3/4 and 1/4. Pixel 0 lies before that centre, so its outer
  // neighbour falls back on source 0 as well.
  EXPECT_THAT(EntryOf(2, 4, kStretchBilinear, 1), ElementsAre(0, 49152, 16384));
  // The centre lies at 0.25, so two of the four taps fall left of the image and are added to
  // source 0: distances 1.75, 0.75 and 0.25 give -11, 76 and 228. The tap at distance 1.25 gives
  // -35 to source 1.
  EXPECT_THAT(EntryOf(4, 8, kStretchBicubic, 0), ElementsAre(0, (-11 + 76 + 228) * 256, -35 * 256));
  const std::vector<int> wide = EntryOf(10007, 7, 0, 3);
  // About 1430 weights are rounded one by one, yet their sum must be exact, or a flat area would
  // change its value.
  EXPECT_EQ(std::accumulate(wide.begin() + 1, wide.end(), 0), 65536);
}

TEST(FilterWeights, BicubicKernelKeepsItsFixedValues) {
  std::vector<int> values;
  // The index is a distance in 1/256 pixel and the value a weight in 1/256. Index 128 is distance
  // 0.5: (0.5 - 2) * 0.25 + 1 = 0.625, which is 160.
  for (int i : {0, 128, 256, 288, 352, 384, 511, 512}) values.push_back(KV_BicubicKernel[i]);
  EXPECT_THAT(values, ElementsAre(256, 160, 0, -24, -37, -31, 0, 0));
}

TEST(RowBandList, GrowsOnlyInItsDirection) {
  for (const bool forward : {true, false}) {
    // The first band holds rows 100 to 103 in either direction. Going forward, row 109 lies two
    // bands on, in 108 to 111; going backward, row 94 lies in 92 to 95.
    const int ahead = forward ? 109 : 94, behind = forward ? 99 : 104;
    CKV_RowBandList bands(4, true, forward);
    EXPECT_FALSE(bands.AddBand(100, 0, 4) || bands.AddBand(100, (1 << 28) + 1, 4));
    ASSERT_TRUE(bands.AddBand(100, 8, 4));
    EXPECT_EQ(bands.GetRow(103, false) - bands.GetRow(100, false), 24);
    EXPECT_EQ(bands.GetAlphaRow(103, false) - bands.GetAlphaRow(100, false), 12);
    // A row ahead is absent until a call that may grow the list asks for it; a row behind the
    // first band is refused even then.
    EXPECT_FALSE(bands.GetRow(ahead, false) || bands.GetRow(behind, true));
    EXPECT_TRUE(bands.GetRow(ahead, true));
    // Growing for one row adds its whole band, so the band's last row is there without growing
    // again, and the row after it is not.
    EXPECT_TRUE(bands.GetAlphaRow(forward ? 111 : 92, false));
    EXPECT_FALSE(bands.GetRow(forward ? 112 : 91, false));
  }
  CKV_RowBandList single_rows(0, false, true);
  ASSERT_TRUE(single_rows.AddBand(0, 4, 4));
  EXPECT_TRUE(single_rows.GetRow(2, true));
  EXPECT_FALSE(single_rows.GetAlphaRow(0, true));
}

// The weight of each source pixel for destination pixel `i`, from the filters' definitions.
std::vector<double> ReferenceWeights(int source_size, int dest_size, int flags, int i) {
  // A mirrored image is the plain one read from its other end: for a size of -13, pixel 0 has the
  // weights of pixel 12.
  if (dest_size < 0) return ReferenceWeights(source_size, -dest_size, flags, -dest_size - 1 - i);
  const double scale = 1.0 * source_size / dest_size;
  std::vector<double> weights(source_size);
  // The bicubic filter reaches two pixels to each side, so the loop also visits positions outside
  // the image; their weight is added to the nearest edge pixel below.
  for (int j = -2; j < source_size + 2; ++j) {
    const double d = std::abs(j + 0.5 - (i + 0.5) * scale);
    double weight = std::max(1 - d, 0.0);
    if (flags & kStretchBicubic) {
      weight = d < 1 ? (d - 2) * d * d + 1 : d < 2 ? ((5 - d) * d - 8) * d + 4 : 0;
    }
    // When shrinking, the flags no longer matter: the weight is the share of the destination
    // pixel's span that the source pixel covers. For 3 to 2, pixel 0 has its centre at 0.75, so
    // source 1, at distance 0.75, gets (1.25 - 0.75) / 1.5 = 1/3.
    if (scale >= 1) weight = std::clamp((scale + 1) / 2 - d, 0.0, 1.0) / scale;
    weights[std::clamp(j, 0, source_size - 1)] += weight;
  }
  return weights;
}

// The output channels of a source pixel multiplied by its alpha, and then the alpha.
std::vector<double> Premultiplied(const CKV_DIBSource& bitmap, int x, int y, int channels) {
  PixelBytes color = PixelAt(bitmap, x, y);
  // A palette index has to become a colour before it can be averaged. The entry is unpacked from
  // its lowest byte up, and reversed for CMYK, whose first channel is the highest byte.
  if (bitmap.bpp() <= 8 && channels > 1) {
    const uint32_t entry = bitmap.GetPaletteArgb(color[0]);
    color = {uint8_t(entry), uint8_t(entry >> 8), uint8_t(entry >> 16), uint8_t(entry >> 24)};
    if (bitmap.IsCmyk()) std::ranges::reverse(color);
  } else if (bitmap.bpp() == 1) {
    color[0] *= 255;
  }
  color.resize(channels);
  // The appended 255 is scaled like the channels, which turns it into the alpha itself: a channel
  // of 200 under alpha 51 gives 40, and the last value 51.
  color.push_back(255);
  std::vector<double> values;
  for (uint8_t value : color) values.push_back(value * AlphaAt(bitmap, x, y) / 255.0);
  return values;
}

// Resamples each source row across, then adds the rows up by their vertical weights. Both sides
// are compared multiplied by alpha, so the colour of a nearly transparent pixel, which has little
// precision, counts for little.
void CheckAgainstReference(const CKV_DIBSource& source, int width, int height, int flags,
                           double tolerance) {
  const auto result = source.StretchTo(width, height, flags);
  ASSERT_TRUE(result);
  const int channels = result->bpp() == 8 ? 1 : result->IsCmyk() ? 4 : 3;
  for (int i = 0; i < result->width() * result->height(); ++i) {
    const int x = i % result->width(), y = i / result->width();
    const std::vector<double> across = ReferenceWeights(source.width(), width, flags, x);
    const std::vector<double> down = ReferenceWeights(source.height(), height, flags, y);
    std::vector<double> expected(channels + 1);
    for (int v = 0; v < source.height(); ++v) {
      std::vector<double> row(channels + 1);
      for (int u = 0; u < source.width(); ++u) {
        if (across[u] * down[v] == 0) continue;
        const std::vector<double> pixel = Premultiplied(source, u, v, channels);
        for (int c = 0; c <= channels; ++c) row[c] += across[u] * pixel[c];
      }
      // Bicubic weights can push a row below 0 or above 255. The limit is applied between the two
      // passes as well as at the end, and leaving it out here would give other values.
      for (int c = 0; c <= channels; ++c) expected[c] += down[v] * std::clamp(row[c], 0.0, 255.0);
    }
    const std::vector<double> actual = Premultiplied(*result, x, y, channels);
    for (int c = 0; c <= channels; ++c) {
      ASSERT_NEAR(actual[c], std::clamp(expected[c], 0.0, 255.0), tolerance) << x << ", " << y;
    }
  }
}

TEST(Stretch, AgreesWithADoublePrecisionResampler) {
  for (const BitmapKind& kind : AllBitmapKinds()) {
    SCOPED_TRACE(kind);
    const auto source = NoiseBitmap(10, 6, kind);
    const double tolerance = source->HasAlpha() ? 3 : 2;
    CheckAgainstReference(*source, 4, 5, 0, tolerance);
    CheckAgainstReference(*source, -13, 4, kStretchExpandCmyk, tolerance);
    // Between them the sizes shrink both ways, enlarge across while mirrored, and enlarge down
    // while upside down.
    CheckAgainstReference(*source, 3, -9, kStretchBilinear, tolerance);
    if (!source->HasAlpha()) CheckAgainstReference(*source, 13, 9, kStretchBicubic, 8);
  }
}

TEST(Stretch, FlatStaysFlat) {
  for (KV_DIBFormat format : {k1bppMask, k8bppRgb, k8bppRgba, kRgb, kRgb32, kArgb, kCmyka}) {
    const auto source = KV_NewBitmap(1000, 3, format);
    source->FillWithColor(0xFFFFFFFF);
    source->AssignAlphaMask(nullptr);
    // From 1000 pixels to one, many small weights are summed; weights that fell short of a full
    // sum by even 1/65536 would let a truncated 255 come out as 254.
    for (const auto& [width, height] : {std::pair{1, 1}, {7, 2}, {1013, 7}}) {
      for (int flags : {0, kStretchBicubic, kStretchNoSmoothing, kStretchQuick}) {
        const BitmapSnapshot result(*source->StretchTo(width, height, flags));
        ASSERT_THAT(result.pixels, Each(255)) << BitmapKind{format} << ", " << flags;
        // Each also accepts an empty list, so formats without a separate mask pass here.
        ASSERT_THAT(result.mask, Each(255));
      }
    }
  }
}

TEST(Stretch, GrayTruncatesColorRoundsAndTransparentColorIsIgnored) {
  const auto halve = [](KV_DIBFormat format, const PixelBytes& pixels) {
    return PixelsOf(*BitmapOf(2, 1, format, pixels)->StretchTo(1, 1));
  };
  // Both averages are 1.5: gray drops the fraction and gives 1, colour rounds to 2.
  EXPECT_THAT(halve(k8bppRgb, {1, 2}), ElementsAre(1));
  EXPECT_THAT(halve(kRgb, {1, 1, 1, 2, 2, 2}), ElementsAre(2, 2, 2));
  // The second pixel has alpha 0, so its 255 leaves no trace in the colour; only the alpha is
  // halved, from 255 to 127.
  EXPECT_THAT(halve(kArgb, {255, 0, 0, 255, 0, 255, 0, 0}), ElementsAre(255, 0, 0, 127));
}

TEST(Stretch, OnlyModerateEnlargementsAreSmoothedByDefault) {
  const auto source = BitmapOf(2, 1, k8bppRgb, {0, 100});
  EXPECT_THAT(PixelsOf(*source->StretchTo(4, 1)), ElementsAre(0, 25, 75, 100));
  // Smoothed, this pixel would be 25, as in the row above; 0 shows that it was copied from the
  // first source pixel.
  EXPECT_EQ(PixelAt(*source->StretchTo(4, 4), 1, 0)[0], 0);
  const auto thin = NoiseBitmap(40, 2, {kRgb});
  // Across, 40 pixels shrink to 10 and are averaged; down, 2 rows grow to 5 and are repeated.
  // Doing the two in separate steps must give the same pixels.
  EXPECT_EQ(PixelsOf(*thin->StretchTo(10, 5)),
            PixelsOf(*thin->StretchTo(10, 2)->StretchTo(10, 5, kStretchNoSmoothing)));
}

TEST(Stretch, TwoColorsBecomeARampBetweenThem) {
  // The bits of 0x40 are read from the top: the first pixel is 0 and the second 1.
  const auto source = BitmapOf(2, 1, k1bppRgb, {0x40});
  const uint32_t colors[] = {0xFF0000C8, 0xFFFF0000};
  source->LoadPalette(colors, 2);
  const auto result = source->StretchTo(3, 1);
  EXPECT_THAT(PixelsOf(*result), ElementsAre(0, 127, 255));
  // The result's pixels are positions between the two colours. At 127 of 255 red has risen from 0
  // to 127 (0x7F), and blue has gone down from 200 by 99, the whole part of 99.6, to 101 (0x65).
  EXPECT_EQ(result->GetPaletteArgb(127), 0xFF7F0065u);
}

TEST(Stretch, FlipsAndClipsPickTheSamePixelsInEveryNearestMode) {
  for (const BitmapKind& kind : AllBitmapKinds()) {
    const auto source = NoiseBitmap(9, 5, kind);
    // With all pixels opaque, a difference in the result can only come from picking another source
    // pixel.
    if (source->HasAlpha()) source->AssignAlphaMask(nullptr);
    if (kind.format == kArgb || kind.format == kRgb32)
      source->FillChannel(KV_DIBChannel::kBlack, 255);
    const CKV_Rect clip{2, 1, 15, 6};
    for (const auto& [width, height] : {std::pair{18, 10}, {-18, 10}, {18, -10}}) {
      for (int flags : {0, kStretchExpandCmyk}) {
        const auto whole = source->StretchTo(width, height, flags | kStretchNoSmoothing);
        // The clip is in destination coordinates, so cutting it from the whole stretched image
        // gives what a clipped stretch must produce.
        const BitmapSnapshot expected(*whole->Clone(&clip));
        for (int mode : {kStretchQuick, kStretchNoSmoothing}) {
          ASSERT_EQ(BitmapSnapshot(*source->StretchTo(width, height, flags | mode, &clip)),
                    expected)
              << kind << ", " << width << " by " << height << ", flags " << (flags | mode);
        }
      }
    }
  }
}

TEST(Stretch, QuickRowsOfOnePixelLookUpOneColourEach) {
  // A row stretched into a column of one pixel a row, and into one as wide as the palette, whose
  // first column must be the same.
  constexpr int kLength = 4096;
  const CKV_Rect column{0, 0, 1, kLength};
  for (const BitmapKind& kind : {BitmapKind{k8bppRgb, true},
                                 {k8bppCmyk, true},
                                 {k8bppRgba, true},
                                 {k1bppRgb, true},
                                 {k1bppCmyk, true},
                                 {k8bppRgb},
                                 {kRgb}}) {
    for (const int flags : {kStretchQuick, kStretchQuick | kStretchExpandCmyk}) {
      const auto source = NoiseBitmap(kLength, 1, kind);
      const auto narrow =
          source->StretchTo(CKV_DIBSource::kMaxPaletteSize, kLength, flags, &column);
      ASSERT_TRUE(narrow) << kind;
      const auto wide = source->StretchTo(CKV_DIBSource::kMaxPaletteSize, kLength, flags);
      ASSERT_TRUE(wide) << kind;
      EXPECT_EQ(BitmapSnapshot(*narrow), BitmapSnapshot(*wide->Clone(&column)))
          << kind << ", flags " << flags;
    }
  }
  // Over a palette of one entry, whose end the sanitizers watch, all pixels 0: a row that read
  // more colours than its pixels name would read past it. It reads as the whole palette would.
  for (const KV_DIBFormat format : {k8bppRgb, k8bppCmyk, k8bppRgba}) {
    for (const int flags : {kStretchQuick, kStretchQuick | kStretchExpandCmyk}) {
      std::vector<uint32_t> palette = {0xFF102030}, whole(CKV_DIBSource::kMaxPaletteSize, 7);
      // The two palettes agree only in entry 0, the one the pixels use; a colour taken from
      // another entry would show as a 7.
      whole[0] = palette[0];
      std::vector<uint8_t> pixels(kLength, 0);
      const auto stretched = [&](std::vector<uint32_t>& colors) {
        CKV_DIBitmap source;
        EXPECT_TRUE(source.Create(kLength, 1, format, pixels.data(), 0, colors.data()));
        return source.StretchTo(CKV_DIBSource::kMaxPaletteSize, kLength, flags, &column);
      };
      const auto narrow = stretched(palette), expected = stretched(whole);
      ASSERT_TRUE(narrow && expected);
      EXPECT_EQ(BitmapSnapshot(*narrow), BitmapSnapshot(*expected))
          << BitmapKind{format, true} << ", flags " << flags;
    }
  }
}

// Has each row ready only when asked for it a second time.
class SlowSource : public CKV_DIBitmap {
 public:
  bool AdvanceToScanline(int row, IKV_Pause*) const override {
    // The exchange records the row and answers true, meaning not ready yet, unless the previous
    // call asked for the same row. Only the latest row is remembered, so going back to an earlier
    // one waits again.
    return std::exchange(ready_row_, row) != row;
  }

 private:
  mutable int ready_row_ = -1;
};

// Asks for a pause check after every other row.
class ImpatientComposer : public IKV_ScanlineComposer {
 public:
  bool SetInfo(int width, int height, KV_DIBFormat format, const uint32_t* palette) override {
    return storer.SetInfo(width, height, format, palette);
  }
  void ComposeScanline(int row, const uint8_t* colors, const uint8_t* alpha) override {
    ++rows;
    storer.ComposeScanline(row, colors, alpha);
  }
  int GetRowsBetweenPauses() override { return 2; }

  CKV_BitmapStorer storer;
  int rows = 0;
};

// Answers how many calls the job took.
int CheckPausedEqualsWhole(const CKV_DIBitmap& source, int width, int height, int flags) {
  // The clip leaves out the first column and the first two rows, so a height of 8 composes 6 rows.
  const CKV_Rect clip{1, 2, width, std::abs(height)};
  ImpatientComposer composer;
  CKV_StretchJob job;
  CKV_Pause pause;
  int calls = 0;
  KV_StretchStatus status = job.Start(&composer, &source, width, height, clip, flags);
  // The limit on calls turns a job that never finishes into a failed expectation instead of a
  // hang.
  for (; status == kToBeContinued && calls < 1000; ++calls) status = job.Continue(&pause);
  EXPECT_EQ(status, kFinished);
  EXPECT_EQ(composer.rows, clip.Height());
  EXPECT_EQ(BitmapSnapshot(*composer.storer.Detach()),
            BitmapSnapshot(*source.Clone()->StretchTo(width, height, flags, &clip)));
  return calls;
}

TEST(Stretch, PausedEqualsWhole) {
  const auto source = NoiseBitmap(8, 21, {kRgba});
  // Without the scope object declared below, the whole job is done in a single call, whatever the
  // composer asks for.
  EXPECT_EQ(CheckPausedEqualsWhole(*source, 5, 8, 0), 1);

  const ScopedPausableStretching pausable;
  SlowSource slow;
  ASSERT_TRUE(slow.Create(8, 21, kRgb, source->GetBuffer()));
  for (int flags : {0, kStretchBicubic, kStretchNoSmoothing, kStretchQuick}) {
    // Calls follow from the clipped rows, two to a call: 6 rows take 3 calls, and 28 rows take 14.
    EXPECT_EQ(CheckPausedEqualsWhole(*source, 5, 8, flags), 3);
    EXPECT_EQ(CheckPausedEqualsWhole(*source, 11, 30, flags), 14);
    // Upside down, only the quick mode stops between rows; the others finish in one call.
    EXPECT_EQ(CheckPausedEqualsWhole(*source, 11, -30, flags), flags == kStretchQuick ? 14 : 1);
    // Waiting for source rows adds calls to those the composer causes.
    EXPECT_GT(CheckPausedEqualsWhole(slow, 11, 30, flags), 15);
    EXPECT_GT(CheckPausedEqualsWhole(slow, 5, -8, flags), 5);
  }
}

TEST(Stretch, EmptySizesFinishAndImpossibleOnesFail) {
  const auto source = NoiseBitmap(2, 2, {kRgb});
  const auto run = [&](int width, int height, CKV_Rect clip, int flags) {
    ImpatientComposer composer;
    CKV_StretchJob job;
    job.Start(&composer, source.get(), width, height, clip, flags);
    // The result of Start is not looked at: Continue must report the final status even when Start
    // has already finished or failed.
    const KV_StretchStatus status = job.Continue(nullptr);
    return std::pair{status, composer.rows};
  };
  for (int flags : {0, kStretchQuick}) {
    EXPECT_EQ(run(0, 4, {0, 0, 4, 4}, flags), std::pair(kFinished, 0));
    EXPECT_EQ(run(4, 0, {0, 0, 4, 4}, flags), std::pair(kFinished, 0));
    // The clip is not cut down to the image: as it overlaps the image, all of its 100 rows are
    // composed.
    EXPECT_EQ(run(4, -4, {-50, -50, 50, 50}, flags), std::pair(kFinished, 100));
    // INT_MIN has no positive counterpart in an int, and the width of the next clip does not fit
    // one either; both must be refused before any row is composed.
    EXPECT_EQ(run(INT_MIN, 4, {0, 0, 4, 4}, flags), std::pair(kFailed, 0));
    EXPECT_EQ(run(4, 4, {INT_MIN, 0, INT_MAX, 1}, flags), std::pair(kFailed, 0));
    // A huge image is no obstacle when the clip takes one pixel of it.
    EXPECT_EQ(run(INT_MAX, INT_MAX, {1 << 30, 1 << 30, (1 << 30) + 1, (1 << 30) + 1}, flags),
              std::pair(kFinished, 1));
    // A clip beside the image, on any side, is as empty as an empty one.
    for (const CKV_Rect clip : {CKV_Rect{2, 2, 2, 2}, CKV_Rect{4, 0, 8, 4}, CKV_Rect{0, 4, 4, 8},
                                CKV_Rect{-4, 0, 0, 4}, CKV_Rect{0, -4, 4, 0}}) {
      EXPECT_EQ(run(4, 4, clip, flags), std::pair(kFailed, 0));
      EXPECT_EQ(run(-4, -4, clip, flags), std::pair(kFailed, 0));
    }
    EXPECT_EQ(run(4, 4, {3, 3, 6, 6}, flags), std::pair(kFinished, 3));
  }
  // The intermediate image would pass its limit.
  EXPECT_FALSE(KV_NewBitmap(1, 1 << 15, k8bppRgb)->StretchTo(1 << 15, 1));
}

TEST(Stretch, AllocationsDoNotGrowWithTheRows) {
  const auto count = [](int height) {
    const auto source = NoiseBitmap(4, height, {k8bppRgba, true});
    // Counting starts after the source exists, so only the stretch and the conversion are
    // measured. It counts requests, not bytes: a single allocation per row would make the two
    // heights differ.
    const AllocationScope scope;
    source->StretchTo(7, height * 2)->ChangeFormat(kArgb);
    return scope.requests();
  };
  EXPECT_EQ(count(4), count(400));
}

}  // namespace
