/*
 * Puts its own function table in the memory manager and passes granted requests on to the table
 * that was there before. Allocation and reallocation share one path: the rules are checked, the
 * outer table is called, and only then are the books changed. The destructor puts the outer table
 * back, so nested scopes must end in reverse order. One mutex guards the counters and the size
 * map.
 */
#include "tests/support/core/allocation.h"

#include <algorithm>

AllocationScope::AllocationScope(const Rules& rules)
    : rules_(rules), outer_(KV_GetDefaultMemoryManager()->system()) {
  table_.user_data = this;
  table_.Alloc = [](KV_MemorySystemOps* system, size_t size, uint32_t flags) {
    return From(system).Reallocate(nullptr, size, flags);
  };
  // The debug forms drop the source position and go through the plain ones, so each request is
  // counted once.
  table_.AllocDebug = [](KV_MemorySystemOps* system, size_t size, uint32_t flags, const char*,
                         int) { return system->Alloc(system, size, flags); };
  table_.Realloc = [](KV_MemorySystemOps* system, void* block, size_t size, uint32_t flags) {
    return From(system).Reallocate(block, size, flags);
  };
  table_.ReallocDebug = [](KV_MemorySystemOps* system, void* block, size_t size, uint32_t flags,
                           const char*,
                           int) { return system->Realloc(system, block, size, flags); };
  table_.Free = [](KV_MemorySystemOps* system, void* block, uint32_t flags) {
    From(system).Free(block, flags);
  };
  KV_GetDefaultMemoryManager()->SetSystem(&table_);
}

AllocationScope::~AllocationScope() { KV_GetDefaultMemoryManager()->SetSystem(outer_); }

size_t AllocationScope::live_blocks() const {
  const std::lock_guard lock(mutex_);
  return sizes_.size();
}

AllocationScope& AllocationScope::From(KV_MemorySystemOps* system) {
  return *static_cast<AllocationScope*>(system->user_data);
}

size_t AllocationScope::Read(const size_t& counter) const {
  const std::lock_guard lock(mutex_);
  return counter;
}

// Needs the lock held. The old block's bytes are left out of the total, as the new block replaces
// them: with 100 live, growing a block from 40 to 60 is judged as 60 others plus 60. Subtracting
// from the limit keeps a huge size from wrapping around.
bool AllocationScope::Admit(void* old_block, size_t size) {
  ++requests_;
  const auto old = sizes_.find(old_block);
  const size_t other_bytes = live_bytes_ - (old == sizes_.end() ? 0 : old->second);
  const bool refused = (requests_ >= rules_.first_failure && requests_ <= rules_.last_failure) ||
                       size > rules_.max_block_size || size > rules_.max_live_bytes - other_bytes;
  refusals_ += refused;
  return !refused;
}

void* AllocationScope::Reallocate(void* old_block, size_t size, uint32_t flags) {
  // Comes before the lock because Free takes the same non-recursive mutex. It does not count as a
  // request.
  if (old_block && size == 0) {
    Free(old_block, flags);
    return nullptr;
  }
  const std::lock_guard lock(mutex_);
  if (!Admit(old_block, size)) return nullptr;
  void* block = old_block ? outer_->Realloc(outer_, old_block, size, flags)
                          : outer_->Alloc(outer_, size, flags);
  // When the outer table fails, the old block is still valid and stays on the books.
  if (!block) return nullptr;
  // Must precede the new entry, since a reallocation may answer the same address.
  Forget(old_block);
  sizes_[block] = size;
  live_bytes_ += size;
  peak_bytes_ = std::max(peak_bytes_, live_bytes_);
  return block;
}

void AllocationScope::Free(void* block, uint32_t flags) {
  const std::lock_guard lock(mutex_);
  Forget(block);
  outer_->Free(outer_, block, flags);
}

// Blocks made before the scope are not in the map and change nothing.
void AllocationScope::Forget(void* block) {
  if (const auto entry = sizes_.extract(block)) live_bytes_ -= entry.mapped();
}
