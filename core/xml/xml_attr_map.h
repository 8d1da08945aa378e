// The attributes of one XML element, in the order in which they first appeared.
#pragma once

#include "core/containers/typed_array.h"
#include "core/memory/allocator.h"
#include "core/strings/alloc_string.h"

struct CXML_Name {
  CKV_ByteStringView prefix;  // Empty when there is none.
  CKV_ByteStringView local;
};

struct CXML_AttrItem {
  CKV_AllocByteString prefix;
  CKV_AllocByteString name;
  CKV_AllocWideString value;
  int32_t order = 0;  // Among the items as they were added.
};

class CXML_AttrMap {
 public:
  explicit CXML_AttrMap(IKV_Allocator* allocator) : allocator_(allocator), items_(allocator) {}
  CXML_AttrMap(const CXML_AttrMap&) = delete;
  CXML_AttrMap& operator=(const CXML_AttrMap&) = delete;
  ~CXML_AttrMap() { RemoveAll(); }

  // A name without a prefix finds the unprefixed item, or else the first with any prefix.
  const CXML_AttrItem* Lookup(CXML_Name name) const;

  // Appends an item, whatever its name. When memory is short, nothing changes.
  void Add(CXML_Name name, CKV_WideStringView value);

  // Once all are added: of the items with one prefix and local name, keeps the place of the first
  // and the value of the last.
  void MergeRepeats();

  void RemoveAll();

  const CXML_AttrItem* begin() const { return items_.begin(); }
  const CXML_AttrItem* end() const { return items_.end(); }

 private:
  void Free(CXML_AttrItem& item);

  IKV_Allocator* const allocator_;
  CKV_TypedArray<CXML_AttrItem> items_;
};
