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
// tiles of one sample of 40 components, code-blocks of 88 coding passes in a few bytes of noise
// each, in one codeword segment or in one a pass, and the same number of passes that an encoder
// fits in a few bytes a code-block, over samples that all have the largest magnitude.
template <typename Make>
void DecodeCostly(benchmark::State& state, Make make) {
  const Bytes data = make();
  const JpxFile file(data);
  file.Set(JpxLib_PropertyId::kWideSamples, 1);
  for (auto _ : state) {
    if (file.Decode({}, [](auto...) { return 0; }) != kJpxOk) state.SkipWithError("not decoded");
  }
  state.SetBytesProcessed(state.iterations() * std::ssize(data));
}
BENCHMARK_CAPTURE(DecodeCostly, TinyTiles, [] {
  return TinyTiles(255, 257, 40, 0, 0);
})->Unit(benchmark::kMillisecond);
// Tiles that are built and walked, with an empty packet for each component.
BENCHMARK_CAPTURE(DecodeCostly, TinyTilesOfEmptyPackets, [] {
  return TinyTiles(255, 257, 16, 0, 16);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeCostly, FewerTinyTilesOfEmptyPackets, [] {
  return TinyTiles(90, 91, 100, 0, 100);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeCostly, ShortCodeBlocks, [] {
  return ShortCodeBlocks(1984, 88, 16);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeCostly, ShortCodeBlocksOfTerminatedPasses, [] {
  return ShortCodeBlocks(1984, 88, 16, jpx::kTerminateEachPass);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeCostly, LargestMagnitudes, [] {
  const Spec spec = {.image = {{0, 1984}, {0, 1984}},
                     .components = {{.depth = 26}},
                     .coding = {.levels = 0, .block_size = {6, 6}}};
  return Encode(spec, {Plane(spec.image, (int64_t{1} << 26) - 1)});
})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jpx_test
