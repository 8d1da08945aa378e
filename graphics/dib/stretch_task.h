// What the two ways of stretching have in common.

#pragma once

#include <cstdint>

#include "core/geometry/rect.h"
#include "core/memory/heap_array.h"
#include "core/pause.h"
#include "graphics/dib/scanline_composer.h"

enum class KV_StretchStatus : int32_t { kToBeContinued = 1, kFailed = 4, kFinished = 5 };

namespace graphics {

// Neither a size nor the clip is empty, and a row of the clip is addressable.
struct StretchRequest {
  IKV_ScanlineComposer* composer = nullptr;
  const CKV_DIBSource* source = nullptr;
  int width = 0;  // Negative when flipped, as is the height.
  int height = 0;
  CKV_Rect clip;
  int flags = 0;
  KV_DIBFormat format = KV_DIBFormat::kInvalid;
};

// Produces the rows of the clip, one at a time, for the composer.
class StretchTask : public CKV_Object {
 public:
  virtual ~StretchTask() = default;

  KV_StretchStatus Start();

  // Asks `pause` only after a number of rows, so each call makes progress.
  KV_StretchStatus Continue(IKV_Pause* pause);

 protected:
  explicit StretchTask(const StretchRequest& request) : request_(request) {}

  // kToBeContinued when there are rows to produce.
  virtual KV_StretchStatus Prepare() { return KV_StretchStatus::kToBeContinued; }

  // Fills and delivers the row for destination row `y`, and then answers kFinished.
  virtual KV_StretchStatus ProduceRow(int y, IKV_Pause* pause) = 0;

  void Deliver(int index) {
    request_.composer->ComposeScanline(index, color_row_.data(), alpha_row_.data());
  }

  const StretchRequest request_;
  int rows_between_pauses_ = 0;
  HeapArray<uint8_t> color_row_;
  HeapArray<uint8_t> alpha_row_;  // Empty unless the source has a separate mask.

 private:
  int next_row_ = request_.clip.top;
};

}  // namespace graphics
