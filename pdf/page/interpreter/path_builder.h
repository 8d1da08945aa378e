// The current path of a content (ISO 32000-1, 8.5.2).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory/heap_vector.h"
#include "graphics/path_data.h"
#include "pdf/page/graphic_states.h"

namespace pdf {

// The buffer is kept from path to path.
class PathBuilder {
 public:
  size_t size() const { return points_.size(); }
  PDF_Point current_point() const { return current_; }

  // A move replaces a move before it, and anything else needs a point to start from.
  void AddPathPoint(PDF_Point point, int32_t flag);
  void AddPathRect(float x, float y, float width, float height);

  // The three Bezier points of a cubic segment, as AddPathPoint would add them one by one.
  void AddCurvePoints(PDF_Point first_control, PDF_Point second_control, PDF_Point end);

  // With a line back to the subpath's start, unless the subpath has already come back there.
  void Close();
  void CloseWithLine() { AddPathPoint(start_, kPathLineTo | kPathClose); }

  // The points but a trailing move; null when they draw nothing or memory ran out. A new path
  // begins.
  CPDF_PathRef Take();

 private:
  bool EndsWithMove() const { return !points_.empty() && points_.back().flag == kPathMoveTo; }

  HeapVector<KV_PathPoint> points_;
  PDF_Point start_;
  PDF_Point current_;
  bool lost_points_ = false;
};

}  // namespace pdf
