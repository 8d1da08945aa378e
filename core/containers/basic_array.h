// A growable run of fixed-size elements of no particular type. CKV_TypedArray is its typed face.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory/allocator.h"

// Elements are zero when the array grows over them, and move when it grows. A failed allocation
// answers false (or null) and changes nothing.
class CKV_BasicArray {
 public:
  static constexpr int32_t kMaxBytes = 0x10000000;
  static constexpr int32_t kKeepGrowBy = -1;

  // A unit size outside 1 to kMaxBytes becomes 4.
  explicit CKV_BasicArray(int32_t unit_size, IKV_Allocator* allocator = nullptr)
      : allocator_(allocator),
        unit_size_(unit_size > 0 && unit_size <= kMaxBytes ? unit_size : 4) {}
  CKV_BasicArray(CKV_BasicArray&& other) noexcept;
  CKV_BasicArray& operator=(CKV_BasicArray&& other) noexcept;
  ~CKV_BasicArray() { RemoveAll(); }

  int32_t GetSize() const { return size_; }
  int32_t GetCapacity() const { return capacity_; }
  bool IsEmpty() const { return size_ == 0; }

  // Whether one more element would make the size invalid, and so empty the array.
  bool IsFull() const { return size_ == SizeLimit(); }

  // Size 0 frees the block. So does a size that is negative or beyond kMaxBytes, which answers
  // false. `grow_by` is the least that later growth adds; 0 lets the array choose.
  bool SetSize(int32_t size, int32_t grow_by = kKeepGrowBy);

  // Makes room for `capacity` elements in all, without changing the size.
  bool Reserve(int32_t capacity);

  // Null for an index outside the array.
  void* GetDataPtr(int32_t index) const {
    return index >= 0 && index < size_ ? Address(index) : nullptr;
  }

  // Opens `count` zeroed elements at `index`, which may lie beyond the end, and answers the first.
  void* InsertSpaceAt(int32_t index, int32_t count);

  // False, with nothing changed, unless the range is inside the array and not empty.
  bool RemoveAt(int32_t index, int32_t count = 1);

  // Empties the array and frees its block.
  void RemoveAll();

  // Drops the elements from `size` on and keeps the block, for an array that is filled again.
  void Truncate(int32_t size) {
    if (size >= 0 && size < size_) size_ = size;
  }

 protected:
  void* block() const { return data_; }

  // Adds one element, which the caller must write.
  bool GrowByOne() {
    if (size_ == capacity_) [[unlikely]]
      return SetSize(size_ + 1);
    ++size_;
    return true;
  }

 private:
  size_t Bytes(int64_t count) const { return static_cast<size_t>(count * unit_size_); }
  uint8_t* Address(int32_t index) const { return data_ + Bytes(index); }
  int32_t SizeLimit() const { return kMaxBytes / unit_size_; }
  int64_t GrownCapacity(int32_t size) const;
  bool Reallocate(int64_t capacity);

  IKV_Allocator* allocator_;
  uint8_t* data_ = nullptr;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
  int32_t grow_by_ = 0;
  int32_t unit_size_;
};
