// A growing sequence in the core's memory, for lists whose length is not known in advance.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory/growing_array.h"
#include "core/memory/memory.h"

namespace core {

// The memory manager's blocks, unflagged.
struct KvMemory {
  using Size = size_t;
  static constexpr size_t kAlignment = alignof(std::max_align_t);
  static constexpr size_t kMinCapacity = 4;

  void* Allocate(size_t count, size_t unit_size) { return KV_AllocArray(count, unit_size, 0); }
  void* Reallocate(void* block, size_t count, size_t unit_size) {
    return KV_ReallocArray(block, count, unit_size, 0);
  }
  void Free(void* block) { KV_Free(block); }
};

}  // namespace core

// Move-only, and converts to std::span. Every operation that takes memory answers false when it
// cannot, and then leaves the vector as it was. Appends cost amortised constant time.
template <typename T>
using HeapVector = core::GrowingArray<T, core::KvMemory>;
