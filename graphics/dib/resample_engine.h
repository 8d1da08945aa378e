// Stretching with separable filters: source rows are filtered horizontally into bands, and the
// bands vertically into destination rows.

#pragma once

#include <optional>

#include "core/geometry/rect.h"
#include "graphics/dib/filter_weights.h"
#include "graphics/dib/resample_kernel.h"
#include "graphics/dib/row_band_list.h"
#include "graphics/dib/stretch_task.h"

class CKV_ResampleEngine final : public graphics::StretchTask {
 public:
  explicit CKV_ResampleEngine(const graphics::StretchRequest& request);

 private:
  KV_StretchStatus Prepare() override;
  KV_StretchStatus ProduceRow(int y, IKV_Pause* pause) override;

  bool CreateBands(bool progressive);
  KV_StretchStatus FilterSourceRows(const CKV_FilterWeights::Entry& entry, IKV_Pause* pause);
  graphics::ResampleKernel::Row GetBandRow(int source_row, bool create);

  graphics::ResampleKernel kernel_;
  CKV_Rect source_range_;  // The source pixels that the clip needs.
  CKV_FilterWeights columns_;
  CKV_FilterWeights rows_;
  std::optional<CKV_RowBandList> bands_;
  int next_source_row_ = 0;  // The needed rows above it are in the bands.
};
