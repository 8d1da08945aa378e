// A rectangle of values that knows where it lies.
#pragma once

#include <cstdint>
#include <vector>

#include "jpx/geometry.h"

namespace jpx_test {

// Coordinates are those of the area and need not start at 0: with x from 5 to 8, the first column
// is 5. Access is not checked, so x and y must lie inside the area.
template <typename T>
struct Grid {
  Grid() = default;
  explicit Grid(const jpx::Area& area, T fill = {}) : area(area), values(area.size(), fill) {}

  // Takes its values from `value(x, y)`.
  template <typename Value>
  static Grid Of(const jpx::Area& area, Value value) {
    Grid grid(area);
    for (int64_t y = area.y.begin; y < area.y.end; ++y) {
      for (int64_t x = area.x.begin; x < area.x.end; ++x) grid(x, y) = static_cast<T>(value(x, y));
    }
    return grid;
  }

  T& operator()(int64_t x, int64_t y) { return values[area.IndexOf(x, y)]; }
  const T& operator()(int64_t x, int64_t y) const { return values[area.IndexOf(x, y)]; }

  // Keeps the old coordinates, and clips first, since a point outside this grid has no value to
  // copy.
  Grid Crop(const jpx::Area& part) const {
    return Of(part.Clip(area), [this](int64_t x, int64_t y) { return (*this)(x, y); });
  }

  jpx::Area area;
  std::vector<T> values;
};

using Plane = Grid<int64_t>;
using Planes = std::vector<Plane>;

}  // namespace jpx_test
