#include "core/containers/dword_map.h"

#include <algorithm>

bool CKV_MapDWordToDWord::EstimateSize(int32_t count, int32_t grow_by) {
  return entries_.SetSize(GetCount(), grow_by) && entries_.Reserve(count);
}

bool CKV_MapDWordToDWord::SetAt(uint32_t key, uint32_t value) {
  if (entries_.IsEmpty() || key > entries_.Last().key) return entries_.Add({key, value});
  const int32_t index = LowerBound(key);
  if (entries_[index].key != key) return entries_.InsertAt(index, {key, value});
  entries_[index].value = value;
  return true;
}

bool CKV_MapDWordToDWord::Lookup(uint32_t key, uint32_t& value) const {
  const int32_t index = LowerBound(key);
  if (index == GetCount() || entries_[index].key != key) return false;
  value = entries_[index].value;
  return true;
}

void CKV_MapDWordToDWord::GetNextAssoc(KV_Position& position, uint32_t& key,
                                       uint32_t& value) const {
  if (position == 0) return;
  const auto number = static_cast<int32_t>(position);
  key = entries_[number - 1].key;
  value = entries_[number - 1].value;
  position = number < GetCount() ? position + 1 : 0;
}

int32_t CKV_MapDWordToDWord::LowerBound(uint32_t key) const {
  return static_cast<int32_t>(std::ranges::lower_bound(entries_, key, {}, &Entry::key) - begin());
}
