// A list that page objects share while the content that made them keeps growing it: a copy shares
// every entry, and a change at the end costs the same however long the list already is. Lists that
// grew from one another share their common beginning, so a state that changes after every object
// costs one entry per change, not one list per object. Entries never change once made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"

template <typename T>
class CPDF_SharedList {
 public:
  CPDF_SharedList() = default;
  CPDF_SharedList(const CPDF_SharedList& other) : tail_(other.tail_) {
    if (tail_) ++tail_->use_count;
  }
  CPDF_SharedList(CPDF_SharedList&& other) noexcept : tail_(std::exchange(other.tail_, nullptr)) {}
  CPDF_SharedList& operator=(CPDF_SharedList other) noexcept {
    std::swap(tail_, other.tail_);
    return *this;
  }
  ~CPDF_SharedList() { Drop(tail_); }

  size_t size() const { return tail_ ? tail_->size : 0; }
  bool empty() const { return !tail_; }
  const T& back() const { return tail_->value; }

  // Costs the logarithm of the distance from the end.
  const T& operator[](size_t index) const { return Prefix(index + 1)->value; }

  // What an entry holds besides its value, in bytes.
  static constexpr size_t EntryBytes() { return sizeof(Node); }

  // Whether another list holds the last entry too.
  bool IsBackShared() const { return tail_ && tail_->use_count > 1; }

  // False, and nothing changes, when memory runs out.
  bool Append(T value) {
    Node* node = new Node(std::move(value), tail_);
    if (!node) return false;
    if (tail_) ++tail_->use_count;
    Drop(std::exchange(tail_, node));
    return true;
  }

  void RemoveLast() {
    if (!tail_) return;
    Node* parent = tail_->parent;
    if (parent) ++parent->use_count;
    Drop(std::exchange(tail_, parent));
  }

  // Rebuilds the entries after `index`, so costs their number. Nothing happens past the end, or
  // when memory runs out.
  void RemoveAt(size_t index) {
    if (index >= size()) return;
    HeapVector<const T*> after;
    if (!after.Reserve(size() - index - 1)) return;
    const Node* node = tail_;
    for (; node->size > index + 1; node = node->parent) std::ignore = after.Append(&node->value);
    CPDF_SharedList kept;
    kept.tail_ = node->parent;
    if (kept.tail_) ++kept.tail_->use_count;
    for (size_t i = after.size(); i > 0; --i) {
      if (!kept.Append(*after[i - 1])) return;
    }
    *this = std::move(kept);
  }

  void Clear() { Drop(std::exchange(tail_, nullptr)); }

  // Calls `visit` (const T&) -> bool on each entry from the first, while it answers true. False
  // when `visit` stopped the walk or memory ran out.
  template <typename Visit>
  bool ForEach(Visit visit) const {
    HeapVector<const Node*> nodes;
    if (!nodes.Reserve(size())) return false;
    for (const Node* node = tail_; node; node = node->parent) std::ignore = nodes.Append(node);
    for (size_t i = nodes.size(); i > 0; --i) {
      if (!visit(nodes[i - 1]->value)) return false;
    }
    return true;
  }

 private:
  // `skip` points to an ancestor at a distance that makes every search logarithmic (a skew-binary
  // ladder: the distances are 2^k - 1), or to the node itself at the root.
  struct Node : CKV_Object {
    Node(T entry, Node* above)
        : value(std::move(entry)),
          parent(above),
          skip(SkipFor(above, this)),
          size(above ? above->size + 1 : 1) {}

    static const Node* SkipFor(const Node* above, const Node* self) {
      if (!above) return self;
      const Node* far = above->skip;
      return above->size - far->size == far->size - far->skip->size ? far->skip : above;
    }

    T value;
    Node* parent;  // holds a use
    const Node* skip;
    size_t size;
    int32_t use_count = 1;
  };

  // The first `count` entries; null for none.
  const Node* Prefix(size_t count) const {
    if (count == 0) return nullptr;
    const Node* node = tail_;
    while (node->size > count) node = node->skip->size >= count ? node->skip : node->parent;
    return node;
  }

  // A loop, not a chain of destructors: a list may be longer than the stack is deep.
  static void Drop(Node* node) {
    while (node && --node->use_count == 0) delete std::exchange(node, node->parent);
  }

  Node* tail_ = nullptr;
};
