// Allocation through the core's memory manager, and the memory primitives. Nothing here throws: a
// failed request answers null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "core/memory/allocator.h"
#include "core/memory/memory_manager.h"

[[nodiscard]] inline void* KV_Alloc(size_t size, uint32_t flags = 0) {
  return KV_GetDefaultMemoryManager()->Alloc(size, flags);
}

// A failure leaves the block as it was, except that size 0 frees it and answers null.
[[nodiscard]] inline void* KV_Realloc(void* block, size_t size, uint32_t flags = 0) {
  return block ? KV_GetDefaultMemoryManager()->Realloc(block, size, flags) : KV_Alloc(size, flags);
}

inline void KV_Free(void* block, uint32_t flags = 0) {
  KV_GetDefaultMemoryManager()->Free(block, flags);
}

// Whether count * unit_size is positive and fits int64. Too large a product is an out-of-memory
// event; an empty one is not.
inline bool KV_CheckAllocSize(size_t count, size_t unit_size, uint32_t flags = 0) {
  if (count == 0 || unit_size == 0) return false;
  if (count <= size_t{std::numeric_limits<int64_t>::max()} / unit_size) return true;
  if (!(flags & KV_MemFlagNonLeaving)) KV_GetDefaultMemoryManager()->OnOutOfMemory();
  return false;
}

[[nodiscard]] inline void* KV_AllocArray(size_t count, size_t unit_size, uint32_t flags = 0) {
  return KV_CheckAllocSize(count, unit_size, flags) ? KV_Alloc(count * unit_size, flags) : nullptr;
}

[[nodiscard]] inline void* KV_ReallocArray(void* block, size_t count, size_t unit_size,
                                           uint32_t flags = 0) {
  if (!KV_CheckAllocSize(count, unit_size, flags)) return nullptr;
  return KV_Realloc(block, count * unit_size, flags);
}

// KV_Free in the shape that C libraries take as a hook.
inline void KV_FreeCallback(void* block) { KV_Free(block); }

// Components take an optional allocator, where null means the memory manager.
inline IKV_Allocator& AllocatorOrDefault(IKV_Allocator* allocator) {
  return allocator ? *allocator : *KV_GetDefaultMemoryManager()->allocator();
}

// The deleter of a block from KV_Alloc. It runs no destructor.
struct KV_FreeOwnedBlock {
  void operator()(void* block) const { KV_Free(block); }
};

// The owner of a block from KV_Alloc: HeapPtr<Header>, HeapPtr<uint8_t[]>.
template <typename T>
using HeapPtr = std::unique_ptr<T, KV_FreeOwnedBlock>;

// The base of the classes whose instances live in the core's memory. `new` and `std::make_unique`
// answer null for them when memory runs out, and then run no constructor.
class CKV_Object {
 public:
  static void* operator new(size_t size) noexcept { return KV_Alloc(size); }
  static void* operator new[](size_t size) noexcept { return KV_Alloc(size); }
  static void* operator new(size_t, void* place) noexcept { return place; }
  static void operator delete(void* block) noexcept { KV_Free(block); }
  static void operator delete[](void* block) noexcept { KV_Free(block); }
  static void operator delete(void*, void*) noexcept {}
};

// Unlike the runtime library's, these primitives accept null pointers with a size of 0, and both
// copies accept overlapping regions.

inline int KV_MemCompare(const void* a, const void* b, size_t size) {
  return size ? std::memcmp(a, b, size) : 0;
}

inline void* KV_MemMove(void* dst, const void* src, size_t size) {
  return size ? std::memmove(dst, src, size) : dst;
}

inline void* KV_MemCopy(void* dst, const void* src, size_t size) {
  return KV_MemMove(dst, src, size);
}

inline void* KV_MemSet(void* dst, int value, size_t size) {
  return size ? std::memset(dst, value, size) : dst;
}

inline void* KV_MemSetByte(void* dst, int value, size_t size) {
  return KV_MemSet(dst, value, size);
}
