/*
 * Runs the row loop that both ways of stretching share. Start must have answered kToBeContinued
 * before Continue is called, since it allocates the row buffers and sets the pause interval. The
 * next row is kept in the task, so Continue resumes where it stopped.
 */
#include "graphics/dib/stretch_task.h"

#include <algorithm>

namespace graphics {
namespace {

constexpr uint32_t kSourceBytesBetweenPauses = 1 << 20;

int RowsBetweenPauses(const StretchRequest& request) {
  if (const int rows = request.composer->GetRowsBetweenPauses(); rows > 0) return rows;
  const uint32_t pitch = std::max(request.source->pitch(), 1u);
  // A pitch of 4096 bytes gives 1048576 / 4096 = 256 rows. A pitch above 1 MiB would give 0, which
  // is raised to 1 so that a row is produced between two questions.
  return static_cast<int>(std::max(kSourceBytesBetweenPauses / pitch, 1u));
}

}  // namespace

KV_StretchStatus StretchTask::Start() {
  rows_between_pauses_ = RowsBetweenPauses(request_);
  if (const KV_StretchStatus status = Prepare(); status != KV_StretchStatus::kToBeContinued) {
    return status;
  }
  const int width = request_.clip.Width();
  if (!color_row_.Allocate(KV_AlignedPitch(width, KV_BitsPerPixel(request_.format))) ||
      (request_.source->alpha_mask() && !alpha_row_.Allocate(KV_AlignedPitch(width, 8)))) {
    return KV_StretchStatus::kFailed;
  }
  if (request_.format == KV_DIBFormat::kRgb32) std::ranges::fill(color_row_, 0xFF);
  return KV_StretchStatus::kToBeContinued;
}

KV_StretchStatus StretchTask::Continue(IKV_Pause* pause) {
  for (int rows_left = rows_between_pauses_; next_row_ < request_.clip.bottom; ++next_row_) {
    if (rows_left == 0) {
      if (pause && pause->NeedToPauseNow()) return KV_StretchStatus::kToBeContinued;
      rows_left = rows_between_pauses_;
    }
    const KV_StretchStatus status = ProduceRow(next_row_, pause);
    // The row number is not advanced, so an unfinished row is asked for again.
    if (status != KV_StretchStatus::kFinished) return status;
    --rows_left;
  }
  return KV_StretchStatus::kFinished;
}

}  // namespace graphics
