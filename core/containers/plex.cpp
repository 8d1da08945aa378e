#include "core/containers/plex.h"

#include "core/memory/memory.h"

CKV_Plex* CKV_Plex::Create(IKV_Allocator* allocator, CKV_Plex*& head, uint32_t count,
                           uint32_t node_size) {
  void* block = AllocatorOrDefault(allocator).Alloc(sizeof(CKV_Plex) + size_t{count} * node_size);
  if (!block) return nullptr;
  head = ::new (block) CKV_Plex{head};
  return head;
}

void CKV_Plex::FreeChain(CKV_Plex* first, IKV_Allocator* allocator) {
  while (first) AllocatorOrDefault(allocator).Free(std::exchange(first, first->next));
}
