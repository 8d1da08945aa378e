/*
 * Turns a stretch request into one of two tasks and steps it to its end. Start chooses the output
 * format; StartTask checks the request, announces size and palette to the composer, and creates
 * the task. Continue then drives that task while status_ is kToBeContinued. StretchTo runs the
 * whole sequence at once, into a bitmap.
 */
#include "graphics/dib/stretch_job.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "graphics/dib/pixel_rows.h"
#include "graphics/dib/resample_engine.h"
#include "graphics/graphics_module.h"

namespace {

using enum KV_StretchStatus;

// Picks the nearest source pixel for each destination pixel.
class QuickStretch final : public graphics::StretchTask {
 public:
  explicit QuickStretch(const graphics::StretchRequest& request) : StretchTask(request) {}

 private:
  // A vertical flip delivers its rows from the bottom up, so the source is still read downwards.
  KV_StretchStatus ProduceRow(int y, IKV_Pause*) override {
    const CKV_DIBSource& source = *request_.source;
    const CKV_Rect& clip = request_.clip;
    const bool flip = request_.height < 0;
    const int64_t height = std::abs(request_.height);
    const int index = flip ? clip.bottom - 1 - y : y - clip.top;
    // The distance of the delivered row from the far edge of the image. With a height of -10 and a
    // clip from 2 to 6, y = 2 has index 3 and reads unflipped row 10 - 2 - 3 - 1 = 4; y = 5 has
    // index 0 and reads row 7.
    const int64_t unflipped = flip ? height - clip.top - index - 1 : y;
    const auto row = static_cast<int>(
        std::clamp<int64_t>(unflipped * source.height() / height, 0, source.height() - 1));
    // Leaving here delivers nothing and does not advance the task's row, so the next Continue asks
    // for the same row again.
    if (source.AdvanceToScanline(row, nullptr)) return kToBeContinued;
    Sample(source, row, color_row_.data(), KV_BitsPerPixel(request_.format));
    if (source.alpha_mask()) Sample(*source.alpha_mask(), row, alpha_row_.data(), 8);
    Deliver(index);
    return kFinished;
  }

  void Sample(const CKV_DIBSource& source, int row, uint8_t* dest, int dest_bpp) const {
    source.DownsampleScanline(row, dest, dest_bpp, std::abs(request_.width), request_.width < 0,
                              request_.clip.left, request_.clip.Width());
  }
};

// The colours of a paletted 1-bit source after stretching: 256 steps from one entry to the other.
std::optional<graphics::ColorTable> BlendedPalette(const CKV_DIBSource& source) {
  if (source.bpp() != 1 || source.IsMask() || !source.palette()) return std::nullopt;
  graphics::ColorTable palette{};
  for (int shift = 0; shift < 32; shift += 8) {
    const int from = source.palette()[0] >> shift & 0xFF;
    const int to = source.palette()[1] >> shift & 0xFF;
    for (int i = 0; i < 256; ++i) {
      // Each byte is blended by itself, and the ends are exact: step 0 gives `from`, step 255
      // gives `to`. From 200 to 50, step 100 adds -15000 / 255 = -58 and gives 142. The bytes are
      // joined by OR, which is why the table must start at zero.
      palette[i] |= static_cast<uint32_t>(from + i * (to - from) / 255) << shift;
    }
  }
  return palette;
}

// The lowest int has no positive counterpart, so std::abs would overflow on it.
bool HasMagnitude(int size) { return size != std::numeric_limits<int>::min(); }

bool IsWithinLimits(const graphics::StretchRequest& request) {
  // The edges are widened before they are subtracted, since their difference may not fit an int.
  // StartTask relies on this check coming before it calls Width() and Height().
  const int64_t width = int64_t{request.clip.right} - request.clip.left;
  const int64_t height = int64_t{request.clip.bottom} - request.clip.top;
  return HasMagnitude(request.width) && HasMagnitude(request.height) && width >= 0 && height >= 0 &&
         height <= std::numeric_limits<int>::max() &&
         KV_IsRowAddressable(width, KV_BitsPerPixel(request.format));
}

// A clip that lies wholly outside the stretched image asks for no pixels of it, like an empty one.
bool MissesTheImage(const graphics::StretchRequest& request) {
  const CKV_Rect& clip = request.clip;
  // Empty requests are not misses: StartTask finishes them, whereas a miss fails. For a width of
  // -100 the columns are 0 to 99, so a clip that starts at 100 misses.
  if (request.width == 0 || request.height == 0 || clip.IsEmpty()) return false;
  return clip.right <= 0 || clip.bottom <= 0 || clip.left >= std::abs(int64_t{request.width}) ||
         clip.top >= std::abs(int64_t{request.height});
}

bool IsWorthPausing(const CKV_DIBSource& source) {
  const CKV_GraphicsModule* module = KV_GetGraphicsModule();
  return int64_t{source.pitch()} * source.height() >=
         (module ? module->stretch_threshold() : CKV_GraphicsModule::kDefaultStretchThreshold);
}

}  // namespace

