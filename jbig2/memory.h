// Where the JBIG2 decoder gets its memory and sends its messages, and the owners built on that.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

// Allocations answer null on failure and when their size does not fit 32 bits. None is cleared.
class CJBig2_Module {
 public:
  virtual ~CJBig2_Module() = default;

  virtual void* Alloc(uint32_t size) = 0;
  virtual void* AllocArray(uint32_t unit_size, uint32_t count) = 0;
  virtual void* AllocArray2(uint32_t unit_size, uint32_t count, uint32_t count2) = 0;
  // A failure leaves the block as it was.
  virtual void* Realloc(void* block, uint32_t size) = 0;
  virtual void Free(void* block) = 0;

  virtual void ReportError(const char* /*format*/, ...) {}
  virtual void ReportWarning(const char* /*format*/, ...) {}
};

// Constructs a T, which keeps the module in its field `module`, in that module's memory.
template <typename T, typename... Arguments>
T* JBig2_NewObject(CJBig2_Module* module, Arguments&&... arguments) {
  void* block = module->Alloc(sizeof(T));
  return block ? ::new (block) T(module, std::forward<Arguments>(arguments)...) : nullptr;
}

template <typename T>
void JBig2_DeleteObject(T* object) {
  CJBig2_Module* module = object->module;
  std::destroy_at(object);
  module->Free(object);
}

namespace jbig2 {

// A move-only array in a module's memory. An operation that answers false has changed nothing.
template <typename T>
class Array {
 public:
  explicit Array(CJBig2_Module* module) : module_(module) {}
  Array(Array&& other) noexcept
      : module_(other.module_),
        data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  Array& operator=(Array&& other) noexcept {
    std::destroy_at(this);
    return *std::construct_at(this, std::move(other));
  }
  ~Array() {
    Truncate(0);
    if (data_) module_->Free(data_);
  }

  // New elements are value-initialised.
  [[nodiscard]] bool Resize(size_t count) {
    if (!Reserve(count)) return false;
    Truncate(count);
    std::uninitialized_value_construct_n(end(), count - size_);
    size_ = count;
    return true;
  }

  // Gives a new array `columns` x `rows` value-initialised elements; neither may be 0.
  [[nodiscard]] bool AllocateGrid(uint32_t columns, uint32_t rows) {
    assert(!data_);
    data_ = static_cast<T*>(module_->AllocArray2(sizeof(T), columns, rows));
    if (!data_) return false;
    size_ = capacity_ = size_t{columns} * rows;
    std::uninitialized_value_construct_n(data_, size_);
    return true;
  }

  [[nodiscard]] bool Assign(std::span<const T> values) {
    if (!Resize(values.size())) return false;
    std::copy(values.begin(), values.end(), data_);
    return true;
  }

  [[nodiscard]] bool Append(T value) {
    if (size_ == capacity_ && !Reserve(std::max<size_t>(capacity_ * 2, 8))) return false;
    std::construct_at(data_ + size_++, std::move(value));
    return true;
  }

  void Truncate(size_t count) {
    if (count >= size_) return;
    std::destroy_n(data_ + count, size_ - count);
    size_ = count;
  }

  // Hands the block to the caller, who frees it through the module.
  [[nodiscard]] T* Release() {
    static_assert(std::is_trivially_destructible_v<T>);
    size_ = capacity_ = 0;
    return std::exchange(data_, nullptr);
  }

  CJBig2_Module* module() const { return module_; }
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
  bool Reserve(size_t capacity) {
    if (capacity <= capacity_) return true;
    if (capacity > UINT32_MAX / sizeof(T)) return false;
    T* grown = Relocate(static_cast<uint32_t>(capacity));
    if (!grown) return false;
    data_ = grown;
    capacity_ = capacity;
    return true;
  }

  T* Relocate(uint32_t capacity) {
    if (std::is_trivially_copyable_v<T> && data_)
      return static_cast<T*>(module_->Realloc(data_, capacity * sizeof(T)));
    T* moved = static_cast<T*>(module_->AllocArray(sizeof(T), capacity));
    if (moved && data_) {
      std::uninitialized_move_n(data_, size_, moved);
      std::destroy_n(data_, size_);
      module_->Free(data_);
    }
    return moved;
  }

  CJBig2_Module* module_;
  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace jbig2
