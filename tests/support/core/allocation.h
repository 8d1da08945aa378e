// Watches and sabotages the core's memory manager, for tests and fuzzers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "core/memory/memory_manager.h"

// Stands between the memory manager and its system table while it lives. Scopes nest, and other
// threads may allocate during one, though not while it begins or ends. By itself it only counts:
//
//   AllocationScope scope;
//   Decode(file);
//   EXPECT_EQ(scope.live_blocks(), 0u);
class AllocationScope {
 public:
  AllocationScope() : AllocationScope(Rules()) {}
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;
  ~AllocationScope();

  // Allocations and reallocations asked for, refused ones included.
  size_t requests() const { return Read(requests_); }
  // Whether this scope has refused any.
  bool failed() const { return Read(refusals_) > 0; }

  // Of the blocks made during this scope.
  size_t live_blocks() const;
  size_t live_bytes() const { return Read(live_bytes_); }
  size_t peak_bytes() const { return Read(peak_bytes_); }

 protected:
  struct Rules {
    size_t first_failure = SIZE_MAX;
    size_t last_failure = SIZE_MAX;
    size_t max_block_size = SIZE_MAX;
    size_t max_live_bytes = SIZE_MAX;
  };

  explicit AllocationScope(const Rules& rules);

 private:
  static AllocationScope& From(KV_MemorySystemOps* system);

  size_t Read(const size_t& counter) const;
  bool Admit(void* old_block, size_t size);
  void* Reallocate(void* old_block, size_t size, uint32_t flags);
  void Free(void* block, uint32_t flags);
  void Forget(void* block);

  const Rules rules_;
  KV_MemorySystemOps* const outer_;
  KV_MemorySystemOps table_ = {};

  mutable std::mutex mutex_;
  std::unordered_map<void*, size_t> sizes_;
  size_t requests_ = 0;
  size_t refusals_ = 0;
  size_t live_bytes_ = 0;
  size_t peak_bytes_ = 0;
};

// Fails the n-th request, counted from 1.
class ScopedAllocationFailure : public AllocationScope {
 public:
  enum Mode { kOnce, kFromThenOn };

  explicit ScopedAllocationFailure(size_t nth = 1, Mode mode = kOnce)
      : AllocationScope({.first_failure = nth, .last_failure = mode == kOnce ? nth : SIZE_MAX}) {}
};

// Fails every request that would pass a limit, so that a fuzzer explores rather than swaps.
class ScopedAllocationLimit : public AllocationScope {
 public:
  explicit ScopedAllocationLimit(size_t max_block_size, size_t max_live_bytes = SIZE_MAX)
      : AllocationScope({.max_block_size = max_block_size, .max_live_bytes = max_live_bytes}) {}
};

// Runs `operation` with its first request failing, then with its second, and so on until a run
// meets no failure. Answers the number of runs that met one.
//
//   ForEachAllocationFailure([&](const AllocationScope& scope) {
//     const bool decoded = Decode(file);
//     EXPECT_EQ(decoded, !scope.failed());
//     EXPECT_EQ(scope.live_blocks(), 0u);
//   });
template <typename Operation>
size_t ForEachAllocationFailure(Operation operation) {
  for (size_t failures = 0;; ++failures) {
    const ScopedAllocationFailure scope(failures + 1);
    operation(scope);
    if (!scope.failed()) return failures;
  }
}
