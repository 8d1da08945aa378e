// The tag trees of packet headers (T.800 B.10.2): a value for each code-block of a precinct's band,
// coded through the minima of ever larger squares.
#pragma once

#include <cstdint>
#include <optional>

#include "jpx/bit_reader.h"
#include "jpx/memory.h"

struct JpxLib_TagTree {
  struct Node {
    uint16_t at_least = 0;
    bool known = false;  // the value is exactly `at_least`
  };

  uint32_t width = 0;
  uint32_t height = 0;
  jpx::Array<Node> nodes;  // level by level from the root, each in raster order
};

namespace jpx {

inline constexpr int kMaxTagThreshold = UINT16_MAX - 1;

struct TagTreeAnswer {
  std::optional<int> value;  // when it does not exceed the threshold
  // Otherwise the same holds for every leaf of the aligned square of side 2^level.
  int level = 0;
};

}  // namespace jpx

int32_t JpxLib_TagTreeInit(JpxLib_TagTree& tree, JpxLib_Allocator& allocator, uint32_t width,
                           uint32_t height);

// Reads as much as tells whether leaf (x, y) exceeds `threshold`, at most kMaxTagThreshold.
jpx::TagTreeAnswer JpxLib_TagTreeDecodeUpTo(JpxLib_TagTree& tree, uint32_t x, uint32_t y,
                                            int threshold, JpxLib_BitReader& reader);

int JpxLib_TagTreeDecodeValue(JpxLib_TagTree& tree, uint32_t x, uint32_t y,
                              JpxLib_BitReader& reader);
