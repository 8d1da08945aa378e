// A path of straight and cubic segments, and the questions that page content asks about it.

#pragma once

#include <cstdint>
#include <span>

#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "core/memory/memory.h"

// A point's flag is one of the three types, with kPathClose added when it ends a closed subpath.
inline constexpr int32_t kPathClose = 1;
inline constexpr int32_t kPathLineTo = 2;
inline constexpr int32_t kPathBezierTo = 4;  // Three in a row: two control points and the end.
inline constexpr int32_t kPathMoveTo = 6;
inline constexpr int32_t kPathTypeMask = 6;

struct KV_PathPoint {
  bool LiesAt(const KV_PathPoint& other) const { return x == other.x && y == other.y; }
  bool operator==(const KV_PathPoint&) const = default;

  float x = 0;
  float y = 0;
  int32_t flag = 0;
};

class CKV_PathData : public CKV_Object {
 public:
  explicit CKV_PathData(IKV_Allocator* allocator = nullptr);

  // A copy whose points cannot be allocated is empty.
  CKV_PathData(const CKV_PathData& other);
  CKV_PathData& operator=(const CKV_PathData&) = delete;
  ~CKV_PathData();
  bool IsWholeCopyOf(const CKV_PathData& other) const { return count_ == other.count_; }

  int32_t point_count() const { return count_; }
  std::span<KV_PathPoint> points() { return {points_, static_cast<size_t>(count_)}; }
  std::span<const KV_PathPoint> points() const { return {points_, static_cast<size_t>(count_)}; }

  // Appends `count` points for the caller to fill. A failure changes nothing.
  bool AddPointCount(int32_t count);

  // Makes the path `count` points for the caller to fill. A negative count changes nothing; a
  // failed allocation leaves the path empty.
  bool SetPointCount(int32_t count);

  // Makes an empty path `count` points for the caller to fill, kept in `room`: memory that comes
  // with the path's owner, outlives the path and is never freed by it, so that a record and its
  // points can be one allocation. The path leaves the room when it grows past it.
  void SetPointsInRoom(std::span<KV_PathPoint> room);

  // Appends a closed subpath of five points.
  bool AppendRect(float left, float bottom, float right, float top);

  // A null matrix is the identity.
  void Transform(const CKV_Matrix* matrix);

  // Curves count by their extrema, not by their control points. An empty path gives all zeros.
  CKV_FloatRect GetBoundingBox() const;

  // An estimate that allows for square caps and miter joins. An empty path gives an inverted box.
  CKV_FloatRect GetBoundingBoxWithStroke(float line_width, float miter_limit) const;

  // Whether the path is one closed, axis-aligned rectangle of four or five points.
  bool IsRect() const;

 private:
  bool Reserve(int32_t capacity);
  void Release();

  IKV_Allocator& allocator_;
  KV_PathPoint* points_ = nullptr;
  KV_PathPoint* room_ = nullptr;  // points_ is not freed while it is the room
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
