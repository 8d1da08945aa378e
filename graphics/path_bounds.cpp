#include "graphics/path_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace graphics {
namespace {

using Point = KV_PathPoint;

// The smallest and largest value of one coordinate along a cubic segment.
std::pair<float, float> CubicExtent(double p0, double p1, double p2, double p3) {
  constexpr double kEpsilon = 1e-6;
  double low = std::min(p0, p3);
  double high = std::max(p0, p3);
  const auto include = [&](double t) {
    if (!(t > 0 && t < 1)) return;
    const double u = 1 - t;
    const double value = u * u * u * p0 + 3 * u * u * t * p1 + 3 * t * t * u * p2 + t * t * t * p3;
    low = std::min(low, value);
    high = std::max(high, value);
  };

  // The extrema lie where the derivative, a·t² + b·t + c, is 0.
  const double a = 9 * p1 - 3 * p0 - 9 * p2 + 3 * p3;
  const double b = 6 * p0 - 12 * p1 + 6 * p2;
  const double c = 3 * p1 - 3 * p0;
  if (std::abs(a) < kEpsilon) {
    if (std::abs(b) >= kEpsilon) include(-c / b);
  } else if (const double discriminant = b * b - 4 * a * c; discriminant >= 0) {
    const double root = std::sqrt(discriminant);
    include((-b + root) / (2 * a));
    include((-b - root) / (2 * a));
  }
  return {static_cast<float>(low), static_cast<float>(high)};
}

// The segment whose first control point is `points[i]`.
CKV_FloatRect CubicBounds(std::span<const Point> points, size_t i) {
  const std::span<const Point> p = points.subspan(i - 1, 4);
  const auto [left, right] = CubicExtent(p[0].x, p[1].x, p[2].x, p[3].x);
  const auto [bottom, top] = CubicExtent(p[0].y, p[1].y, p[2].y, p[3].y);
  return {left, right, bottom, top};
}

// Half the line width and a margin, which is wider for the thin lines that rendering thickens.
float HalfExtent(float width) {
  const float factor = width > 1 ? 1.1f : width < 0.5f ? 2.0f : 2.9f - 1.8f * width;
  return factor * width * 0.5f;
}

// Slopes and distances below this count as none.
constexpr float kTolerance = 0.05f;

bool IsVertical(const Point& from, const Point& to) {
  if (!(std::abs(from.x - to.x) < kTolerance)) return false;
  if (from.x == to.x) return true;
  const float slope = (to.y - from.y) / (to.x - from.x);
  return slope != 0 && std::abs(1 / slope) < kTolerance;
}

// y = slope·x + intercept.
struct Line {
  float At(float x) const { return slope * x + intercept; }

  float slope;
  float intercept;
};

// The edge of the stroke from `corner` to `end` on the side that faces away from `opposite`.
Line OuterEdge(const Point& corner, const Point& end, const Point& opposite, float half) {
  const float dx = end.x - corner.x;
  const float dy = end.y - corner.y;
  const float slope = dy / dx;
  const Line center{slope, corner.y - slope * corner.x};
  const float offset = std::abs(std::sqrt(dx * dx + dy * dy) * half / dx);
  return {slope, center.intercept + (opposite.y < center.At(opposite.x) ? offset : -offset)};
}

bool AreNearlyParallel(const Line& a, const Line& b) {
  const float difference = b.slope - a.slope;
  return std::abs(difference) < kTolerance ||
         std::abs(difference / (a.slope * b.slope + 1)) < kTolerance;
}

// A box that grows around the outer corners of a stroke's caps, joins and curves.
class StrokeBox {
 public:
  StrokeBox(float half, float miter_limit) : half_(half), miter_limit_(miter_limit) {}

  const CKV_FloatRect& rect() const { return rect_; }

  void AddCurve(const CKV_FloatRect& bounds) {
    rect_.UpdateRect(bounds.left - half_, bounds.bottom - half_);
    rect_.UpdateRect(bounds.right + half_, bounds.top + half_);
  }

  void AddCap(const Point& from, const Point& end) {
    if (from.LiesAt(end)) return AddCurve({end.x, end.x, end.y, end.y});
    const float dx = end.x - from.x;
    const float dy = end.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float u = dy == 0 ? Outward(from.x, end.x) : dx * half_ / length;
    const float v = dx == 0 ? Outward(from.y, end.y) : dy * half_ / length;
    rect_.UpdateRect(end.x + u - v, end.y + u + v);
    rect_.UpdateRect(end.x + u + v, end.y + v - u);
  }

  void AddJoin(const Point& before, const Point& corner, const Point& after) {
    const bool in_vertical = IsVertical(before, corner);
    const bool out_vertical = IsVertical(corner, after);
    if (in_vertical && out_vertical) {
      const float y = corner.y + Outward(before.y, corner.y);
      rect_.UpdateRect(corner.x + half_, y);
      rect_.UpdateRect(corner.x - half_, y);
    } else if (in_vertical) {
      AddJoinWithVertical(before, corner, after);
    } else if (out_vertical) {
      AddJoinWithVertical(after, corner, before);
    } else {
      AddSlantedJoin(before, corner, after);
    }
  }

 private:
  static constexpr float kMax = std::numeric_limits<float>::max();

  // The half-extent, signed to go on in the direction from `from` to `to`.
  float Outward(float from, float to) const { return from < to ? half_ : -half_; }

