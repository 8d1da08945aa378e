// The decoder's memory, all of which comes from the caller's callbacks, and the owner of a block.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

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

// Moves `live` into a new block with room for `capacity` elements and frees the old one. A failure
// answers null and leaves `live` as it was.
template <typename T>
T* JpxLib_Grow(JpxLib_Allocator& allocator, std::span<T> live, uint64_t capacity) {
  static_assert(alignof(T) <= kJpxBlockAlignment);
  if (capacity > kJpxMaxBlockSize) return nullptr;
  T* grown = static_cast<T*>(JpxLib_Alloc(allocator, capacity * sizeof(T)));
  if (!grown) return nullptr;
  std::uninitialized_move(live.begin(), live.end(), grown);
  std::destroy(live.begin(), live.end());
  JpxLib_Free(allocator, live.data());
  return grown;
}

namespace jpx {

// An owning, growing array. An operation that cannot get its memory answers kJpxOutOfMemory and
// changes nothing.
template <typename T>
class Array {
 public:
  Array() = default;
  Array(Array&& other) noexcept { swap(other); }
  Array& operator=(Array&& other) noexcept {
    Array(std::move(other)).swap(*this);
    return *this;
  }
  ~Array() {
    Truncate(0);
    if (data_) JpxLib_Free(*allocator_, data_);
  }

  // Keeps the leading elements and value-initialises new ones.
  [[nodiscard]] int32_t Resize(JpxLib_Allocator& allocator, uint64_t count) {
    if (const int32_t error = MakeRoom(allocator, count)) return error;
    Truncate(count);
    std::uninitialized_value_construct(end(), data_ + count);
    size_ = static_cast<uint32_t>(count);
    return kJpxOk;
  }

  [[nodiscard]] int32_t GrowTo(JpxLib_Allocator& allocator, uint64_t count) {
    return count > size_ ? Resize(allocator, count) : kJpxOk;
  }

  [[nodiscard]] int32_t Append(JpxLib_Allocator& allocator, T value) {
    if (const int32_t error = MakeRoom(allocator, size() + 1)) return error;
    std::construct_at(data_ + size_++, std::move(value));
    return kJpxOk;
  }

  // Drops the elements from `count` on, and keeps their room.
  void Truncate(size_t count) {
    if (count >= size_) return;
    std::destroy(data_ + count, end());
    size_ = static_cast<uint32_t>(count);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  const T* begin() const { return data_; }
  T* end() { return data_ + size_; }
  const T* end() const { return data_ + size_; }

  T& operator[](size_t index) {
    assert(index < size_);
    return data_[index];
  }
  const T& operator[](size_t index) const {
    assert(index < size_);
    return data_[index];
  }

 private:
  int32_t MakeRoom(JpxLib_Allocator& allocator, uint64_t count) {
    if (count <= capacity_) return kJpxOk;
    const uint64_t capacity = std::max(count, uint64_t{capacity_} * 2);
    T* grown = JpxLib_Grow(allocator, std::span<T>(data_, size_), capacity);
    if (!grown) return kJpxOutOfMemory;
    allocator_ = &allocator;
    data_ = grown;
    capacity_ = static_cast<uint32_t>(capacity);
    return kJpxOk;
  }

  void swap(Array& other) noexcept {
    std::swap(allocator_, other.allocator_);
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  JpxLib_Allocator* allocator_ = nullptr;
  T* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace jpx
