/*
 * Runs a filtered stretch one destination row at a time. Prepare works out which source pixels the
 * clip needs and builds a weight table for each axis. ProduceRow then filters the missing source
 * rows horizontally into bands, adds the banded rows up by their vertical weights and delivers the
 * result. The position in the source survives a pause, so a row that was interrupted can be asked
 * for again.
 */
#include "graphics/dib/resample_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/numeric.h"

namespace {

using enum KV_StretchStatus;

constexpr uint64_t kMaxIntermediateBytes = 1 << 29;

// The longer side over the shorter, so at least 1 whatever the orientation. Prepare leaves early
// for a destination size of 0, which keeps its sides here above zero.
double AspectRatio(int64_t width, int64_t height) {
  return static_cast<double>(std::max(width, height)) /
         static_cast<double>(std::min(width, height));
}

// Unless the caller chose, an enlargement is bilinear when it is moderate in area and in shape.
int EffectiveFlags(const graphics::StretchRequest& request) {
  constexpr int kModerateFactor = 8;
  if (request.flags & kStretchNoSmoothing) return kStretchNoSmoothing;
  if (request.flags & (kStretchBilinear | kStretchBicubic)) return request.flags;
  // Sizes are negative for a flip, and 64 bits hold the product of two int sides.
  const int64_t width = std::abs(request.width), height = std::abs(request.height);
  const int64_t source_width = request.source->width(), source_height = request.source->height();
  // From 100x100, 200x200 is moderate (40000 / 8 = 5000 < 10000), while 300x300 is not (11250) and
  // repeats pixels. An axis that shrinks is averaged even when this answers bilinear.
  const bool moderate =
      width * height / kModerateFactor < source_width * source_height &&
      AspectRatio(width, height) > AspectRatio(source_width, source_height) / kModerateFactor;
  return moderate ? kStretchBilinear : 0;
}

// The source pixels under the destination pixels [begin, end): none only if those all lie outside
// the destination, whatever single precision makes of the edges.
std::pair<int, int> SourceSpan(int begin, int end, int dest_size, int source_size) {
  begin = std::max(begin, 0);
  end = std::min(end, std::abs(dest_size));
  if (begin >= end) return {0, 0};
  // A negative dest_size makes both scale and origin negative, which mirrors the span. For pixels
  // 10 to 20 of 100 over 50 source pixels this gives [5, 10), and with a size of -100 it gives
  // [40, 45), its edges found in reverse order.
  const float scale = static_cast<float>(source_size) / static_cast<float>(dest_size);
  const int origin = std::min(dest_size, 0);
  const float from = static_cast<float>(begin + origin) * scale;
  const float to = static_cast<float>(end + origin) * scale;
  // Rounding can put the lower edge at source_size; holding it one below leaves room for at least
  // one pixel.
  const int low = std::min(SaturatingCast<int>(std::floor(std::min(from, to))), source_size - 1);
  return {low,
          std::clamp(SaturatingCast<int>(std::ceil(std::max(from, to))), low + 1, source_size)};
}

}  // namespace

CKV_ResampleEngine::CKV_ResampleEngine(const graphics::StretchRequest& request)
    : StretchTask(request), kernel_(*request.source, request.format) {}

KV_StretchStatus CKV_ResampleEngine::Prepare() {
  const CKV_DIBSource& source = *request_.source;
  const CKV_Rect& clip = request_.clip;
  const auto [left, right] = SourceSpan(clip.left, clip.right, request_.width, source.width());
  const auto [top, bottom] = SourceSpan(clip.top, clip.bottom, request_.height, source.height());
  source_range_ = {left, top, right, bottom};
  // Nothing of the clip is visible, which counts as success.
  if (source_range_.IsEmpty()) return kFinished;
  const uint64_t pitch = KV_AlignedPitch(clip.Width(), KV_BitsPerPixel(request_.format));
  // The limit is on the whole source range, even if a pausing run would use smaller bands. A clip
  // 2000 pixels wide at 32 bits takes 8000 bytes a row, so up to 67108 source rows pass.
  if (pitch * source_range_.Height() > kMaxIntermediateBytes) return kFailed;

  const int flags = EffectiveFlags(request_);
  columns_.Build(request_.width, clip.left, clip.right, source.width(), left, right, flags);
  rows_.Build(request_.height, clip.top, clip.bottom, source.height(), top, bottom, flags);
  if (columns_.empty() || rows_.empty() || !kernel_.SetColumns(clip.left, clip.right)) {
    return kFailed;
  }
  next_source_row_ = top;
  return kToBeContinued;
}

KV_StretchStatus CKV_ResampleEngine::ProduceRow(int y, IKV_Pause* pause) {
  // Left until the first row because only here is it known whether the run can pause.
  if (!bands_ && !CreateBands(pause != nullptr)) return kFailed;
  const CKV_FilterWeights::Entry entry = rows_[y];
  // No weight is accumulated before all rows of the entry are ready, so resuming after a pause
  // adds nothing twice.
  if (const KV_StretchStatus status = FilterSourceRows(entry, pause); status != kFinished) {
    return status;
  }
  int source_row = entry.first;
  for (const int32_t weight : entry.weights) {
    // Bicubic taps folded onto a single pixel can add up to more than one, so a lone weight is
    // replaced by exactly one.
    kernel_.Accumulate(GetBandRow(source_row++, false),
                       entry.weights.size() == 1 ? kWeightOne : weight);
  }
  kernel_.Finish({color_row_.data(), alpha_row_.data()});
  Deliver(y - request_.clip.top);
  return kFinished;
}

// A run that cannot pause has a single band.
bool CKV_ResampleEngine::CreateBands(bool progressive) {
  const int rows = source_range_.Height();
  bands_.emplace(progressive ? std::min(rows_between_pauses_, rows) : rows, !alpha_row_.empty(),
                 /*forward=*/true);
  return bands_->AddBand(0, static_cast<int>(color_row_.size()),
                         static_cast<int>(alpha_row_.size()));
}

// Brings the rows of `entry` into the bands. The source is always read downwards, so a flipped run
// filters all its rows for the first destination row.
KV_StretchStatus CKV_ResampleEngine::FilterSourceRows(const CKV_FilterWeights::Entry& entry,
                                                      IKV_Pause* pause) {
  const CKV_DIBSource& source = *request_.source;
  // An upright run skips source rows that no entry needs, and max avoids filtering a row again
  // when neighbouring entries overlap. A flipped run must not skip, since later destination rows
  // need the upper source rows.
  if (request_.height > 0) next_source_row_ = std::max(next_source_row_, entry.first);
  for (; next_source_row_ <= entry.last(); ++next_source_row_) {
    // next_source_row_ has not moved yet, so the next call asks for this same row.
    if (source.AdvanceToScanline(next_source_row_, pause)) return kToBeContinued;
    const uint8_t* colors = source.GetScanline(next_source_row_);
    const CKV_DIBitmap* mask = source.alpha_mask();
    const uint8_t* alpha = mask ? mask->GetScanline(next_source_row_) : nullptr;
    const graphics::ResampleKernel::Row band_row = GetBandRow(next_source_row_, true);
    if (!colors || !band_row.colors || (mask && !alpha)) return kFailed;
    kernel_.FilterRow(colors, alpha, columns_, band_row);
  }
  return kFinished;
}

// Bands count rows from the top of the source range: with a top of 40, source row 45 is band row
// 5.
graphics::ResampleKernel::Row CKV_ResampleEngine::GetBandRow(int source_row, bool create) {
  const int row = source_row - source_range_.top;
  return {bands_->GetRow(row, create), bands_->GetAlphaRow(row, create)};
}
