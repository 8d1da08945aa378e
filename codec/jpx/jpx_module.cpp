/*
 * Implements the module's interface on top of an opened image, with two ways to get pixels. One
 * decodes straight into the caller's rows, at once or in steps that a pause object can interrupt.
 * The other is a scanline decoder that fills a stripe of its own and hands out single rows. Both
 * set up a JpxStripeWriter first and then call DecodeJpxRows for ranges of rows, and both report
 * errors through the context that CreateDecoder made.
 */
#include "codec/jpx/jpx_module.h"

#include <algorithm>
#include <cmath>

#include "codec/jpx/decode_context.h"
#include "core/numeric.h"

namespace {

using Id = JpxLib_PropertyId;

// Decodes a stripe of rows at a time into a buffer of its own.
class CCodec_JpxScanlineDecoder final : public CCodec_ScanlineDecoder {
 public:
  explicit CCodec_JpxScanlineDecoder(CCodec_JpxDecodeContext& context) : context_(context) {}

  bool Init(int32_t pitch, const uint8_t* channel_map) {
    constexpr uint32_t kUntiledStripeRows = 100;
    const CCodec_JpxImage& image = context_.image;
    if (pitch <= 0 ||
        !SetGeometry(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height),
                     static_cast<int32_t>(image.BytesPerPixel()), 8, pitch)) {
      return false;
    }
    down_scale_ = image.down_scale;
    color_converted_ = image.raw_components;
    const bool tiled = image.Property(Id::kTiles) > 1;
    // A tiled image is decoded one row of tiles at a time, an untiled one in 100 rows, and neither
    // stripe is taller than the image. An untiled image of 40 rows gets a stripe of 40.
    stripe_rows_ = static_cast<int32_t>(
        std::min(image.height, tiled ? image.Property(Id::kTileHeight) : kUntiledStripeRows));
    const std::optional<int32_t> size = CheckedMultiply(pitch, stripe_rows_);
    // The writer receives the stripe's address, so the buffer has to be allocated first.
    return size && stripe_.Allocate(*size) &&
           Codec_JpxSetupDecode(writer_, image, {stripe_.data(), stripe_rows_, pitch}, channel_map,
                                context_.report);
  }

 private:
  // Marks the stripe as stale. Otherwise row 0 would be served from whichever stripe was decoded
  // last. A failure is not cleared, so a failed decoder stays failed.
  bool RestartDecoding() override {
    decoded_rows_ = 0;
    return true;
  }

  // With stripes of 100 rows, asking for row 200 decodes from row 200 on and sets decoded_rows_ to
  // 300; row 250 is then found at index 50 of the stripe. The returned pointer refers to the
  // shared stripe, so its contents last only until the next stripe is decoded.
  const uint8_t* DecodeNextLine() override {
    if (next_line_ >= output_height_) return nullptr;
    if (next_line_ >= decoded_rows_) {
      if (failed_) return nullptr;
      // A missing tile must not show the stripe before.
      std::fill(stripe_.begin(), stripe_.end(), 0);
      if (const int32_t error =
              DecodeJpxRows(writer_, static_cast<uint32_t>(next_line_), stripe_rows_)) {
        context_.report.Fail(error, codec::kJpxRegionFailure);
        failed_ = true;
        return nullptr;
      }
      decoded_rows_ = next_line_ + stripe_rows_;
    }
    return &stripe_[next_line_ % stripe_rows_ * pitch_];
  }

  CCodec_JpxDecodeContext& context_;
  codec::JpxStripeWriter writer_;
  HeapArray<uint8_t> stripe_;
  int32_t stripe_rows_ = 0;
  int64_t decoded_rows_ = 0;
  bool failed_ = false;
};

void ReadResolution(const CCodec_JpxImage& image, KV_ResolutionInfo& resolution) {
  uint32_t x = 0;
  uint32_t y = 0;
  JpxLib_ResolutionRecord record;
  JpxLib_GetResolution(image.handle, &y, &x, &record, JpxLib_ResolutionUnit::kPerInch,
                       JpxLib_ResolutionKind::kDisplay);
  // Without any resolution the caller's values stay untouched.
  if (x == 0 && y == 0) return;
  resolution.x_dpi = SaturatingCast<int32_t>(x);
  resolution.y_dpi = SaturatingCast<int32_t>(y);
  const auto [numerator, denominator, exponent] = record.horizontal;
  // Leaving here for a zero numerator also avoids 0 / 0 below.
  if (numerator == 0) return;
  // The stored value is numerator / denominator * 10^exponent: 7087, 100 and 2 give 7087 per
  // metre. A zero denominator yields infinity, which the next statement limits to the largest
  // float.
  const double stored = std::pow(10.0, exponent) * numerator / denominator;
  resolution.stored_horizontal =
      static_cast<float>(std::min<double>(stored, std::numeric_limits<float>::max()));
}

}  // namespace

