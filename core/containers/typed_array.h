// The array of plain values: numbers, borrowed pointers and records of them. Elements that own
// something belong in HeapVector.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "core/containers/array_error.h"
#include "core/containers/basic_array.h"

// Sizes behave as in CKV_BasicArray; in particular new elements are zero bytes, whatever T's own
// initialisers say. An index outside the array ends the process. Converts to std::span.
template <typename T>
class CKV_TypedArray : public CKV_BasicArray {
 public:
  CKV_TypedArray() : CKV_TypedArray(nullptr) {}
  explicit CKV_TypedArray(IKV_Allocator* allocator) : CKV_BasicArray(sizeof(T), allocator) {
    static_assert(std::is_trivially_copyable_v<T>, "use HeapVector");
    static_assert(alignof(T) <= alignof(std::max_align_t));
  }

  T* GetData() { return static_cast<T*>(block()); }
  const T* GetData() const { return static_cast<const T*>(block()); }

  T& operator[](int32_t index) {
    KV_CheckArrayIndex(this, index, GetSize());
    return GetData()[index];
  }
  const T& operator[](int32_t index) const {
    KV_CheckArrayIndex(this, index, GetSize());
    return GetData()[index];
  }
  const T& GetAt(int32_t index) const { return (*this)[index]; }
  T& Last() { return (*this)[GetSize() - 1]; }
  const T& Last() const { return (*this)[GetSize() - 1]; }

  T* begin() { return GetData(); }
  T* end() { return GetData() + GetSize(); }
  const T* begin() const { return GetData(); }
  const T* end() const { return GetData() + GetSize(); }
  std::span<T> span() { return {begin(), end()}; }
  std::span<const T> span() const { return {begin(), end()}; }

  // The index of the first equal element, or -1.
  int32_t Find(const T& value) const {
    const T* found = std::find(begin(), end(), value);
    return found == end() ? -1 : static_cast<int32_t>(found - begin());
  }

  bool Add(T value) {
    if (!GrowByOne()) return false;
    end()[-1] = value;
    return true;
  }

  bool InsertAt(int32_t index, T value) {
    T* slot = InsertSpaceAt(index, 1);
    if (slot) *slot = value;
    return slot != nullptr;
  }

  T* InsertSpaceAt(int32_t index, int32_t count) {
    return static_cast<T*>(CKV_BasicArray::InsertSpaceAt(index, count));
  }

  // `values` must lie outside this array.
  bool Append(std::span<const T> values) {
    if (values.empty()) return true;
    if (values.size() > kMaxBytes / sizeof(T) - static_cast<size_t>(GetSize())) return false;
    T* slots = InsertSpaceAt(GetSize(), static_cast<int32_t>(values.size()));
    if (slots) std::ranges::copy(values, slots);
    return slots != nullptr;
  }

  // Stands in for copy assignment, which could not report a failure. `values` must lie outside
  // this array.
  bool Assign(std::span<const T> values) {
    if (values.size() > kMaxBytes || !Reserve(static_cast<int32_t>(values.size()))) return false;
    Truncate(0);
    return Append(values);
  }
};
