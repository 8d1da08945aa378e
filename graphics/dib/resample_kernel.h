// The arithmetic of the resampling engine, for every source and destination format.

#pragma once

#include <cstdint>

#include "core/memory/heap_array.h"
#include "graphics/dib/dib_source.h"
#include "graphics/dib/filter_weights.h"
#include "graphics/dib/pixel_rows.h"

namespace graphics {

// Between the two passes, rows have the destination's format, with colours multiplied by alpha.
class ResampleKernel {
 public:
  struct Row {
    uint8_t* colors;
    uint8_t* alpha;  // Null unless the source has a separate mask.
  };

  ResampleKernel(const CKV_DIBSource& source, KV_DIBFormat dest_format);

  // The destination columns [begin, end) that a row holds. False when memory runs out.
  bool SetColumns(int begin, int end);

  // The horizontal pass over one source row.
  void FilterRow(const uint8_t* colors, const uint8_t* alpha, const CKV_FilterWeights& columns,
                 Row out) const;

  // The vertical pass: the weighted rows are added up, then written out and forgotten. A pixel
  // without alpha keeps the colour that `out` had.
  void Accumulate(Row row, int32_t weight);
  void Finish(Row out);

 private:
  template <typename Use>
  void WithShape(Use use) const;

  const int source_bpp_;
  const KV_DIBFormat dest_format_;
  const bool has_mask_;
  ColorTable table_{};
  int begin_ = 0;
  int end_ = 0;
  HeapArray<int32_t> color_sums_;  // One for each byte of a row.
  HeapArray<int32_t> alpha_sums_;
};

}  // namespace graphics
