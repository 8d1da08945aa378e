// For each destination pixel along one axis of a stretch, the source pixels that it is mixed from.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory/heap_array.h"

// Weights are 16.16 fixed point.
inline constexpr int kWeightShift = 16;
inline constexpr int32_t kWeightOne = 1 << kWeightShift;

// The cubic convolution kernel with a = -1, times 256, at each 256th of a pixel up to two pixels.
inline constexpr std::array<int32_t, 513> KV_BicubicKernel = [] {
  std::array<int32_t, 513> kernel{};
  constexpr int32_t kScale = 256 * 256;
  for (int32_t i = 0; i < 256; ++i) {
    kernel[i] = ((256 - i) * (kScale + i * (256 - i)) + kScale / 2) / kScale;
    // The negative lobe takes the next integer above, so no four taps add up to less than 256.
    kernel[256 + i] = -((i * (256 - i) * (256 - i) - 1) / kScale);
  }
  return kernel;
}();

class CKV_FilterWeights {
 public:
  // One weight, at least, for each source pixel from `first` on.
  struct Entry {
    int last() const { return first + static_cast<int>(weights.size()) - 1; }

    int first;
    std::span<const int32_t> weights;
  };

  // Makes the entries for the destination pixels [`dest_begin`, `dest_end`) from the source pixels
  // [`source_begin`, `source_end`). A negative `dest_size` mirrors. `flags` are the kStretch
  // values. The table stays empty when a range is, or when it would be too large.
  void Build(int dest_size, int dest_begin, int dest_end, int source_size, int source_begin,
             int source_end, int flags);

  bool empty() const { return words_.empty(); }

  Entry operator[](int dest_index) const {
    const int32_t* entry = &words_[static_cast<size_t>(dest_index - dest_begin_) * entry_words_];
    return {entry[0], {entry + kHeaderWords, static_cast<size_t>(entry[1])}};
  }

 private:
  // The first source pixel and the number of weights.
  static constexpr size_t kHeaderWords = 2;

  int dest_begin_ = 0;
  size_t entry_words_ = 0;
  HeapArray<int32_t> words_;
};
