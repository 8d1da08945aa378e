// Rectangles on the reference grid and on the coarser grids of components, resolutions and bands.
// Coordinates come from 32-bit fields and are held in 64 bits, so that no formula can wrap.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/numeric.h"

namespace jpx {

constexpr int64_t CeilShift(int64_t value, int shift) {
  return (value + (int64_t{1} << shift) - 1) >> shift;
}

// The coordinates from `begin` up to, and without, `end`.
struct Range {
  int64_t begin = 0;
  int64_t end = 0;

  constexpr int64_t size() const { return end - begin; }
  constexpr bool empty() const { return end <= begin; }
  constexpr bool Contains(int64_t value) const { return begin <= value && value < end; }

  // Never of negative size.
  constexpr Range Clip(Range bounds) const {
    return {std::clamp(begin, bounds.begin, bounds.end), std::clamp(end, bounds.begin, bounds.end)};
  }
  constexpr Range Move(int64_t distance) const { return {begin + distance, end + distance}; }
  constexpr Range Widen(int64_t margin) const { return {begin - margin, end + margin}; }
  constexpr Range Multiply(int64_t factor) const { return {begin * factor, end * factor}; }

  // The samples that remain when only every `factor`-th is kept.
  constexpr Range Subsample(int64_t factor) const {
    // Most factors are 1, and a division costs as much as the rest of a tile's plan.
    if (factor == 1) return *this;
    return {CeilDiv(begin, factor), CeilDiv(end, factor)};
  }
  // The largest k for which Subsample(2^k) keeps a sample (63 for any k), or -1 when empty. Of
  // the numbers in a range, the one with the most trailing zeros is its first, or the last with
  // the bits below the highest in which first and last differ cleared.
  constexpr int MostHalvings() const {
    if (empty()) return -1;
    if (begin == 0) return 63;
    const auto first = static_cast<uint64_t>(begin), last = static_cast<uint64_t>(end - 1);
    return std::max(static_cast<int>(std::bit_width(first ^ last)) - 1, std::countr_zero(first));
  }
  // The low-pass (even) or the high-pass (odd) samples, in the coordinates of their band.
  constexpr Range Half(bool high) const { return {(begin + !high) >> 1, (end + !high) >> 1}; }

  // The cells of size 2^`exponent`, anchored at 0, that the range touches.
  constexpr Range Cells(int exponent) const {
    return {begin >> exponent, empty() ? begin >> exponent : CeilShift(end, exponent)};
  }
  static constexpr Range Cell(int64_t index, int exponent) {
    return {index << exponent, (index + 1) << exponent};
  }
};

// The base-2 logarithms of a width and a height.
struct Exponents {
  int x = 0;
  int y = 0;
};

// The sub-bands, numbered so that bit 0 is "high-pass across" and bit 1 "high-pass down".
enum class Orientation : uint8_t { kLL, kHL, kLH, kHH };

constexpr bool IsHighAcross(Orientation band) { return (static_cast<int>(band) & 1) != 0; }
constexpr bool IsHighDown(Orientation band) { return (static_cast<int>(band) & 2) != 0; }

struct Area {
  Range x;
  Range y;

  constexpr bool empty() const { return x.empty() || y.empty(); }
  constexpr uint64_t size() const {
    return static_cast<uint64_t>(x.size()) * static_cast<uint64_t>(y.size());
  }
  // Of a point inside, in raster order.
  constexpr uint64_t IndexOf(int64_t column, int64_t row) const {
    return static_cast<uint64_t>((row - y.begin) * x.size() + column - x.begin);
  }

  constexpr Area Clip(const Area& bounds) const { return {x.Clip(bounds.x), y.Clip(bounds.y)}; }
  constexpr Area Widen(int64_t margin) const { return {x.Widen(margin), y.Widen(margin)}; }
  constexpr Area Multiply(int64_t factor) const { return {x.Multiply(factor), y.Multiply(factor)}; }
  constexpr Area Subsample(int64_t factor) const {
    return {x.Subsample(factor), y.Subsample(factor)};
  }
  constexpr Area Band(Orientation band) const {
    return {x.Half(IsHighAcross(band)), y.Half(IsHighDown(band))};
  }
  constexpr Area Cells(Exponents size) const { return {x.Cells(size.x), y.Cells(size.y)}; }
  static constexpr Area Cell(int64_t column, int64_t row, Exponents size) {
    return {Range::Cell(column, size.x), Range::Cell(row, size.y)};
  }
};

}  // namespace jpx
