#include "core/containers/dword_map.h"

#include <algorithm>

#include "core/numeric.h"

bool CKV_MapDWordToDWord::EstimateSize(int32_t count, int32_t grow_by) {
  return entries_.EstimateSize(int64_t{count} * kEntrySize,
                               SaturatingMultiply(grow_by, kEntrySize));
}

bool CKV_MapDWordToDWord::SetAt(uint32_t key, uint32_t value) {
  const Entry entry = {key, value};
  if (GetCount() == 0 || key > end()[-1].key) return entries_.AppendBlock(&entry, kEntrySize);
  const int32_t index = LowerBound(key), offset = index * kEntrySize;
  if (begin()[index].key != key) return entries_.InsertBlock(offset, &entry, kEntrySize);
  KV_MemCopy(entries_.GetBuffer() + offset, &entry, kEntrySize);
  return true;
}

bool CKV_MapDWordToDWord::Lookup(uint32_t key, uint32_t& value) const {
  const Entry* entry = begin() + LowerBound(key);
  if (entry == end() || entry->key != key) return false;
  value = entry->value;
  return true;
}

void CKV_MapDWordToDWord::GetNextAssoc(KV_Position& position, uint32_t& key,
                                       uint32_t& value) const {
  const auto count = static_cast<KV_Position>(GetCount());
  if (position > 0 && position <= count) {
    key = begin()[position - 1].key;
    value = begin()[position - 1].value;
  }
  position = position > 0 && position < count ? position + 1 : 0;
}

int32_t CKV_MapDWordToDWord::LowerBound(uint32_t key) const {
  const Entry* entry = std::ranges::lower_bound(begin(), end(), key, {}, &Entry::key);
  return static_cast<int32_t>(entry - begin());
}
