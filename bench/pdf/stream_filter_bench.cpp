// Progressive Flate reading beside bare zlib, on streams of two sizes. The reader is to take at
// most 1.2 times as long, and its peak_bytes must not grow with the stream.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "pdf/filters/stream_filter.h"
#include "tests/support/codec/stream_fixtures.h"
#include "tests/support/core/allocation.h"
#include "tests/support/pdf/stream_encoders.h"
#include "tests/support/pdf/test_document.h"

namespace {

void FlateByZlib(benchmark::State& state) {
  std::vector<uint8_t> encoded = EncodeFlate(codec_test::CompressibleData(state.range(0)));
  std::vector<uint8_t> block(CKV_DataFilter::kBlockSize);
  for (auto _ : state) {
    // Zeroed fields make zlib use its own allocator, and inflateInit reads them, so this has to
    // come first.
    z_stream stream = {};
    inflateInit(&stream);
    stream.next_in = encoded.data();
    stream.avail_in = encoded.size();
    // Each call fills the same block again. Z_OK means that the stream has not ended, and
    // Z_STREAM_END leaves the loop.
    do {
      stream.next_out = block.data();
      stream.avail_out = block.size();
    } while (inflate(&stream, Z_NO_FLUSH) == Z_OK);
    inflateEnd(&stream);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void FlateByReader(benchmark::State& state) {
  TestDocument pdf(StreamObject(1, "/Filter /FlateDecode",
                                EncodeFlate(codec_test::CompressibleData(state.range(0)))));
  const CPDF_Stream* stream = pdf.Stream(1);
  std::vector<uint8_t> block(CKV_DataFilter::kBlockSize);
  int64_t delivered = 0;
  // Opened once the document and the block exist, so that making them is not part of the
  // measurement.
  const AllocationScope scope;
  for (auto _ : state) {
    // A chain is used up by reading it to the end, so each pass makes its own. A count of 0 ends
    // the pass, and the rate rests on the bytes actually delivered.
    const auto reader = PDF_CreateFilterChain(stream);
    while (const size_t count = reader->ReadBlock(block)) delivered += count;
  }
  state.SetBytesProcessed(delivered);
  state.counters["peak_bytes"] = scope.peak_bytes();
}

BENCHMARK(FlateByZlib)->Arg(1 << 20)->Arg(32 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(FlateByReader)->Arg(1 << 20)->Arg(32 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
