// A list of byte strings, with the accessors of the typed arrays.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "core/containers/array_error.h"
#include "core/memory/heap_vector.h"
#include "core/strings/byte_string.h"

// An index outside the array ends the process.
class CKV_ByteStringArray {
 public:
  int32_t GetSize() const { return static_cast<int32_t>(strings_.size()); }
  bool IsEmpty() const { return strings_.empty(); }

  const CKV_ByteString& operator[](int32_t index) const {
    KV_CheckArrayIndex(this, index, GetSize());
    return begin()[index];
  }
  const CKV_ByteString& GetAt(int32_t index) const { return (*this)[index]; }

  const CKV_ByteString* begin() const { return strings_.begin(); }
  const CKV_ByteString* end() const { return strings_.end(); }
  std::span<const CKV_ByteString> span() const { return strings_.span(); }

  // False, with the array unchanged, when memory is short.
  bool Add(CKV_ByteString text) { return strings_.Append(std::move(text)); }
  void RemoveAll() { strings_ = {}; }

 private:
  HeapVector<CKV_ByteString> strings_;
};
