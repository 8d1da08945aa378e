#include <benchmark/benchmark.h>

#include "jbig2/codec_module.h"
#include "jbig2/generic_region.h"
#include "tests/support/jbig2/encoder.h"

namespace jbig2_test {
namespace {

// A region of template 0, with its AT pixels where they usually are or moved, which the decoder
// serves by a general routine. The target: moved costs at most three times nominal.
void DecodeGenericRegion(benchmark::State& state) {
  constexpr int kSide = 1024;
  const bool moved = state.range(0) != 0;
  const Picture picture = Picture::Random(kSide, kSide, 5);
  ArithWriter::GenericOptions options;
  if (moved) options.at = {{{-2, -1}, {-3, -1}, {2, -2}, {-5, 0}}};
  ArithWriter writer;
  writer.Generic(picture, options);
  const Bytes data = writer.Flush();

  CPDF_Jbig2Interface module;
  CJBig2_Module* memory = &module;
  for (auto _ : state) {
    CJBig2_GenericRegionDecoder decoder(memory);
    decoder.GBW = kSide;
    decoder.GBH = kSide;
    decoder.GBAT = options.at;
    jbig2::Array<JBig2_MQContext> contexts(memory);
    CJBig2_DataReader reader(data);
    CJBig2_MQDecoder mq = JBig2_MQInitDecoder(reader);
    if (!contexts.Resize(jbig2::GenericContextCount(0)) || !decoder.DecodeArith(mq, contexts))
      return state.SkipWithError("not decoded");
  }
  state.counters["pixels"] =
      benchmark::Counter(double(kSide) * kSide * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeGenericRegion)->ArgName("moved")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jbig2_test
