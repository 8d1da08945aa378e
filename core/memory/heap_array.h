// An owning array in the core's memory, for buffers and tables whose size comes from input.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "core/memory/memory.h"

namespace core {

// Moves the `live` elements of `data` into a block with room for `capacity`, at least `live` and
// not 0. A failure answers null and leaves `data` as it was.
template <typename T>
T* Relocate(T* data, size_t live, size_t capacity, uint32_t flags) {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  if constexpr (std::is_trivially_copyable_v<T>) {
    return static_cast<T*>(KV_ReallocArray(data, capacity, sizeof(T), flags));
  } else {
    T* moved = static_cast<T*>(KV_AllocArray(capacity, sizeof(T), flags));
    if (!moved) return nullptr;
    std::uninitialized_move_n(data, live, moved);
    std::destroy_n(data, live);
    KV_Free(data);
    return moved;
  }
}

}  // namespace core

// Move-only, and converts to std::span. Every operation that takes memory answers false when it
// cannot, and then leaves the array as it was. A count of 0 succeeds and holds no block.
//
//   HeapArray<uint16_t> row;
//   if (!row.Allocate(width)) return false;
template <typename T>
class HeapArray {
 public:
  HeapArray() = default;
  HeapArray(HeapArray&& other) noexcept { swap(other); }
  HeapArray& operator=(HeapArray&& other) noexcept {
    HeapArray(std::move(other)).swap(*this);
    return *this;
  }
  ~HeapArray() {
    std::destroy_n(data_, size_);
    KV_Free(data_);
  }

  // Takes over `count` elements in a block from KV_Alloc.
  static HeapArray Adopt(T* data, size_t count) {
    HeapArray array;
    array.data_ = data;
    array.size_ = data ? count : 0;
    return array;
  }

  // Replaces the contents with `count` value-initialised (for numbers, zero) elements.
  [[nodiscard]] bool Allocate(size_t count, uint32_t flags = 0) {
    HeapArray fresh;
    if (!fresh.Resize(count, flags)) return false;
    swap(fresh);
    return true;
  }

  // The same for a caller that writes every element before reading it.
  [[nodiscard]] bool AllocateUninitialized(size_t count, uint32_t flags = 0) {
    HeapArray fresh;
    if (!fresh.ResizeUninitialized(count, flags)) return false;
    swap(fresh);
    return true;
  }

  // Replaces the contents with a copy of `source`.
  [[nodiscard]] bool Assign(std::span<const T> source) {
    HeapArray fresh;
    if (!fresh.AllocateUninitialized(source.size())) return false;
    std::copy(source.begin(), source.end(), fresh.data_);
    swap(fresh);
    return true;
  }

  // Keeps the leading elements and value-initialises new ones. Shrinking never fails.
  [[nodiscard]] bool Resize(size_t count, uint32_t flags = 0) {
    const size_t old_size = size_;
    if (!SetSize(count, flags)) return false;
    if (count > old_size) std::uninitialized_value_construct_n(data_ + old_size, count - old_size);
    return true;
  }

  [[nodiscard]] bool ResizeUninitialized(size_t count, uint32_t flags = 0) {
    static_assert(std::is_trivially_copyable_v<T>);
    return SetSize(count, flags);
  }

  // Drops the elements from `count` on. The block stays as it is, unless none is left.
  void Truncate(size_t count) {
    if (count == 0) return Reset();
    if (count >= size_) return;
    std::destroy_n(data_ + count, size_ - count);
    size_ = count;
  }

  void Reset() { HeapArray().swap(*this); }

  // Hands the block to the caller, who frees it with KV_Free.
  [[nodiscard]] T* Release() {
    static_assert(std::is_trivially_destructible_v<T>);
    size_ = 0;
    return std::exchange(data_, nullptr);
  }

  void swap(HeapArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  const T* begin() const { return data_; }
  T* end() { return data_ + size_; }
  const T* end() const { return data_ + size_; }
  std::span<T> span() { return {data_, size_}; }
  std::span<const T> span() const { return {data_, size_}; }

  T& operator[](size_t index) {
    assert(index < size_);
    return data_[index];
  }
  const T& operator[](size_t index) const {
    assert(index < size_);
    return data_[index];
  }

 private:
  // Leaves any new elements unconstructed.
  bool SetSize(size_t count, uint32_t flags) {
    if (count <= size_) {
      Truncate(count);
      return true;
    }
    T* grown = core::Relocate(data_, size_, count, flags);
    if (!grown) return false;
    data_ = grown;
    size_ = count;
    return true;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
};