KV_StretchStatus CKV_StretchJob::Start(IKV_ScanlineComposer* composer, const CKV_DIBSource* source,
                                       int width, int height, const CKV_Rect& clip, int flags) {
  task_.reset();
  if (!composer || !source || source->width() <= 0 || source->height() <= 0) {
    return status_ = kFailed;
  }
  may_pause_ = IsWorthPausing(*source) && (height > 0 || (flags & kStretchQuick));
  return status_ = StartTask(
             {composer, source, width, height, clip, flags, source->GetStretchOutputFormat(flags)});
}

KV_StretchStatus CKV_StretchJob::StartTask(const graphics::StretchRequest& request) {
  const std::optional<graphics::ColorTable> palette = BlendedPalette(*request.source);
  if (!IsWithinLimits(request) || MissesTheImage(request) ||
      !request.composer->SetInfo(request.clip.Width(), request.clip.Height(), request.format,
                                 palette ? palette->data() : nullptr)) {
    return kFailed;
  }
  // This comes after SetInfo, so the composer learns the size even when no rows will follow. No
  // task exists then, and Continue just repeats kFinished.
  if (request.width == 0 || request.height == 0 || request.clip.IsEmpty()) return kFinished;
  if (request.flags & kStretchQuick) {
    task_ = std::make_unique<QuickStretch>(request);
  } else {
    task_ = std::make_unique<CKV_ResampleEngine>(request);
  }
  return task_ ? task_->Start() : kFailed;
}

KV_StretchStatus CKV_StretchJob::Continue(IKV_Pause* pause) {
  // Only a task can have answered kToBeContinued, so task_ is not null here. Once finished or
  // failed, the job keeps giving that answer.
  if (status_ == kToBeContinued) status_ = task_->Continue(may_pause_ ? pause : nullptr);
  return status_;
}

KV_DIBFormat CKV_DIBSource::GetStretchOutputFormat(int flags) const {
  const bool expand = flags & kStretchExpandCmyk;
  // Stretching mixes pixels, so 1-bit formats widen to 8 bits to hold the steps between two
  // values, and paletted 8-bit formats turn into full colours, as a mean of two indices would name
  // an unrelated colour.
  switch (format_) {
    using enum KV_DIBFormat;
    case k1bppRgb: return k8bppRgb;
    case k1bppMask: return k8bppMask;
    case k1bppCmyk: return expand ? kCmyk : k8bppCmyk;
    case k8bppRgb: return palette_ ? kRgb : format_;
    case k8bppRgba: return palette_ ? kRgba : format_;
    case k8bppCmyk: return palette_ || expand ? kCmyk : format_;
    case k8bppCmyka: return palette_ || expand ? kCmyka : format_;
    default: return format_;
  }
}

std::unique_ptr<CKV_DIBitmap> CKV_DIBSource::StretchTo(int width, int height, int flags,
                                                       const CKV_Rect* clip) const {
  // A flip has a negative size, so it does not match here even when the magnitudes do.
  if (width == width_ && height == height_) return Clone(clip);
  if (!HasMagnitude(width) || !HasMagnitude(height)) return nullptr;
  CKV_Rect area{0, 0, std::abs(width), std::abs(height)};
  if (clip) area.Intersect(*clip);
  if (area.IsEmpty()) return nullptr;
  CKV_BitmapStorer storer;
  CKV_StretchJob job;
  job.Start(&storer, this, width, height, area, flags);
  // The result of Start needs no check, because Continue returns a failure unchanged. Any answer
  // but kFinished gives null.
  return job.Continue(nullptr) == kFinished ? storer.Detach() : nullptr;
}
