/*
 * Decodes tag trees by walking from the root to a leaf and handing each node's value down as the
 * lower bound of the next. What the bits have told stays in the nodes, so a later call resumes
 * where an earlier one stopped. Calls must therefore come in the order of the bit stream.
 */
#include "jpx/tag_tree.h"

#include <algorithm>
#include <bit>

#include "jpx/geometry.h"

namespace {

// The leaves are level 0.
int RootLevel(const JpxLib_TagTree& tree) {
  // A tree of 5 by 3 leaves has bit_width(4) = 3 as its root level, and 1 + 2 + 6 + 15 = 24 nodes.
  return static_cast<int>(std::bit_width(std::max(tree.width, tree.height) - 1));
}

jpx::Area LevelArea(const JpxLib_TagTree& tree, int level) {
  return jpx::Area{{0, tree.width}, {0, tree.height}}.Cells({level, level});
}

}  // namespace

int32_t JpxLib_TagTreeInit(JpxLib_TagTree& tree, JpxLib_Allocator& allocator, uint32_t width,
                           uint32_t height) {
  tree = {width, height, {}};
  uint64_t nodes = 0;
  for (int level = RootLevel(tree); level >= 0; --level) nodes += LevelArea(tree, level).size();
  return tree.nodes.Resize(allocator, nodes);
}

jpx::TagTreeAnswer JpxLib_TagTreeDecodeUpTo(JpxLib_TagTree& tree, uint32_t x, uint32_t y,
                                            int threshold, JpxLib_BitReader& reader) {
  uint64_t level_start = 0;
  uint16_t parent = 0;
  for (int level = RootLevel(tree); level >= 0; --level) {
    const jpx::Area area = LevelArea(tree, level);
    JpxLib_TagTree::Node& node = tree.nodes[level_start + area.IndexOf(x >> level, y >> level)];
    node.at_least = std::max(node.at_least, parent);
    // A 0-bit raises the bound and a 1-bit fixes it: from bound 1 with threshold 2, the bits 0, 1
    // give the value 2, while 0, 0 leave the bound at 3 and the node unknown. The error check ends
    // the loop when the input fails.
    while (!node.known && node.at_least <= threshold && !reader.in.error()) {
      node.known = JpxLib_ReadBit(reader);
      if (!node.known) ++node.at_least;
    }
    if (!node.known) return {std::nullopt, level};
    parent = node.at_least;
    level_start += area.size();
  }
  return {parent};
}

int JpxLib_TagTreeDecodeValue(JpxLib_TagTree& tree, uint32_t x, uint32_t y,
                              JpxLib_BitReader& reader) {
  const auto value = JpxLib_TagTreeDecodeUpTo(tree, x, y, jpx::kMaxTagThreshold, reader).value;
  reader.in.Require(value.has_value(), kJpxUnreadable);
  return value.value_or(0);
}
