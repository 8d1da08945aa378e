// Resamples a bitmap to another size, in steps that can be paused.

#pragma once

#include <memory>

#include "core/geometry/rect.h"
#include "core/pause.h"
#include "graphics/dib/dib_source.h"
#include "graphics/dib/scanline_composer.h"
#include "graphics/dib/stretch_task.h"

// Start, then Continue for as long as the answer is kToBeContinued. The composer and the source
// must outlive the job.
class CKV_StretchJob : public CKV_Object {
 public:
  // A negative size flips the image. The composer gets the rows of `clip`, which is in destination
  // coordinates. `flags` are the kStretch values. An empty size or clip finishes without rows.
  KV_StretchStatus Start(IKV_ScanlineComposer* composer, const CKV_DIBSource* source, int width,
                         int height, const CKV_Rect& clip, int flags);

  // `pause` may be null. It is ignored for a source below the graphics module's stretch threshold,
  // and for a resampling that is flipped vertically.
  KV_StretchStatus Continue(IKV_Pause* pause);

 private:
  KV_StretchStatus StartTask(const graphics::StretchRequest& request);

  std::unique_ptr<graphics::StretchTask> task_;
  KV_StretchStatus status_ = KV_StretchStatus::kFailed;
  bool may_pause_ = false;
};
