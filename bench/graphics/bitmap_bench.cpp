// Conversion and stretching of square bitmaps. The rate in source pixels should not depend on the
// side, and neither should the number of allocations.

#include <benchmark/benchmark.h>

#include "tests/support/core/allocation.h"
#include "tests/support/graphics/bitmaps.h"

namespace {

using enum KV_DIBFormat;

// `operation` takes the source bitmap and returns something that tests false when no bitmap was
// made.
template <typename Operation>
void Measure(benchmark::State& state, BitmapKind kind, Operation operation) {
  const int side = static_cast<int>(state.range(0));
  const auto source = NoiseBitmap(side, side, kind);
  for (auto _ : state) {
    if (!operation(*source)) state.SkipWithError("no bitmap was made");
  }
  // The iteration count is 64 bits wide and comes first, which keeps the whole product in 64 bits.
  state.SetItemsProcessed(state.iterations() * side * side);
  // Allocations are counted over one extra run after the loop, so the figure belongs to a single
  // operation and does not depend on the number of iterations.
  const AllocationScope scope;
  operation(*source);
  state.counters["allocations"] = static_cast<double>(scope.requests());
}

void Convert(benchmark::State& state, BitmapKind from, KV_DIBFormat to) {
  Measure(state, from, [to](const CKV_DIBitmap& source) { return source.CloneToFormat(to); });
}

void Stretch(benchmark::State& state, BitmapKind kind, int percent, int flags) {
  Measure(state, kind, [=](const CKV_DIBitmap& source) {
    // Integer division rounds down: side 512 becomes 153 at 30 percent and 768 at 150. The rate
    // still counts source pixels, although an enlargement to 150 percent writes 2.25 times as
    // many.
    const int side = source.width() * percent / 100;
    return source.StretchTo(side, side, flags);
  });
}

// A long row stretched into a column of one pixel a row: what an output row costs beyond its
// pixels, which should be alike in every mode.
void RowToColumn(benchmark::State& state, BitmapKind kind, int flags) {
  // 1,048,576 pixels in the source row and as many rows in the output, so an item is both a source
  // pixel and an output row.
  constexpr int kLength = 1 << 20;
  const auto source = NoiseBitmap(kLength, 1, kind);
  for (auto _ : state) {
    if (!source->StretchTo(1, kLength, flags)) state.SkipWithError("no bitmap was made");
  }
  state.SetItemsProcessed(state.iterations() * kLength);
}

// Gives sides of 512, 1024 and 2048. Each step has four times the pixels, so a steady rate shows
// as four times the time.
void Sides(benchmark::internal::Benchmark* benchmark) {
  benchmark->RangeMultiplier(2)->Range(512, 2048)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(Convert, BitsToGray, {k1bppRgb}, k8bppMask)->Apply(Sides);
// The preprocessor splits the braces at their comma, but the macro passes its remaining arguments
// on together, which restores them.
BENCHMARK_CAPTURE(Convert, PaletteToRgb, {k8bppRgb, true}, kRgb)->Apply(Sides);
BENCHMARK_CAPTURE(Convert, RgbToArgb, {kRgb}, kArgb)->Apply(Sides);
BENCHMARK_CAPTURE(Convert, RgbToGray, {kRgb}, k8bppGray)->Apply(Sides);
BENCHMARK_CAPTURE(Convert, RgbToPalette, {kRgb}, k8bppRgb)->Apply(Sides);
BENCHMARK_CAPTURE(Convert, ArgbToRgb, {kArgb}, kRgb)->Apply(Sides);
BENCHMARK_CAPTURE(Convert, CmykToRgb, {kCmyk}, kRgb)->Apply(Sides);

BENCHMARK_CAPTURE(Stretch, ReduceBits, {k1bppRgb}, 30, 0)->Apply(Sides);
BENCHMARK_CAPTURE(Stretch, ReduceRgb, {kRgb}, 30, 0)->Apply(Sides);
BENCHMARK_CAPTURE(Stretch, ReduceArgb, {kArgb}, 30, 0)->Apply(Sides);
BENCHMARK_CAPTURE(Stretch, BilinearRgb, {kRgb}, 150, kStretchBilinear)->Apply(Sides);
BENCHMARK_CAPTURE(Stretch, BicubicRgb, {kRgb}, 150, kStretchBicubic)->Apply(Sides);
BENCHMARK_CAPTURE(Stretch, QuickRgb, {kRgb}, 150, kStretchQuick)->Apply(Sides);

// Sides is not applied here, since RowToColumn has a fixed length and reads no range.
BENCHMARK_CAPTURE(RowToColumn, QuickPalette, {k8bppRgb, true}, kStretchQuick)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RowToColumn, QuickBits, {k1bppRgb, true}, kStretchQuick)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RowToColumn, NearestPalette, {k8bppRgb, true}, kStretchNoSmoothing)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RowToColumn, AveragedPalette, {k8bppRgb, true}, 0)->Unit(benchmark::kMillisecond);

}  // namespace
