// A font's ToUnicode map (ISO 32000-1, 9.10.3).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"
#include "core/strings/wide_string.h"

class CPDF_CIDUnicodeTable;

class CPDF_FontUnicodeMap : public CKV_Object {
 public:
  // Four times what a font can have of two-byte codes. A few bytes of a range can ask for far more.
  static constexpr size_t kMaxEntries = 1 << 18;
  static constexpr size_t kMaxUnits = 1 << 21;

  // Makes every code its own text.
  void SetIdentity() { identity_ = true; }

  // For the codes without an entry, which are then taken as CIDs.
  void SetCollectionTable(const CPDF_CIDUnicodeTable* table) { collection_table_ = table; }

  // Codes may come in any order, and a later text replaces an earlier one. False when the map is
  // full. Call Finish before any lookup.
  bool Add(uint32_t code, CKV_WideStringView text);
  void Finish();

  // Empty when nothing is known.
  CKV_WideString Lookup(uint32_t code) const;

  // The lowest code with an entry of one unit, or of two with the first in the high half of
  // `value`; or kNoCharCode.
  uint32_t ReverseLookup(uint32_t value) const;

 private:
  struct Entry {
    uint32_t code;
    uint32_t start;  // in `units_`
    int32_t length;
  };

  CKV_WideStringView TextOf(const Entry& entry) const {
    return {units_.data() + entry.start, entry.length};
  }

  bool identity_ = false;
  HeapVector<Entry> entries_;
  HeapVector<char16_t> units_;
  const CPDF_CIDUnicodeTable* collection_table_ = nullptr;
};
