// The manager behind every allocation of the core. It forwards to a table of system operations,
// lets hooks observe each request and reports failures to a handler. Most code wants the plain
// functions of core/memory/memory.h instead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory/allocator.h"

class KV_MemoryManager;

// Request flag: a failure answers null without running the out-of-memory handler.
inline constexpr uint32_t KV_MemFlagNonLeaving = 1;

// The operations that really allocate. The manager never calls Lock or Unlock.
struct KV_MemorySystemOps {
  void* (*Alloc)(KV_MemorySystemOps*, size_t size, uint32_t flags);
  void* (*AllocDebug)(KV_MemorySystemOps*, size_t size, uint32_t flags, const char* file, int line);
  void* (*Realloc)(KV_MemorySystemOps*, void* block, size_t size, uint32_t flags);
  void* (*ReallocDebug)(KV_MemorySystemOps*, void* block, size_t size, uint32_t flags,
                        const char* file, int line);
  void (*Lock)(KV_MemorySystemOps*);
  void (*Unlock)(KV_MemorySystemOps*);
  void (*Free)(KV_MemorySystemOps*, void* block, uint32_t flags);
  void* user_data;
};

// Observers of every request, failed ones included. All five must be set.
struct KV_MemoryHookOps {
  void (*OnAlloc)(KV_MemoryManager*, void* result, size_t size, uint32_t flags);
  void (*OnAllocDebug)(KV_MemoryManager*, void* result, size_t size, uint32_t flags,
                       const char* file, int line);
  void (*OnRealloc)(KV_MemoryManager*, void* old_block, void* result, size_t size, uint32_t flags);
  void (*OnReallocDebug)(KV_MemoryManager*, void* old_block, void* result, size_t size,
                         uint32_t flags, const char* file, int line);
  void (*OnFree)(KV_MemoryManager*, void* block, uint32_t flags);
};

// Takes no lock: it is as thread-safe as its tables, and the setters are for quiet moments only.
class KV_MemoryManager {
 public:
  using OutOfMemoryHandler = void (*)(KV_MemoryManager*, void* user_data);

  constexpr explicit KV_MemoryManager(KV_MemorySystemOps* system) : system_(system) {}
  KV_MemoryManager(const KV_MemoryManager&) = delete;
  KV_MemoryManager& operator=(const KV_MemoryManager&) = delete;

  void* Alloc(size_t size, uint32_t flags) {
    void* result = system_->Alloc(system_, size, flags);
    if (hooks_) hooks_->OnAlloc(this, result, size, flags);
    return ReportIfNull(result, flags);
  }
  void* AllocDebug(size_t size, uint32_t flags, const char* file, int line);

  // A failure leaves the block as it was, except that size 0 frees it and answers null.
  void* Realloc(void* block, size_t size, uint32_t flags);
  void* ReallocDebug(void* block, size_t size, uint32_t flags, const char* file, int line);

  void Free(void* block, uint32_t flags) {
    if (!block) return;
    if (hooks_) hooks_->OnFree(this, block, flags);
    system_->Free(system_, block, flags);
  }

  void OnOutOfMemory();

  // The requests of the calling thread that have failed and were reported to any manager, so
  // far: work that counts them before and after can tell that it lost a part, whatever other
  // threads meet meanwhile.
  static uint64_t thread_out_of_memory_count();

  // This manager as an allocator; its requests carry no flags.
  IKV_Allocator* allocator() { return &allocator_; }

  KV_MemorySystemOps* system() const { return system_; }
  void SetSystem(KV_MemorySystemOps* system) { system_ = system; }
  void SetHooks(const KV_MemoryHookOps* hooks) { hooks_ = hooks; }
  void SetOutOfMemoryHandler(OutOfMemoryHandler handler, void* user_data) {
    handler_ = handler;
    handler_data_ = user_data;
  }

 private:
  class Allocator final : public IKV_Allocator {
   public:
    constexpr explicit Allocator(KV_MemoryManager* manager) : manager_(manager) {}

    void* AllocDebug(size_t size, const char* file, int line) override;
    void* Alloc(size_t size) override;
    void* ReallocDebug(void* block, size_t size, const char* file, int line) override;
    void* Realloc(void* block, size_t size) override;
    void Free(void* block) override;

   private:
    KV_MemoryManager* manager_;
  };

  void* ReportIfNull(void* result, uint32_t flags) {
    if (!result && !(flags & KV_MemFlagNonLeaving)) OnOutOfMemory();
    return result;
  }

  KV_MemorySystemOps* system_;
  const KV_MemoryHookOps* hooks_ = nullptr;
  OutOfMemoryHandler handler_ = nullptr;
  void* handler_data_ = nullptr;
  Allocator allocator_{this};
};

namespace core {
extern constinit KV_MemoryManager default_memory_manager;
}

// Static data: valid before any constructor has run and after every destructor.
inline KV_MemoryManager* KV_GetDefaultMemoryManager() { return &core::default_memory_manager; }
