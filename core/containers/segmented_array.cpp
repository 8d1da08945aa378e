#include "core/containers/segmented_array.h"

#include <utility>

#include "core/memory/memory.h"

void* CKV_SegmentedArray::GetAt(int32_t index) const {
  if (index < 0 || index >= size_) return nullptr;
  int64_t reach = elements_per_segment_;  // How many elements lie below the current node.
  for (int level = 0; level < index_levels_; ++level) reach *= fan_out_;

  void* node = root_;
  int64_t rest = index;
  for (int level = 0; level < index_levels_; ++level) {
    reach /= fan_out_;
    node = static_cast<void**>(node)[rest / reach];
    rest %= reach;
  }
  return static_cast<uint8_t*>(node) + rest * unit_size_;
}

void* CKV_SegmentedArray::Iterate(Visitor visitor, void* user_data) const {
  for (int32_t index = 0; index < size_; ++index) {
    void* element = GetAt(index);
    if (!visitor(user_data, element)) return element;
  }
  return nullptr;
}

void CKV_SegmentedArray::RemoveAll() {
  FreeTree(std::exchange(root_, nullptr), std::exchange(index_levels_, 0));
  size_ = 0;
}

void CKV_SegmentedArray::FreeTree(void* node, int levels) {
  if (!node) return;
  for (int i = 0; levels > 0 && i < fan_out_; ++i) {
    FreeTree(static_cast<void**>(node)[i], levels - 1);
  }
  AllocatorOrDefault(allocator_).Free(node);
}
