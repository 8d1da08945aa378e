// The loop that takes a rectangle of a source, through a reader, into a block of rows.

#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "graphics/dib/dib_source.h"
#include "graphics/dib/pixel_rows.h"

namespace graphics {

struct RowTransfer {
  // Whether the rectangle lies in the source, and a row of it fits the destination.
  bool IsValid(int dest_bpp) const {
    return source && dest && left >= 0 && top >= 0 && width >= 0 && height >= 0 &&
           width <= source->width() - left && height <= source->height() - top &&
           std::cmp_greater_equal(dest_pitch, KV_RowBytes(width, dest_bpp));
  }

  // Calls `convert` with each source row, whole, and its destination row.
  template <typename Convert>
  bool ForEachRow(Convert convert) const {
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = source->GetScanline(top + y);
      if (!row) return false;
      convert(row, dest + static_cast<size_t>(y) * dest_pitch);
    }
    return true;
  }

  template <typename Reader>
  bool Write(Reader read, PixelLayout layout) const {
    return ForEachRow([&](const uint8_t* row, uint8_t* out) {
      WritePixels(read, row, left, width, out, layout);
    });
  }

  uint8_t* dest;
  int dest_pitch;
  int width;
  int height;
  const CKV_DIBSource* source;
  int left;
  int top;
};

}  // namespace graphics
