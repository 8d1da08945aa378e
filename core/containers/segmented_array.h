// An array whose elements lie in fixed-size segments below a tree of index nodes, so that they
// never move.
#pragma once

#include <cstdint>

#include "core/memory/allocator.h"

// It has no operation that adds elements: only a derived class could build the tree.
class CKV_SegmentedArray {
 public:
  // Answers whether to go on.
  using Visitor = bool (*)(void* user_data, void* element);

  CKV_SegmentedArray(int32_t unit_size, int16_t elements_per_segment, uint8_t fan_out,
                     IKV_Allocator* allocator = nullptr)
      : allocator_(allocator),
        unit_size_(unit_size),
        elements_per_segment_(elements_per_segment),
        fan_out_(fan_out) {}
  CKV_SegmentedArray(const CKV_SegmentedArray&) = delete;
  CKV_SegmentedArray& operator=(const CKV_SegmentedArray&) = delete;
  ~CKV_SegmentedArray() { RemoveAll(); }

  IKV_Allocator* allocator() const { return allocator_; }
  int32_t GetSize() const { return size_; }

  // Null for an index outside the array.
  void* GetAt(int32_t index) const;

  // Visits the elements in order, and answers the one at which the visitor stopped, or null.
  void* Iterate(Visitor visitor, void* user_data) const;

  void RemoveAll();

 protected:
  // The one segment when there are no levels, else an index node: fan_out_ pointers to the level
  // below, null behind the last element.
  void* root_ = nullptr;
  uint8_t index_levels_ = 0;
  int32_t size_ = 0;

 private:
  void FreeTree(void* node, int levels);

  IKV_Allocator* const allocator_;
  const int32_t unit_size_;
  const int16_t elements_per_segment_;
  const uint8_t fan_out_;
};