// Zero in either dimension turns down-scaling off.
void CCodec_JpxModule::SetTargetSize(int32_t width, int32_t height) {
  target_width_ = width;
  target_height_ = height;
}

CCodec_JpxDecodeContext* CCodec_JpxModule::CreateDecoder(const uint8_t* data, uint32_t size,
                                                         bool raw_components, bool output_layout) {
  auto context = std::make_unique<CCodec_JpxDecodeContext>();
  if (!context) return nullptr;
  CCodec_JpxImage& image = context->image;
  image.raw_components = raw_components;
  image.output_layout = output_layout;
  if (!Codec_JpxOpenImage(image, data, size, context->report)) return nullptr;
  // The factor needs the opened image's size and must be known before Codec_JpxSetupHeader hands
  // it to the library.
  Codec_JpxChooseDownScale(image, target_width_, target_height_);
  // On success the caller owns the context and gives it back through DestroyDecoder. On failure it
  // is destroyed here, along with its report.
  return Codec_JpxSetupHeader(image, context->report) ? context.release() : nullptr;
}

std::unique_ptr<ICodec_ScanlineDecoder> CCodec_JpxModule::CreateScanlineDecoder(
    CCodec_JpxDecodeContext* context, int32_t pitch, const uint8_t* channel_map) {
  auto decoder = context ? std::make_unique<CCodec_JpxScanlineDecoder>(*context) : nullptr;
  if (!decoder || !decoder->Init(pitch, channel_map)) return nullptr;
  return decoder;
}

bool CCodec_JpxModule::GetImageInfo(CCodec_JpxDecodeContext* context, uint32_t* width,
                                    uint32_t* height, uint32_t* components,
                                    int32_t* output_components, KV_ResolutionInfo* resolution) {
  if (!context || !width || !height || !components || !output_components) return false;
  const CCodec_JpxImage& image = context->image;
  *width = image.width;
  *height = image.height;
  *components = image.components;
  *output_components = static_cast<int32_t>(image.output_components);
  if (resolution) ReadResolution(image, *resolution);
  return true;
}

int32_t CCodec_JpxModule::GetDownScaleFactor(CCodec_JpxDecodeContext* context) {
  return context ? context->image.down_scale : 1;
}

bool CCodec_JpxModule::StartProgressiveDecode(CCodec_JpxDecodeContext* context,
                                              uint8_t* destination, int32_t rows, int64_t pitch,
                                              const uint8_t* channel_map) {
  if (!context) return false;
  context->decoded_rows = 0;
  return Codec_JpxSetupDecode(context->writer, context->image, {destination, rows, pitch},
                              channel_map, context->report);
}

// A 1200-row image with a pause object is decoded from rows 0, 500 and 1000. The pause is also
// asked after the last step, so kPaused can come back with all rows done; the next call then
// returns kFinished. A failed step does not advance decoded_rows, so another call tries the same
// rows again.
JpxDecodeStatus CCodec_JpxModule::ContinueDecode(CCodec_JpxDecodeContext* context,
                                                 IKV_Pause* pause) {
  constexpr uint32_t kRowsBetweenPauses = 500;
  if (!context || !context->writer.image) return JpxDecodeStatus::kFailed;
  const uint32_t step = pause ? kRowsBetweenPauses : context->image.height;
  while (context->decoded_rows < context->image.height) {
    if (const int32_t error =
            DecodeJpxRows(context->writer, static_cast<uint32_t>(context->decoded_rows), step)) {
      context->report.Fail(error, codec::kJpxRegionFailure);
      return JpxDecodeStatus::kFailed;
    }
    context->decoded_rows += step;
    if (pause && pause->NeedToPauseNow()) return JpxDecodeStatus::kPaused;
  }
  return JpxDecodeStatus::kFinished;
}

// Decodes all rows in one call and leaves decoded_rows at 0, so a ContinueDecode afterwards would
// begin again at the top.
bool CCodec_JpxModule::Decode(CCodec_JpxDecodeContext* context, uint8_t* destination, int32_t rows,
                              int64_t pitch, const uint8_t* channel_map) {
  if (!StartProgressiveDecode(context, destination, rows, pitch, channel_map)) return false;
  const int32_t result = DecodeJpxRows(context->writer, 0, context->image.height);
  return result == kJpxOk || context->report.Fail(result);
}

void CCodec_JpxModule::DestroyDecoder(CCodec_JpxDecodeContext* context) { delete context; }
