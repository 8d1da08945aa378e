// A growing owner array over a memory source, for the owners of each layer that keeps its own
// allocator.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace core {

// A memory source is a small copyable type with
//   void* Allocate(size_t count, size_t unit_size);  // null on failure
//   void Free(void* block);                          // block is never null
//   using Size = ...;                                // the type that holds size and capacity
//   static constexpr size_t kAlignment, kMinCapacity;
// and, optionally, `void* Reallocate(void* block, size_t count, size_t unit_size)`, which may
// receive a null block and leaves the block as it was when it fails. It is used for trivially
// copyable elements only. A source may hold state, such as the allocator it draws on; a moved-from
// array keeps a copy of it.
template <typename Source>
concept ReallocatingSource = requires(Source& source, void* block, size_t count) {
  { source.Reallocate(block, count, count) } -> std::same_as<void*>;
};

// Move-only. Every operation that takes memory answers false when it cannot, and then leaves the
// array as it was. Appends cost amortised constant time; growth at least doubles the capacity and
// gives it at least Source::kMinCapacity elements, while Reserve takes exactly what it is asked
// for.
template <typename T, typename Source>
class GrowingArray {
  static_assert(alignof(T) <= Source::kAlignment);
  using Size = typename Source::Size;

 public:
  GrowingArray() = default;
  explicit GrowingArray(Source source) : source_(std::move(source)) {}
  GrowingArray(GrowingArray&& other) noexcept
      : source_(other.source_),
        data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  GrowingArray& operator=(GrowingArray&& other) noexcept {
    GrowingArray(std::move(other)).swap(*this);
    return *this;
  }
  ~GrowingArray() {
    Clear();
    if (data_) source_.Free(data_);
  }

  [[nodiscard]] bool Reserve(size_t capacity) {
    if (capacity <= capacity_) return true;
    T* grown = Relocate(capacity);
    if (!grown) return false;
    data_ = grown;
    capacity_ = static_cast<Size>(capacity);
    return true;
  }

  [[nodiscard]] bool Append(T value) {
    if (!MakeRoom(size_t{size_} + 1)) return false;
    std::construct_at(data_ + size_++, std::move(value));
    return true;
  }

  // `values` must not lie in this array.
  [[nodiscard]] bool AppendAll(std::span<const T> values) {
    if (!MakeRoom(size_ + values.size())) return false;
    std::uninitialized_copy(values.begin(), values.end(), end());
    size_ = static_cast<Size>(size_ + values.size());
    return true;
  }

  // Keeps the leading elements and value-initialises new ones.
  [[nodiscard]] bool Resize(size_t count) {
    Truncate(count);
    if (!MakeRoom(count)) return false;
    std::uninitialized_value_construct_n(end(), count - size_);
    size_ = static_cast<Size>(count);
    return true;
  }

  // Drops the elements from `count` on, and keeps their room.
  void Truncate(size_t count) {
    if (count >= size_) return;
    std::destroy_n(data_ + count, size_ - count);
    size_ = static_cast<Size>(count);
  }
  void Clear() { Truncate(0); }

  void RemoveAt(size_t index) {
    assert(index < size_);
    std::move(begin() + index + 1, end(), begin() + index);
    Truncate(size_ - 1);
  }
  void RemoveLast() { RemoveAt(size_ - 1); }

  // Takes `block`, which came from the source and has room for `count` elements, into an array that
  // holds no block, and value-initialises them. A null block answers false.
  [[nodiscard]] bool Adopt(T* block, size_t count) {
    assert(!data_);
    if (!block) return false;
    data_ = block;
    size_ = capacity_ = static_cast<Size>(count);
    std::uninitialized_value_construct_n(data_, count);
    return true;
  }

  // Hands the block to the caller, who gives it back to the source.
  [[nodiscard]] T* Release() {
    static_assert(std::is_trivially_destructible_v<T>);
    size_ = capacity_ = 0;
    return std::exchange(data_, nullptr);
  }

  void swap(GrowingArray& other) noexcept {
    std::swap(source_, other.source_);
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  Source& source() { return source_; }
  const Source& source() const { return source_; }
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
  bool MakeRoom(size_t count) {
    return count <= capacity_ ||
           Reserve(std::max({count, size_t{capacity_} * 2, size_t{Source::kMinCapacity}}));
  }

  // A block with room for `capacity` elements that holds the live ones, or null, leaving them.
  T* Relocate(size_t capacity) {
    if constexpr (std::is_trivially_copyable_v<T> && ReallocatingSource<Source>) {
      return static_cast<T*>(source_.Reallocate(data_, capacity, sizeof(T)));
    } else {
      T* moved = static_cast<T*>(source_.Allocate(capacity, sizeof(T)));
      if (!moved || !data_) return moved;
      std::uninitialized_move_n(data_, size_, moved);
      std::destroy_n(data_, size_);
      source_.Free(data_);
      return moved;
    }
  }

  [[no_unique_address]] Source source_;
  T* data_ = nullptr;
  Size size_ = 0;
  Size capacity_ = 0;
};

}  // namespace core
