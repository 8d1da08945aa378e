// Each image decoder on a large photograph, beside the bare library calls that set its pace.

#include <benchmark/benchmark.h>
#include <webp/decode.h>

#include <algorithm>

#include "bench/codec/measure.h"
#include "codec/jpeg/jpeg_library.h"
#include "codec/tiff/tiff_context.h"
#include "codec/webp/webp_module.h"
#include "core/streams/memory_stream.h"
#include "tests/support/codec/image_decoding.h"
#include "tests/support/codec/image_files.h"
#include "tests/support/codec/tiff_strip.h"
#include "tests/support/graphics/bitmaps.h"

namespace {

using namespace codec_test;

constexpr int32_t kWidth = 3000;
constexpr int32_t kHeight = 2000;
// Rows are packed at three bytes a pixel: 9,000 bytes a row and 18,000,000 for the image, which is
// the byte count behind the reported rates.
constexpr size_t kRowSize = 3 * kWidth;
constexpr size_t kImageSize = kRowSize * kHeight;

// Made on the first call and kept until the process ends, so the photograph is built once and all
// the colour benchmarks encode the same pixels.
const CKV_DIBitmap& Picture() {
  static const auto picture = Photograph(kWidth, kHeight, KV_DIBFormat::kRgb);
  return *picture;
}

// Decodes each scanline over the one before, so `row` must hold one full output row. Only warnings
// reach the result, since libjpeg's standard handler ends the process on a fatal error.
bool JpegDirectly(const Bytes& file, JSAMPROW row) {
  jpeg_error_mgr errors;
  jpeg_decompress_struct in;
  // The error manager has to be in place before the decompressor is created, because creation
  // already reports through it.
  in.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&in);
  jpeg_mem_src(&in, file.data(), file.size());
  jpeg_read_header(&in, TRUE);
  jpeg_start_decompress(&in);
  while (in.output_scanline < in.output_height) jpeg_read_scanlines(&in, &row, 1);
  jpeg_destroy_decompress(&in);
  return errors.num_warnings == 0;
}

void Jpeg(benchmark::State& state, bool ours) {
  CCodec_JpegModule module;
  // Static, so both captures and the repeated calls that the library makes to settle the iteration
  // count share one encoded file.
  static const Bytes file =
      Output([&](auto... out) { return module.EncodeToBuffer(&Picture(), out..., {90}); }).value();
  Bytes row(kRowSize);
  Measure(state, kImageSize, [&] {
    if (!ours) return JpegDirectly(file, row.data());
    // Only the last row is asked for. JPEG data is read in order, so reaching that row leads the
    // decoder through the image. Creating the decoder is timed too, as it is in JpegDirectly.
    return module.CreateDecoder(file.data(), file.size(), kWidth, kHeight, 3, true)
               ->ReadScanline(kHeight - 1) != nullptr;
  });
}

