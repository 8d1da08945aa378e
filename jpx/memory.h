// The decoder's memory, all of which comes from the caller's callbacks, and the owner of a block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/memory/growing_array.h"
#include "jpx/jpx_lib.h"

struct JpxLib_Allocator {
  JpxLib_AllocFn alloc = nullptr;
  void* alloc_user = nullptr;
  JpxLib_FreeFn free = nullptr;
  void* free_user = nullptr;
  // Owners release their blocks in destructors, so the first complaint of the free callback waits
  // here for the entry point that is running.
  int32_t free_result = kJpxOk;
};

// Without an allocation callback nothing can be allocated; without a free callback nothing is
// freed.
int32_t JpxLib_AllocatorCreate(JpxLib_Allocator** out, JpxLib_AllocFn alloc, void* alloc_user,
                               JpxLib_FreeFn free, void* free_user);
// Answers the first complaint of the free callback that nobody has collected.
int32_t JpxLib_AllocatorRelease(JpxLib_Allocator* allocator);

inline constexpr uint64_t kJpxMaxBlockSize = INT32_MAX;
inline constexpr size_t kJpxBlockAlignment = 8;

// Null for a size of 0 or above kJpxMaxBlockSize.
void* JpxLib_Alloc(JpxLib_Allocator& allocator, uint64_t size);
void JpxLib_Free(JpxLib_Allocator& allocator, void* block);

namespace jpx {

// The caller's callbacks. The allocator is the one that the last growth drew on.
struct CallbackMemory {
  using Size = uint32_t;
  static constexpr size_t kAlignment = kJpxBlockAlignment;
  static constexpr size_t kMinCapacity = 0;

  void* Allocate(size_t count, size_t unit_size) {
    if (count > kJpxMaxBlockSize) return nullptr;
    return JpxLib_Alloc(*allocator, uint64_t{count} * unit_size);
  }
  void Free(void* block) { JpxLib_Free(*allocator, block); }

  JpxLib_Allocator* allocator = nullptr;
};

// An owning, growing array. An operation that cannot get its memory answers kJpxOutOfMemory and
// changes nothing.
template <typename T>
class Array : private core::GrowingArray<T, CallbackMemory> {
  using Base = core::GrowingArray<T, CallbackMemory>;

 public:
  // Keeps the leading elements and value-initialises new ones.
  [[nodiscard]] int32_t Resize(JpxLib_Allocator& allocator, uint64_t count) {
    return Grow(allocator, [&] { return Base::Resize(count); });
  }

  [[nodiscard]] int32_t GrowTo(JpxLib_Allocator& allocator, uint64_t count) {
    return count > size() ? Resize(allocator, count) : kJpxOk;
  }

  [[nodiscard]] int32_t Append(JpxLib_Allocator& allocator, T value) {
    return Grow(allocator, [&] { return Base::Append(std::move(value)); });
  }

  using Base::begin;
  using Base::data;
  using Base::empty;
  using Base::end;
  using Base::size;
  using Base::Truncate;
  using Base::operator[];

 private:
  // Runs `operation` with the memory of `allocator`, which the array keeps only when it took a new
  // block from it.
  template <typename Operation>
  int32_t Grow(JpxLib_Allocator& allocator, Operation operation) {
    JpxLib_Allocator* const kept = std::exchange(this->source().allocator, &allocator);
    const T* const block = data();
    const bool done = operation();
    if (!done || data() == block) this->source().allocator = kept;
    return done ? kJpxOk : kJpxOutOfMemory;
  }
};

}  // namespace jpx
