/*
 * Keeps a path as one array of points and grows, fills, transforms and tests it. Growth goes
 * through Reserve, and Release drops the array, which comes from the allocator or is a room lent
 * by the path's owner. The points below count_ are the path; those from there to capacity_ are
 * spare but initialised. A span of the points is stale once a call has made the array grow.
 */
#include "graphics/path_data.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/numeric.h"
#include "graphics/path_bounds.h"

namespace {

bool ShareAnAxis(const KV_PathPoint& a, const KV_PathPoint& b) { return a.x == b.x || a.y == b.y; }

}  // namespace

CKV_PathData::CKV_PathData(IKV_Allocator* allocator) : allocator_(AllocatorOrDefault(allocator)) {}

CKV_PathData::CKV_PathData(const CKV_PathData& other) : allocator_(other.allocator_) {
  // The new path has no room_, so its points go to a block of its own even when the source's lie
  // in a room.
  if (SetPointCount(other.count_)) std::copy_n(other.points_, count_, points_);
}

CKV_PathData::~CKV_PathData() { Release(); }

bool CKV_PathData::AddPointCount(int32_t count) {
  const std::optional<int32_t> total = CheckedAdd(count_, count);
  if (count < 0 || !total || !Reserve(*total)) return false;
  count_ = *total;
  return true;
}

bool CKV_PathData::SetPointCount(int32_t count) {
  if (count < 0) return false;
  // The old points need not survive, so dropping them first spares Reserve a copy, and a failed
  // allocation finds the path already empty.
  if (count > capacity_) Release();
  if (!Reserve(count)) return false;
  count_ = count;
  return true;
}

void CKV_PathData::SetPointsInRoom(std::span<KV_PathPoint> room) {
  // Comes before room_ changes: Release compares points_ with the old room_, and would otherwise
  // give the old room to the allocator.
  Release();
  if (!std::in_range<int32_t>(room.size())) return;
  points_ = room_ = room.data();
  count_ = capacity_ = static_cast<int32_t>(room.size());
  std::ranges::fill(room, KV_PathPoint{});
}

bool CKV_PathData::AppendRect(float left, float bottom, float right, float top) {
  const KV_PathPoint corners[] = {{left, bottom, kPathMoveTo},
                                  {left, top, kPathLineTo},
                                  {right, top, kPathLineTo},
                                  {right, bottom, kPathLineTo},
                                  {left, bottom, kPathLineTo | kPathClose}};
  if (!AddPointCount(std::size(corners))) return false;
  std::ranges::copy(corners, points().last(std::size(corners)).begin());
  return true;
}

void CKV_PathData::Transform(const CKV_Matrix* matrix) {
  if (!matrix) return;
  for (KV_PathPoint& point : points()) matrix->TransformPoint(point.x, point.y);
}

CKV_FloatRect CKV_PathData::GetBoundingBox() const { return graphics::FillBounds(points()); }

CKV_FloatRect CKV_PathData::GetBoundingBoxWithStroke(float line_width, float miter_limit) const {
  return graphics::StrokeBounds(points(), line_width, miter_limit);
}

bool CKV_PathData::IsRect() const {
  const std::span<const KV_PathPoint> p = points();
  const bool closed = p.size() == 5 ? p[4].LiesAt(p[0]) : p.size() == 4 && (p[3].flag & kPathClose);
  // Equal opposite corners mean a line that doubles back, as in (0,0), (0,5), (0,0), (5,0), where
  // each side still lies along an axis.
  if (!closed || p[0].LiesAt(p[2]) || p[1].LiesAt(p[3]) || !ShareAnAxis(p[0], p[3])) return false;
  for (size_t i = 1; i < 4; ++i) {
    if ((p[i].flag & kPathTypeMask) != kPathLineTo || !ShareAnAxis(p[i], p[i - 1])) return false;
  }
  return true;
}

// Growth is exact: most paths are sized once, and a page holds many of them.
bool CKV_PathData::Reserve(int32_t capacity) {
  if (capacity <= capacity_) return true;
  const size_t size = sizeof(KV_PathPoint) * static_cast<size_t>(capacity);
  // A room is not the allocator's to resize, so leaving it takes a new block and a copy. room_
  // keeps its value, and Release frees the new block because points_ no longer equals it.
  const bool in_room = points_ && points_ == room_;
  void* block = points_ && !in_room ? allocator_.Realloc(points_, size) : allocator_.Alloc(size);
  if (!block) return false;
  if (in_room) std::copy_n(points_, capacity_, static_cast<KV_PathPoint*>(block));
  points_ = static_cast<KV_PathPoint*>(block);
  std::fill(points_ + capacity_, points_ + capacity, KV_PathPoint{});
  capacity_ = capacity;
  return true;
}

void CKV_PathData::Release() {
  if (points_ && points_ != room_) allocator_.Free(points_);
  points_ = nullptr;
  count_ = capacity_ = 0;
}
