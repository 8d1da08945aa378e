// A small map from uint32 to uint32, kept as one sorted array.
#pragma once

#include <cstdint>

#include "core/buffers/binary_buffer.h"
#include "core/containers/position.h"

class CKV_MapDWordToDWord {
 public:
  struct Entry {
    uint32_t key;
    uint32_t value;
  };

  CKV_MapDWordToDWord() = default;
  explicit CKV_MapDWordToDWord(IKV_Allocator* allocator) : entries_(allocator) {}

  int32_t GetCount() const { return entries_.GetSize() / kEntrySize; }

  // Makes room for `count` entries, which from now on grows in multiples of `grow_by`, where 0
  // means a quarter of the room.
  bool EstimateSize(int32_t count, int32_t grow_by);

  // False, with the map unchanged, when memory is short. Keys that come in ascending order are
  // simply appended.
  bool SetAt(uint32_t key, uint32_t value);

  // Leaves `value` alone when the key is absent.
  bool Lookup(uint32_t key, uint32_t& value) const;

  // Both kinds of iteration go in ascending key order.
  KV_Position GetStartPosition() const { return GetCount() > 0 ? 1 : 0; }
  void GetNextAssoc(KV_Position& position, uint32_t& key, uint32_t& value) const;
  const Entry* begin() const { return reinterpret_cast<const Entry*>(entries_.GetBuffer()); }
  const Entry* end() const { return begin() + GetCount(); }

 private:
  static constexpr int32_t kEntrySize = sizeof(Entry);

  // The index of the first entry whose key is not below `key`.
  int32_t LowerBound(uint32_t key) const;

  CKV_BinaryBuffer entries_;
};
