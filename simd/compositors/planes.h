// The form in which the kernels see a row: a plane for each channel, one byte a pixel, padded to
// whole groups of 16 pixels. Also the conversions between that form and rows of pixels.

#pragma once

#include <array>
#include <cstdint>

namespace simd {

// Colour is blue, green, red. Gray uses the first channel alone, and a mask the alpha alone. A
// plane that the row lacks is null.
struct Planes {
  std::array<const uint8_t*, 3> src = {};
  const uint8_t* src_alpha = nullptr;  // Or the mask that `color` is painted through.
  const uint8_t* clip = nullptr;
  std::array<uint8_t*, 3> dest = {};
  uint8_t* dest_alpha = nullptr;

  // For the sources that paint one colour.
  std::array<uint8_t, 3> color = {};
  uint8_t color_alpha = 0;
};

// A plane for each byte of a pixel, in memory order. The fourth is ignored for 3-byte pixels.
using BytePlanes = std::array<uint8_t*, 4>;

// Touches `width` pixels of the row, and fills the planes' padding with 0. Skips a null plane.
void SplitPixels(const uint8_t* row, int pixel_bytes, int width, BytePlanes planes);

// Writes `width` pixels.
void MergePixels(uint8_t* row, int pixel_bytes, int width, BytePlanes planes);

// Replaces the blue plane with the gray of the three.
void ReduceToGray(uint8_t* blue, const uint8_t* green, const uint8_t* red, int width);

}  // namespace simd
