// A small map from uint32 to uint32, kept as one sorted array.
#pragma once

#include <cstdint>

#include "core/containers/position.h"
#include "core/containers/typed_array.h"

class CKV_MapDWordToDWord {
 public:
  struct Entry {
    uint32_t key;
    uint32_t value;
  };

  CKV_MapDWordToDWord() = default;
  explicit CKV_MapDWordToDWord(IKV_Allocator* allocator) : entries_(allocator) {}

  int32_t GetCount() const { return entries_.GetSize(); }

  // Makes room for `count` entries, and for `grow_by` more whenever the room runs out.
  bool EstimateSize(int32_t count, int32_t grow_by);

  // False when memory is short. Keys that come in ascending order are simply appended.
  bool SetAt(uint32_t key, uint32_t value);

  // Leaves `value` alone when the key is absent.
  bool Lookup(uint32_t key, uint32_t& value) const;

  // Both kinds of iteration go in ascending key order.
  KV_Position GetStartPosition() const { return entries_.IsEmpty() ? 0 : 1; }
  void GetNextAssoc(KV_Position& position, uint32_t& key, uint32_t& value) const;
  const Entry* begin() const { return entries_.begin(); }
  const Entry* end() const { return entries_.end(); }

 private:
  // The index of the first entry whose key is not below `key`.
  int32_t LowerBound(uint32_t key) const;

  CKV_TypedArray<Entry> entries_;
};
