// Rows of 4,096 pixels with mixed alpha, on both roads. Items are pixels. Every run first restores
// the destination, or it would soon be opaque; Memcpy is that cost for ARGB.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/simd/row_cases.h"

namespace simd_test {
namespace {

constexpr int kWidth = 4096;
// Rows take turns: a processor learns the branches of a single one by heart.
constexpr size_t kRows = 8;

void Memcpy(benchmark::State& state) {
  const std::vector<Bytes> sources(kRows, Levels(kWidth * 4, 1));
  std::vector<Bytes> picture = sources;
  size_t turn = 0;
  for (auto _ : state) {
    const Bytes& source = sources[turn % kRows];
    Bytes& dest = picture[turn++ % kRows];
    std::memcpy(dest.data(), source.data(), source.size());
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(Memcpy);

void Composite(benchmark::State& state, RowCase row_case, KV_BlendType blend, bool use_simd) {
  std::vector<Rows> originals;
  for (uint32_t seed = 0; seed < kRows; ++seed)
    originals.push_back(row_case.MakeRows(kWidth, seed));
  std::vector<Rows> picture = originals;
  size_t turn = 0;
  const auto context = row_case.NewCompositor(blend, kWidth);
  if (!context) return state.SkipWithError("no compositor");
  for (auto _ : state) {
    const Rows& original = originals[turn % kRows];
    Rows& rows = picture[turn++ % kRows];
    rows.dest = original.dest;
    rows.dest_alpha = original.dest_alpha;
    row_case.Dispatch(rows, blend, context.get(), use_simd);
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}

void RegisterBothRoads(const std::string& name, const RowCase& row_case, KV_BlendType blend) {
  for (const bool use_simd : {false, true}) {
    const std::string full_name = name + (use_simd ? "/simd" : "/plain");
    benchmark::RegisterBenchmark(full_name.c_str(), Composite, row_case, blend, use_simd)
        ->MinTime(0.05);
  }
}

// Every blend type for ARGB onto ARGB; normal or multiply for every kind that has both roads.
[[maybe_unused]] const bool kRegistered = [] {
  constexpr Layout kArgb{4, Alpha::kInPixel};
  for (const KV_BlendType blend : DefinedBlendTypes()) {
    RegisterBothRoads("Argb2Argb/type" + std::to_string(static_cast<int>(blend)),
                      {Table::kRgb, kArgb, kArgb, blend != KV_BlendType::kNormal}, blend);
  }
  for (const RowCase& row_case : AllRowCases()) {
    if (row_case.factory() == kNoCompositor) continue;
    RegisterBothRoads(row_case.Name(), row_case,
                      row_case.blends ? KV_BlendType::kMultiply : KV_BlendType::kNormal);
  }
  return true;
}();

}  // namespace
}  // namespace simd_test
