#include <benchmark/benchmark.h>

#include "tests/support/jpx/costly_codestreams.h"
#include "tests/support/jpx/encoder.h"
#include "tests/support/jpx/jpx_file.h"

namespace jpx_test {
namespace {

void DecodePicture(benchmark::State& state) {
  const Spec spec = {.image = {{0, 1024}, {0, 768}},
                     .components = kThreeComponents,
                     .coding = {.reversible = state.range(0) != 0,
                                .levels = 5,
                                .block_size = {6, 6},
                                .component_transform = true}};
  const Bytes data = Encode(spec);
  const JpxFile file(data);
  file.Set(JpxLib_PropertyId::kWideSamples, state.range(1));
  for (auto _ : state) {
    if (file.Decode({}, [](auto...) { return 0; }) != kJpxOk) state.SkipWithError("not decoded");
  }
  state.SetBytesProcessed(state.iterations() * std::ssize(data));
}
BENCHMARK(DecodePicture)
    ->ArgNames({"reversible", "wide"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Codestreams of less than 1 MB whose decoding should each cost less than three yardsticks: 65,535
// tiles of one sample of many components, and code-blocks of 88 coding passes in a few bytes each.
void DecodeCostly(benchmark::State& state, const Bytes& data) {
  const JpxFile file(data);
  file.Set(JpxLib_PropertyId::kWideSamples, 1);
  for (auto _ : state) {
    if (file.Decode({}, [](auto...) { return 0; }) != kJpxOk) state.SkipWithError("not decoded");
  }
  state.SetBytesProcessed(state.iterations() * std::ssize(data));
}
BENCHMARK_CAPTURE(DecodeCostly, TinyTiles, TinyTiles(255, 257, 40, 0, 0))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeCostly, ShortCodeBlocks, ShortCodeBlocks(1984, 88, 16))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jpx_test
