// The timing loop of the codec benchmarks.

#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

// Times `decode`, which answers whether it succeeded.
template <typename Decode>
void Measure(benchmark::State& state, size_t bytes, Decode decode) {
  for (auto _ : state) {
    if (!decode()) return state.SkipWithError("decoding failed");
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
