// Which resolutions of a tile still have packets that a progression can reach. A tile may have
// thousands of components and a codestream thousands of progression changes, so a change must find
// its resolutions without looking at those it has nothing to read in.
#pragma once

#include <algorithm>
#include <cstdint>

#include "jpx/memory.h"

namespace jpx {

class WalkIndex {
 public:
  static constexpr int32_t kNothingLeft = INT32_MAX;

  // Every resolution starts with no layer walked, except those without precincts.
  template <typename HasPrecincts>
  int32_t Create(JpxLib_Allocator& allocator, int components, int resolutions,
                 HasPrecincts has_precincts) {
    leaves_ = 1;
    while (leaves_ < components) leaves_ *= 2;
    resolutions_ = resolutions;
    if (const int32_t error =
            tree_.Resize(allocator, uint64_t{2} * leaves_ * static_cast<uint64_t>(resolutions)))
      return error;
    for (int r = 0; r < resolutions; ++r) {
      int32_t* tree = Tree(r);
      for (int c = 0; c < leaves_; ++c)
        tree[leaves_ + c] = c < components && has_precincts(c, r) ? 0 : kNothingLeft;
      for (int node = leaves_ - 1; node > 0; --node)
        tree[node] = std::min(tree[2 * node], tree[2 * node + 1]);
    }
    return kJpxOk;
  }

  bool empty() const { return tree_.empty(); }
  int resolutions() const { return resolutions_; }

  // Calls visit(c) for every component c of [first, end) whose resolution r has walked fewer
  // than `layers` layers, in increasing order. The cost follows the components visited.
  template <typename Visit>
  void ForEachBelow(int r, int first, int end, int layers, Visit visit) const {
    Descend(Tree(r), 1, 0, leaves_, first, end, layers, visit);
  }

  void SetWalked(int r, int c, int32_t layers) {
    int32_t* tree = Tree(r);
    int node = leaves_ + c;
    tree[node] = layers;
    for (node /= 2; node > 0; node /= 2) tree[node] = std::min(tree[2 * node], tree[2 * node + 1]);
  }

 private:
  int32_t* Tree(int r) { return tree_.data() + size_t{2} * leaves_ * r; }
  const int32_t* Tree(int r) const { return tree_.data() + size_t{2} * leaves_ * r; }

  template <typename Visit>
  void Descend(const int32_t* tree, int node, int low, int high, int first, int end, int layers,
               Visit& visit) const {
    if (tree[node] >= layers || high <= first || end <= low) return;
    if (node >= leaves_) return visit(low);
    const int middle = (low + high) / 2;
    Descend(tree, 2 * node, low, middle, first, end, layers, visit);
    Descend(tree, 2 * node + 1, middle, high, first, end, layers, visit);
  }

  Array<int32_t> tree_;  // a tree of minima over the components, for each resolution
  int leaves_ = 0;
  int resolutions_ = 0;
};

}  // namespace jpx
