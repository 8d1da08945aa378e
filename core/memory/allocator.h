// The interface through which a component can be given its memory by its owner.
#pragma once

#include <cstddef>

// Requests answer null on failure. A block goes back to the allocator it came from.
class IKV_Allocator {
 public:
  virtual void* AllocDebug(size_t size, const char* /*file*/, int /*line*/) { return Alloc(size); }
  virtual void* Alloc(size_t size) = 0;
  virtual void* ReallocDebug(void* block, size_t size, const char* /*file*/, int /*line*/) {
    return Realloc(block, size);
  }
  virtual void* Realloc(void* block, size_t size) = 0;
  virtual void Free(void* block) = 0;

 protected:
  ~IKV_Allocator() = default;
};
