/*
 * Wraps the caller's callbacks. JpxLib_Alloc puts a header before each block and JpxLib_Free steps
 * back over it, while the allocator's own block has none and goes to GiveBack directly.
 */
#include "jpx/memory.h"

namespace {

// Stands in front of every block but the allocator's own.
struct BlockHeader {
  int32_t zero = 0;
  int32_t size = 0;
};
// A header as long as the alignment leaves the block behind it as aligned as the callback's
// memory.
static_assert(sizeof(BlockHeader) == kJpxBlockAlignment);

void GiveBack(JpxLib_Allocator& allocator, void* memory) {
  const int32_t result = allocator.free ? allocator.free(memory, allocator.free_user) : kJpxOk;
  if (allocator.free_result == kJpxOk) allocator.free_result = result;
}

}  // namespace

int32_t JpxLib_AllocatorCreate(JpxLib_Allocator** out, JpxLib_AllocFn alloc, void* alloc_user,
                               JpxLib_FreeFn free, void* free_user) {
  *out = nullptr;
  void* memory = alloc ? alloc(sizeof(JpxLib_Allocator), alloc_user) : nullptr;
  if (!memory) return kJpxOutOfMemory;
  *out = new (memory) JpxLib_Allocator{alloc, alloc_user, free, free_user};
  return kJpxOk;
}

int32_t JpxLib_AllocatorRelease(JpxLib_Allocator* allocator) {
  // The allocator lies in the block being freed, so its callbacks and result are used from a copy.
  JpxLib_Allocator last = *allocator;
  GiveBack(last, allocator);
  return last.free_result;
}

void* JpxLib_Alloc(JpxLib_Allocator& allocator, uint64_t size) {
  if (size == 0 || size > kJpxMaxBlockSize) return nullptr;
  void* memory = allocator.alloc(size + sizeof(BlockHeader), allocator.alloc_user);
  if (!memory) return nullptr;
  // A request for 100 bytes takes 108 and answers the address 8 bytes in.
  return new (memory) BlockHeader{.size = static_cast<int32_t>(size)} + 1;
}

void JpxLib_Free(JpxLib_Allocator& allocator, void* block) {
  if (block) GiveBack(allocator, static_cast<BlockHeader*>(block) - 1);
}
