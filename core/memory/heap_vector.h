// A growing sequence in the core's memory, for lists whose length is not known in advance.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <span>
#include <utility>

#include "core/memory/heap_array.h"
#include "core/memory/memory.h"

// Move-only, and converts to std::span. Every operation that takes memory answers false when it
// cannot, and then leaves the vector as it was. Appends cost amortised constant time.
template <typename T>
class HeapVector {
 public:
  HeapVector() = default;
  HeapVector(HeapVector&& other) noexcept { swap(other); }
  HeapVector& operator=(HeapVector&& other) noexcept {
    HeapVector(std::move(other)).swap(*this);
    return *this;
  }
  ~HeapVector() {
    Clear();
    KV_Free(data_);
  }

  [[nodiscard]] bool Reserve(size_t capacity) {
    if (capacity <= capacity_) return true;
    T* grown = core::Relocate(data_, size_, capacity, 0);
    if (!grown) return false;
    data_ = grown;
    capacity_ = capacity;
    return true;
  }

  [[nodiscard]] bool Append(T value) {
    if (!MakeRoom(size_ + 1)) return false;
    std::construct_at(data_ + size_++, std::move(value));
    return true;
  }

  // `values` must not lie in this vector.
  [[nodiscard]] bool AppendAll(std::span<const T> values) {
    if (!MakeRoom(size_ + values.size())) return false;
    std::uninitialized_copy(values.begin(), values.end(), end());
    size_ += values.size();
    return true;
  }

  // Keeps the leading elements and value-initialises new ones.
  [[nodiscard]] bool Resize(size_t count) {
    Truncate(count);
    if (!MakeRoom(count)) return false;
    std::uninitialized_value_construct_n(end(), count - size_);
    size_ = count;
    return true;
  }

  // Drops the elements from `count` on, and keeps their room.
  void Truncate(size_t count) {
    if (count >= size_) return;
    std::destroy_n(data_ + count, size_ - count);
    size_ = count;
  }
  void Clear() { Truncate(0); }

  void RemoveAt(size_t index) {
    assert(index < size_);
    std::move(begin() + index + 1, end(), begin() + index);
    Truncate(size_ - 1);
  }
  void RemoveLast() { RemoveAt(size_ - 1); }

  void swap(HeapVector& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  const T* begin() const { return data_; }
  T* end() { return data_ + size_; }
  const T* end() const { return data_ + size_; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }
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
  static constexpr size_t kMinCapacity = 4;

  bool MakeRoom(size_t count) {
    return count <= capacity_ || Reserve(std::max({count, capacity_ * 2, kMinCapacity}));
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
