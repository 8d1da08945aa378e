// Scratch space that stays off the heap while it is small.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory/memory.h"

// Lends out one zeroed array at a time, from a fixed array inside the object when it fits and from
// the allocator otherwise. Each Allocate and the destructor free the previous heap block, so a
// pointer must not outlive the object.
class CKV_SmallBuffer {
 public:
  static constexpr size_t kInlineSize = 128;

  explicit CKV_SmallBuffer(IKV_Allocator* allocator = nullptr) : allocator_(allocator) {}
  // A copy would free the same heap block a second time.
  CKV_SmallBuffer(const CKV_SmallBuffer&) = delete;
  CKV_SmallBuffer& operator=(const CKV_SmallBuffer&) = delete;
  ~CKV_SmallBuffer() { FreeHeapBlock(); }

  // `count` zeroed numbers, or null. They last until the next call.
  template <typename T = uint8_t>
  [[nodiscard]] T* Allocate(size_t count) {
    FreeHeapBlock();
    void* storage = inline_storage_;
    // For 4-byte numbers, 32 still fit inline and 33 go to the heap.
    if (count > kInlineSize / sizeof(T)) {
      if (!KV_CheckAllocSize(count, sizeof(T))) return nullptr;
      storage = heap_block_ = AllocatorOrDefault(allocator_).Alloc(count * sizeof(T));
      if (!storage) return nullptr;
    }
    return static_cast<T*>(KV_MemSet(storage, 0, count * sizeof(T)));
  }

 private:
  void FreeHeapBlock() {
    if (heap_block_) AllocatorOrDefault(allocator_).Free(heap_block_);
    heap_block_ = nullptr;
  }

  IKV_Allocator* allocator_;
  void* heap_block_ = nullptr;
  alignas(std::max_align_t) uint8_t inline_storage_[kInlineSize];
};
