#include "core/memory/memory_manager.h"

#include <cstdlib>

namespace {

// Plain data, so that no thread needs a destructor run for it.
constinit thread_local uint64_t thread_failures = 0;

void* HeapAlloc(KV_MemorySystemOps*, size_t size, uint32_t) { return std::malloc(size); }

void* HeapAllocDebug(KV_MemorySystemOps* system, size_t size, uint32_t flags, const char*, int) {
  return HeapAlloc(system, size, flags);
}

void* HeapRealloc(KV_MemorySystemOps*, void* block, size_t size, uint32_t) {
  return std::realloc(block, size);
}

void* HeapReallocDebug(KV_MemorySystemOps* system, void* block, size_t size, uint32_t flags,
                       const char*, int) {
  return HeapRealloc(system, block, size, flags);
}

void HeapFree(KV_MemorySystemOps*, void* block, uint32_t) { std::free(block); }

constinit KV_MemorySystemOps runtime_heap = {
    .Alloc = HeapAlloc,
    .AllocDebug = HeapAllocDebug,
    .Realloc = HeapRealloc,
    .ReallocDebug = HeapReallocDebug,
    .Lock = nullptr,
    .Unlock = nullptr,
    .Free = HeapFree,
    .user_data = nullptr,
};

}  // namespace

constinit KV_MemoryManager core::default_memory_manager(&runtime_heap);

void* KV_MemoryManager::AllocDebug(size_t size, uint32_t flags, const char* file, int line) {
  void* result = system_->AllocDebug(system_, size, flags, file, line);
  if (hooks_) hooks_->OnAllocDebug(this, result, size, flags, file, line);
  return ReportIfNull(result, flags);
}

void* KV_MemoryManager::Realloc(void* block, size_t size, uint32_t flags) {
  void* result = system_->Realloc(system_, block, size, flags);
  if (hooks_) hooks_->OnRealloc(this, block, result, size, flags);
  return ReportIfNull(result, flags);
}

void* KV_MemoryManager::ReallocDebug(void* block, size_t size, uint32_t flags, const char* file,
                                     int line) {
  void* result = system_->ReallocDebug(system_, block, size, flags, file, line);
  if (hooks_) hooks_->OnReallocDebug(this, block, result, size, flags, file, line);
  return ReportIfNull(result, flags);
}

uint64_t KV_MemoryManager::thread_out_of_memory_count() { return thread_failures; }

void KV_MemoryManager::OnOutOfMemory() {
  ++thread_failures;
  if (handler_) handler_(this, handler_data_);
}

void* KV_MemoryManager::Allocator::AllocDebug(size_t size, const char* file, int line) {
  return manager_->AllocDebug(size, 0, file, line);
}

void* KV_MemoryManager::Allocator::Alloc(size_t size) { return manager_->Alloc(size, 0); }

void* KV_MemoryManager::Allocator::ReallocDebug(void* block, size_t size, const char* file,
                                                int line) {
  return manager_->ReallocDebug(block, size, 0, file, line);
}

void* KV_MemoryManager::Allocator::Realloc(void* block, size_t size) {
  return manager_->Realloc(block, size, 0);
}

void KV_MemoryManager::Allocator::Free(void* block) { manager_->Free(block, 0); }
