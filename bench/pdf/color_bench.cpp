// Rows and functions. The allocations of a row must not grow with its width, and a calculator
// function, whose program is parsed once, makes none at a call.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pdf/doc_page_data.h"
#include "pdf/function/function.h"
#include "tests/support/codec/icc_profiles.h"
#include "tests/support/core/allocation.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"

namespace {

// Object 1 turns one input into four outputs. An input of 1 gives 0.84, 1, 0.44 and 0.21. An input
// of 0.5 gives 0.42, 0, 0.22 and 0.105, because `gt` is strict and the second branch pushes 0.
// Object 2 is a palette of 256 entries of three bytes.
std::string Objects() {
  return StreamObject(1, "/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]",
                      "{dup 0.84 mul exch dup 0.5 gt {dup dup mul} {0} ifelse exch dup 0.44 mul "
                      "exch 0.21 mul}") +
         StreamObject(2, "", codec_test::Noise(768)) +
         StreamObject(3, "/N 3", codec_test::WideRgbProfile());
}

// Runs `step` once beforehand, for what is made on first use.
template <typename Step>
void Measure(benchmark::State& state, int64_t items, Step step) {
  step();
  // Opened after the first step, so one-time allocations stay out. The counter is divided by the
  // iterations and reads as allocations per step.
  const AllocationScope scope;
  for (auto _ : state) step();
  state.counters["allocations"] =
      benchmark::Counter(scope.requests(), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * items);
}

void RowToBgr(benchmark::State& state, const char* text) {
  constexpr int32_t kSide = 4096;
  const ScopedPdfModules modules;
  TestDocument pdf(Objects());
  CPDF_ColorSpace* space = PDF_GetColorSpace(pdf.get(), pdf.Parse(text));
  // One byte for each component: 4,096 for Separation and 12,288 for a space of three components.
  // The output always has three bytes a pixel.
  const std::vector<uint8_t> row = codec_test::Noise(kSide * space->component_count());
  std::vector<uint8_t> bgr(kSide * 3);
  Measure(state, kSide, [&] {
    space->RowToBgr(bgr.data(), row.data(), kSide, kSide, kSide, PDF_RenderIntent::kPerceptual,
                    /*unmanaged=*/false);
  });
}

void CalculatorCall(benchmark::State& state) {
  const ScopedPdfModules modules;
  TestDocument pdf(Objects());
  const auto function = PDF_LoadFunction(pdf.get(), pdf.Object(1));
  uint8_t level = 0;
  Measure(state, 1, [&] {
    // `level` wraps from 255 to 0, so the inputs sweep the domain again and again and take both
    // branches of the program: 127/255 lies below 0.5 and 128/255 above.
    float input = ++level / 255.0f, results[4];
    size_t count = 0;
    function->Call({&input, 1}, results, count);
  });
}

BENCHMARK_CAPTURE(RowToBgr, Indexed, "[/Indexed /DeviceRGB 255 2 0 R]");
BENCHMARK_CAPTURE(RowToBgr, Separation, "[/Separation /Teal /DeviceCMYK 1 0 R]");
BENCHMARK_CAPTURE(RowToBgr, IccBased, "[/ICCBased 3 0 R]");
BENCHMARK_CAPTURE(RowToBgr, CalRGB, "[/CalRGB <</WhitePoint [0.9505 1 1.089] /Gamma [2 2 2]>>]");
BENCHMARK_CAPTURE(RowToBgr, Lab, "[/Lab <<>>]");
BENCHMARK(CalculatorCall);

}  // namespace
