// Objects that live in an optional IKV_Allocator's memory, where null means the memory manager.
#pragma once

#include <memory>
#include <new>
#include <utility>

#include "core/memory/memory.h"

// Null when memory is short.
template <typename T, typename... Arguments>
T* NewInAllocator(IKV_Allocator* allocator, Arguments&&... arguments) {
  void* block = AllocatorOrDefault(allocator).Alloc(sizeof(T));
  return block ? ::new (block) T(std::forward<Arguments>(arguments)...) : nullptr;
}

// T must be the type that the object was made as.
template <typename T>
void DeleteFromAllocator(IKV_Allocator* allocator, T* object) {
  std::destroy_at(object);
  AllocatorOrDefault(allocator).Free(object);
}