// Returns true without a check because libpng's default error handling does not come back to the
// caller, so the last line is reached only on success.
bool PngDirectly(std::span<const uint8_t> file, uint8_t* row) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The callback cuts what it has copied off the front of `file`. That span is a by-value
  // parameter, so the next run starts from the first byte again. It has to stay alive until the
  // last row is read, as libpng holds its address.
  png_set_read_fn(png, &file, [](png_structp png, png_bytep out, size_t size) {
    auto& rest = *static_cast<std::span<const uint8_t>*>(png_get_io_ptr(png));
    std::copy_n(rest.data(), size, out);
    rest = rest.subspan(size);
  });
  png_read_info(png, info);
  for (int32_t y = 0; y < kHeight; ++y) png_read_row(png, row, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void Png(benchmark::State& state, bool ours) {
  CCodec_PngModule module;
  static const Bytes file =
      Output([&](uint8_t** data, uint32_t* size) {
        // The module takes a signed size where Output offers an unsigned one. The two types may
        // alias, so the cast is allowed.
        return module.EncodeToBuffer(&Picture(), data, reinterpret_cast<int32_t*>(size));
      }).value();
  Bytes row(kRowSize);
  Measure(state, kImageSize, [&] {
    if (!ours) return PngDirectly(file, row.data());
    const auto decoder = module.CreateDecoderFromMemory(file.data(), file.size());
    // Stops at the first row that fails, so `y` reaches kHeight only when all 2,000 rows were
    // read.
    int32_t y = 0;
    while (y < kHeight && decoder->ReadRow(0, y, row.data())) ++y;
    return y == kHeight;
  });
}

// The bitmap's depth picks the libtiff call. At 32 bits the RGBA reader converts the whole image
// and writes rows without gaps, so the pitch must be exactly 12,000 bytes. Top-left orientation is
// requested because that reader otherwise puts the bottom row first. Other depths read scanline by
// scanline straight into the bitmap.
bool TiffDirectly(TIFF* file, CKV_DIBitmap& bitmap) {
  if (bitmap.bpp() == 32)
    return TIFFReadRGBAImageOriented(file, kWidth, kHeight,
                                     reinterpret_cast<uint32_t*>(bitmap.GetBuffer()),
                                     ORIENTATION_TOPLEFT, 1);
  int32_t y = 0;
  while (y < kHeight && TIFFReadScanline(file, bitmap.GetWritableScanline(y), y, 0) > 0) ++y;
  return y == kHeight;
}

void Tiff(benchmark::State& state, KV_DIBFormat format, bool ours) {
  CCodec_TiffModule module;
  const auto stream = KV_CreateMemoryStream(true);
  const CKV_DIBSource* frame = &Picture();
  module.EncodeFrames(stream.get(), &frame, 1);
  const auto bitmap = KV_NewBitmap(kWidth, kHeight, format);
  Measure(state, kImageSize, [&] {
    // Opened again for each run on both sides, so the cost of opening the file is in both figures.
    // Encoding and making the bitmap stay outside the timing.
    const auto context = CCodec_TiffContext::Open(*stream, nullptr);
    return ours ? module.Decode(context.get(), bitmap.get())
                : TiffDirectly(context->file(), *bitmap);
  });
}

bool WebpDirectly(const Bytes& file) {
  WebPDecoderConfig config;
  // Fills in the defaults, so it must come before the options are set. As no output memory is
  // supplied, libwebp allocates it, and WebPFreeDecBuffer has to release it in each run.
  WebPInitDecoderConfig(&config);
  config.options.use_threads = 1;
  config.output.colorspace = MODE_BGR;
  const VP8StatusCode status = WebPDecode(file.data(), file.size(), &config);
  WebPFreeDecBuffer(&config.output);
  return status == VP8_STATUS_OK;
}

void Webp(benchmark::State& state, bool ours) {
  CCodec_WebpModule module;
  static const Bytes file = EncodeWebp(Picture(), 90);
  Bytes pixels(kImageSize);
  Measure(state, kImageSize, [&] {
    if (!ours) return WebpDirectly(file);
    CCodec_WebpContext* context = module.Start(file.data(), file.size());
    const bool read = context && module.ReadScanline(context, pixels.data(), kRowSize);
    module.Finish(context);
    return read;
  });
}

// Beside libtiff's LZW on the same pixels; both fill a whole image.
void Gif(benchmark::State& state, bool ours) {
  // One byte a pixel, so the rate is over 6,000,000 bytes here. The buffer is first the source for
  // the encoder and then the target of the decoding.
  Bytes pixels = PixelsOf(*Photograph(kWidth, kHeight, KV_DIBFormat::k8bppGray));
  if (!ours) {
    const TiffStrip strip({COMPRESSION_LZW, kWidth, kHeight}, pixels);
    return Measure(state, pixels.size(), [&] { return strip.Decode(pixels); });
  }

  const Bytes start = Join({GifHeader(kWidth, kHeight), GifDescriptor({0, 0, kWidth, kHeight})});
  const Bytes file = Join({start, GifImageData(pixels)});
  // Begins behind the header, the descriptor and one more byte, the LZW minimum code size that a
  // GIF puts ahead of its data blocks.
  const std::span data = std::span(file).subspan(start.size() + 1);
  CCodec_GifModule module;
  module.SetCallbacks({.input_position = [](void*, uint32_t*) {},
                       .frame_start = [](auto...) { return true; },
                       .scanline_ready =
                           [](void* image, int32_t y, const uint8_t* row) {
                             // `image` is the pointer given to Start, which is `pixels`. Rows are
                             // placed by number, row 2 at offset 6,000, so they need not arrive in
                             // order.
                             std::copy_n(row, kWidth, static_cast<uint8_t*>(image) + y * kWidth);
                           }});
  Measure(state, pixels.size(), [&] {
    CCodec_DecodeHandle* handle = module.Start(pixels.data());
    // Takes the outputs that nobody reads, so several arguments may share it.
    int32_t number = 0;
    const uint8_t* palette = nullptr;
    module.Input(handle, file.data(), file.size());
    module.ReadHeader(handle, &number, &number, &number, &palette, &number);
    module.LoadFrameInfo(handle, &number);
    module.LoadFrame(handle, 0);
    // The result of the first LoadFrame is ignored. The compressed data is then supplied on its
    // own, and the second LoadFrame decides whether the run succeeded.
    module.Input(handle, data.data(), data.size());
    const PushResult result = module.LoadFrame(handle, 0);
    module.Finish(handle);
    return result == PushResult::kDone;
  });
}

BENCHMARK_CAPTURE(Jpeg, ours, true);
BENCHMARK_CAPTURE(Jpeg, libjpeg, false);
BENCHMARK_CAPTURE(Png, ours, true);
BENCHMARK_CAPTURE(Png, libpng, false);
BENCHMARK_CAPTURE(Tiff, rgb_ours, KV_DIBFormat::kRgb, true);
BENCHMARK_CAPTURE(Tiff, rgb_libtiff, KV_DIBFormat::kRgb, false);
BENCHMARK_CAPTURE(Tiff, argb_ours, KV_DIBFormat::kArgb, true);
BENCHMARK_CAPTURE(Tiff, argb_libtiff, KV_DIBFormat::kArgb, false);
// libwebp may decode on a second thread, since use_threads is set. The CPU time of the main thread
// alone would leave that work out, so the whole process is measured.
BENCHMARK_CAPTURE(Webp, ours, true)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(Webp, libwebp, false)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(Gif, ours, true);
BENCHMARK_CAPTURE(Gif, libtiff, false);

}  // namespace