  void AddJoinWithVertical(const Point& vertical_end, const Point& corner, const Point& other_end) {
    const float x = vertical_end.x + Outward(other_end.x, vertical_end.x);
    const float y = OuterEdge(corner, other_end, vertical_end, half_).At(x);
    AddMiter(corner, {x, y}, x, other_end.y);
  }

  void AddSlantedJoin(const Point& before, const Point& corner, const Point& after) {
    const Line in = OuterEdge(corner, before, after, half_);
    const Line out = OuterEdge(corner, after, before, half_);
    if (AreNearlyParallel(in, out)) return AddCap(before, corner);
    const float x = (out.intercept - in.intercept) / (in.slope - out.slope);
    AddMiter(corner, {x, in.At(x)}, corner.x + Outward(before.x, corner.x), before.y);
  }

  // A miter beyond the limit gives way to a point at `bevel_x`, on the side away from `from_y`.
  void AddMiter(const Point& corner, const Point& tip, float bevel_x, float from_y) {
    const float dx = tip.x - corner.x;
    const float dy = tip.y - corner.y;
    const bool too_long = half_ > 0 && std::sqrt(dx * dx + dy * dy) / half_ > miter_limit_;
    if (!too_long) return rect_.UpdateRect(tip.x, tip.y);
    rect_.UpdateRect(bevel_x, corner.y + Outward(from_y, corner.y));
    if (corner.y == from_y) rect_.UpdateRect(bevel_x, corner.y + half_);
  }

  const float half_;
  const float miter_limit_;
  CKV_FloatRect rect_{kMax, -kMax, kMax, -kMax};
};

// Finds the caps, joins and curves of a path. Each step answers the next index to look at.
class StrokeWalk {
 public:
  StrokeWalk(std::span<const Point> points, StrokeBox& box) : points_(points), box_(box) {}

  void Run() {
    for (size_t i = 0; i < points_.size();) i = Step(i);
  }

 private:
  size_t Step(size_t i) {
    switch (i == 0 ? kPathMoveTo : points_[i].flag) {
      case kPathMoveTo: return StartSubpath(i);
      case kPathLineTo: return EndSegment(i);
      case kPathBezierTo: return at_curve_end_ ? EndSegment(i) : AddCurve(i);
      case kPathLineTo | kPathClose: return CloseWithLine(i);
      case kPathBezierTo | kPathClose: return CloseWithCurve(i);
      default: return i + 1;
    }
  }

  size_t StartSubpath(size_t i) {
    start_ = i;
    box_.AddCap(points_[std::min(i + 1, last())], points_[i]);
    return i + 1;
  }

  size_t EndSegment(size_t i) {
    at_curve_end_ = false;
    if (i == last() || points_[i + 1].flag == kPathMoveTo) {
      box_.AddCap(points_[i - 1], points_[i]);
      return i + 1;
    }
    const size_t next = SkipRepeats(i, last());
    box_.AddJoin(points_[i - 1], points_[i], points_[next]);
    return next;
  }

  size_t AddCurve(size_t i) {
    if (i + 2 > last()) return points_.size();
    box_.AddCurve(CubicBounds(points_, i));
    at_curve_end_ = true;
    return i + 2;
  }

  size_t CloseWithLine(size_t i) {
    const Point& start = points_[start_];
    size_t previous = i - 1;
    if (!points_[i].LiesAt(start)) {
      // The line ends short of the start, so closing adds a segment and a corner.
      box_.AddJoin(points_[previous], points_[i], start);
      previous = i;
    }
    box_.AddJoin(points_[previous], start, points_[SkipRepeats(start_, i)]);
    start_ = i;
    return i + 1;
  }

  size_t CloseWithCurve(size_t i) {
    at_curve_end_ = false;
    const Point& end = points_[i];
    const size_t previous = i >= 2 && points_[i - 1].LiesAt(end) ? i - 2 : i - 1;
    size_t next = start_;
    while (next < i && points_[next].LiesAt(end)) ++next;
    box_.AddJoin(points_[previous], end, points_[next]);
    start_ = i;
    return i + 1;
  }

  // The first index after `i`, `limit` at most, that is not a line of no length.
  size_t SkipRepeats(size_t i, size_t limit) const {
    size_t next = i + 1;
    while (next < limit && points_[next].flag == kPathLineTo && points_[next].LiesAt(points_[i])) {
      ++next;
    }
    return next;
  }

  size_t last() const { return points_.size() - 1; }

  const std::span<const Point> points_;
  StrokeBox& box_;
  size_t start_ = 0;
  bool at_curve_end_ = false;
};

}  // namespace

CKV_FloatRect FillBounds(std::span<const KV_PathPoint> points) {
  if (points.empty()) return {};
  CKV_FloatRect box(points[0].x, points[0].x, points[0].y, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) {
    if (points[i].flag != kPathBezierTo) {
      box.UpdateRect(points[i].x, points[i].y);
      continue;
    }
    if (i + 2 >= points.size()) break;
    box.Union(CubicBounds(points, i));
    i += 2;
  }
  return box;
}

CKV_FloatRect StrokeBounds(std::span<const KV_PathPoint> points, float line_width,
                           float miter_limit) {
  StrokeBox box(HalfExtent(line_width), miter_limit);
  StrokeWalk(points, box).Run();
  return box.rect();
}

}  // namespace graphics
