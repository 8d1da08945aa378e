#include "core/xml/xml_attr_map.h"

#include <utility>

const CXML_AttrItem* CXML_AttrMap::Lookup(CXML_Name name) const {
  if (const int32_t index = IndexOf(name); index >= 0) return &items_[index];
  if (!name.prefix.IsEmpty()) return nullptr;
  for (const CXML_AttrItem& item : items_) {
    if (item.name.view() == name.local) return &item;
  }
  return nullptr;
}

void CXML_AttrMap::SetAt(CXML_Name name, CKV_WideStringView value) {
  CXML_AttrItem item;
  if (!item.value.Set(value, allocator_)) return;
  if (const int32_t index = IndexOf(name); index >= 0) {
    std::swap(items_[index].value, item.value);
  } else if (item.prefix.Set(name.prefix, allocator_) && item.name.Set(name.local, allocator_) &&
             !items_.IsFull() && items_.Add(item)) {
    return;
  }
  Free(item);
}

void CXML_AttrMap::RemoveAll() {
  for (CXML_AttrItem& item : items_) Free(item);
  items_.RemoveAll();
}

int32_t CXML_AttrMap::IndexOf(CXML_Name name) const {
  int32_t index = 0;
  for (const CXML_AttrItem& item : items_) {
    if (item.name.view() == name.local && item.prefix.view() == name.prefix) return index;
    ++index;
  }
  return -1;
}

void CXML_AttrMap::Free(CXML_AttrItem& item) {
  item.prefix.Empty(allocator_);
  item.name.Empty(allocator_);
  item.value.Empty(allocator_);
}
