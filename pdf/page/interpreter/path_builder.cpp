/*
 * Gathers the points of the path under construction until Take hands them over and starts afresh.
 * A failed allocation sets lost_points_, and Take then returns an empty path instead of one with
 * gaps.
 */
#include "pdf/page/interpreter/path_builder.h"

#include <algorithm>
#include <utility>

namespace pdf {

void PathBuilder::AddPathPoint(PDF_Point point, int32_t flag) {
  // Set even when the point is dropped below for want of a starting move.
  current_ = point;
  if (flag == kPathMoveTo) {
    start_ = point;
    // Of consecutive moves only the last counts: `1 1 m 2 2 m` leaves one point.
    if (EndsWithMove()) points_.RemoveLast();
  } else if (points_.empty()) {
    return;
  }
  if (!points_.Append({point.x, point.y, flag})) lost_points_ = true;
}

void PathBuilder::AddCurvePoints(PDF_Point first_control, PDF_Point second_control, PDF_Point end) {
  current_ = end;
  const size_t size = points_.size();
  if (size == 0) return;
  if (!points_.Resize(size + 3)) {
    lost_points_ = true;
    return;
  }
  points_[size] = {first_control.x, first_control.y, kPathBezierTo};
  points_[size + 1] = {second_control.x, second_control.y, kPathBezierTo};
  points_[size + 2] = {end.x, end.y, kPathBezierTo};
}

void PathBuilder::AddPathRect(float x, float y, float width, float height) {
  AddPathPoint({x, y}, kPathMoveTo);
  AddPathPoint({x + width, y}, kPathLineTo);
  AddPathPoint({x + width, y + height}, kPathLineTo);
  AddPathPoint({x, y + height}, kPathLineTo);
  CloseWithLine();
}

void PathBuilder::Close() {
  if (points_.empty()) return;
  // A path already back at its start needs no further line: after `0 0 m 5 0 l 0 0 l`, the last
  // point is just flagged as closing.
  if (current_ != start_ || EndsWithMove()) return CloseWithLine();
  points_.back().flag |= kPathClose;
}

CPDF_PathRef PathBuilder::Take() {
  if (EndsWithMove()) points_.RemoveLast();
  CPDF_PathRef path;
  // The exchange comes first so that the flag is reset on every call, whatever the other tests
  // give.
  if (!std::exchange(lost_points_, false) && !points_.empty() && std::in_range<int32_t>(size())) {
    // The points go in the record's own block: a painted path is never changed again unless it
    // becomes a clip, and is freed with its object.
    if (CKV_PathData* data = path.NewWithRoom(sizeof(KV_PathPoint) * size())) {
      data->SetPointsInRoom({static_cast<KV_PathPoint*>(CPDF_PathRef::RoomOf(data)), size()});
      std::ranges::copy(points_, data->points().begin());
    }
  }
  points_.Clear();
  return path;
}

}  // namespace pdf
