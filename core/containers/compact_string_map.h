// A small map from text to a pointer, which tells keys apart by their hash alone.
#pragma once

#include <cstdint>

#include "core/containers/position.h"
#include "core/containers/segmented_array.h"
#include "core/strings/string_view.h"

// Like its store, it has no operation that adds entries.
class CKV_CompactStringMap {
 public:
  explicit CKV_CompactStringMap(IKV_Allocator* allocator = nullptr);
  ~CKV_CompactStringMap();

  bool Lookup(CKV_ByteStringView key, void*& value) const;

  KV_Position GetStartPosition() const { return FirstUsedFrom(0); }
  void* GetNextValue(KV_Position& position) const;

 private:
  struct Entry;

  const Entry& EntryAt(int32_t index) const;
  KV_Position FirstUsedFrom(int32_t index) const;

  CKV_SegmentedArray entries_;
};
