/*
 * Keeps an element's attributes as an array whose strings belong to the map's allocator and are
 * released by Free. Add doesn't look for duplicates, so MergeRepeats has to run after the last
 * Add, and it leaves the items in order of first appearance. Lookup is a linear scan.
 */
#include "core/xml/xml_attr_map.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

auto NameOf(const CXML_AttrItem& item) {
  return std::tuple(item.name.view().AsStd(), item.prefix.view().AsStd());
}

}  // namespace

const CXML_AttrItem* CXML_AttrMap::Lookup(CXML_Name name) const {
  const CXML_AttrItem* with_any_prefix = nullptr;
  for (const CXML_AttrItem& item : items_) {
    if (item.name.view() != name.local) continue;
    if (item.prefix.view() == name.prefix) return &item;
    if (!with_any_prefix) with_any_prefix = &item;
  }
  return name.prefix.IsEmpty() ? with_any_prefix : nullptr;
}

void CXML_AttrMap::Add(CXML_Name name, CKV_WideStringView value) {
  CXML_AttrItem item;
  item.order = items_.GetSize();
  const bool added = item.prefix.Set(name.prefix, allocator_) &&
                     item.name.Set(name.local, allocator_) && item.value.Set(value, allocator_) &&
                     !items_.IsFull() && items_.Add(item);
  // Releases whichever strings were set before the failure.
  if (!added) Free(item);
}

// Sorting needs no memory, and no choice of names can make it quadratic.
void CXML_AttrMap::MergeRepeats() {
  std::ranges::sort(items_, {},
                    [](const CXML_AttrItem& item) { return std::pair(NameOf(item), item.order); });
  int32_t kept = 0;
  for (CXML_AttrItem& item : items_) {
    if (kept > 0 && NameOf(items_[kept - 1]) == NameOf(item)) {
      // The swap gives the kept item the later value and leaves the old one for Free. From a=1,
      // b=2, a=3 comes a=3, b=2.
      std::swap(items_[kept - 1].value, item.value);
      Free(item);
    } else {
      items_[kept++] = item;
    }
  }
  items_.Truncate(kept);
  // A kept item still has the order of its first appearance, so this undoes the sort by name.
  std::ranges::sort(items_, {}, &CXML_AttrItem::order);
}

void CXML_AttrMap::RemoveAll() {
  for (CXML_AttrItem& item : items_) Free(item);
  items_.RemoveAll();
}

void CXML_AttrMap::Free(CXML_AttrItem& item) {
  item.prefix.Empty(allocator_);
  item.name.Empty(allocator_);
  item.value.Empty(allocator_);
}
