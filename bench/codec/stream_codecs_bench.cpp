// The stream decoders on page-sized data, each beside the library that sets its pace.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "bench/codec/measure.h"
#include "codec/fax/fax_rows.h"
#include "codec/flate/flate_module.h"
#include "tests/support/codec/stream_fixtures.h"
#include "tests/support/codec/tiff_strip.h"

namespace {

using namespace codec_test;

// A4 at 300 dpi.
constexpr int32_t kWidth = 2480;
// At one bit a pixel a row takes 310 bytes and the page 1,087,480. The Lzw and Flate benchmarks
// use the same dimensions at one byte a pixel, 8,699,840 bytes.
constexpr int32_t kHeight = 3508;

enum Page { kText, kBlank, kRuled, kDither };

void Group4(benchmark::State& state, Page kind, bool ours) {
  BilevelImage page = kind == kText ? TextPage(kWidth, kHeight) : BilevelImage(kWidth, kHeight);
  // The same columns are black in each row, so from the second row on a row equals the one above,
  // which Group 4 codes against. A blank page has no step here and stays as constructed.
  for (int32_t y = 0; kind == kRuled && y < kHeight; ++y) page.FillBlack(y, 200, 204);
  if (kind == kDither) page.pixels = Noise(page.pixels.size());
  const TiffStrip strip({COMPRESSION_CCITTFAX4, kWidth, kHeight, 1, 1}, Inverted(page.pixels));
  const Bytes data = strip.Encoded();
  // The page is compressed by now, so its pixels can serve as the output buffer of both decoders.
  Measure(state, page.pixels.size(), [&] {
    int32_t position = 0;
    return ours ? Codec_FaxG4DecodeImage(nullptr, data.data(), data.size(), &position,
                                         page.pixels.data(), kWidth, kHeight, 0)
                : strip.Decode(page.pixels);
  });
}

// Allocation and release of the output are part of the time. `out` starts as null and is freed
// whatever the outcome. Lzw gives an estimate of 0, Flate the exact size.
bool DecodeWhole(bool lzw, const Bytes& data, uint32_t estimate) {
  uint8_t* out = nullptr;
  uint32_t size = 0;
  const int32_t consumed = CCodec_FlateModule().DecodeFlateOrLzw(
      lzw, data.data(), data.size(), true, 0, 0, 0, 0, estimate, &out, &size);
  KV_Free(out);
  return consumed > 0;
}

// Like the module, the libraries decode into a new block each time.

void Lzw(benchmark::State& state, bool compressible, bool ours) {
  constexpr size_t kSize = kWidth * kHeight;
  const TiffStrip strip({COMPRESSION_LZW, kWidth, kHeight},
                        compressible ? CompressibleData(kSize) : Noise(kSize));
  const Bytes data = strip.Encoded();
  Measure(state, kSize, [&] {
    if (ours) return DecodeWhole(true, data, 0);
    // The temporary block lives until the full expression ends, thus until Decode has returned. It
    // is left uninitialised so that no clearing is timed.
    return strip.Decode({std::make_unique_for_overwrite<uint8_t[]>(kSize).get(), kSize});
  });
}

void Flate(benchmark::State& state, bool ours) {
  constexpr size_t kSize = kWidth * kHeight;
  // This TIFF compression stores a plain zlib stream, so the same bytes suit both the module and
  // uncompress.
  const Bytes data =
      TiffStrip({COMPRESSION_ADOBE_DEFLATE, kWidth, kHeight}, CompressibleData(kSize)).Encoded();
  Measure(state, kSize, [&] {
    if (ours) return DecodeWhole(false, data, kSize);
    // Goes in as the capacity and comes back as the length written, so it must be set anew for
    // each run.
    uLongf size = kSize;
    return uncompress(std::make_unique_for_overwrite<uint8_t[]>(kSize).get(), &size, data.data(),
                      data.size()) == Z_OK;
  });
}

BENCHMARK_CAPTURE(Group4, text, kText, true);
BENCHMARK_CAPTURE(Group4, text_libtiff, kText, false);
BENCHMARK_CAPTURE(Group4, blank, kBlank, true);
BENCHMARK_CAPTURE(Group4, blank_libtiff, kBlank, false);
BENCHMARK_CAPTURE(Group4, ruled, kRuled, true);
BENCHMARK_CAPTURE(Group4, ruled_libtiff, kRuled, false);
BENCHMARK_CAPTURE(Group4, dither, kDither, true);
BENCHMARK_CAPTURE(Group4, dither_libtiff, kDither, false);
BENCHMARK_CAPTURE(Lzw, words, true, true);
BENCHMARK_CAPTURE(Lzw, words_libtiff, true, false);
BENCHMARK_CAPTURE(Lzw, noise, false, true);
BENCHMARK_CAPTURE(Lzw, noise_libtiff, false, false);
BENCHMARK_CAPTURE(Flate, words, true);
BENCHMARK_CAPTURE(Flate, words_zlib, false);

}  // namespace
