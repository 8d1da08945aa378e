// A font's ToUnicode map (ISO 32000-1, 9.10.3). A map is built once from its stream and shared by
// every font that names the stream.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"
#include "core/strings/wide_string.h"
#include "pdf/shared_cache.h"

class CPDF_CIDUnicodeTable;

class CPDF_FontUnicodeMap : public CKV_Object {
 public:
  // Entries are pairs and ranges, each kept as one; four times what a font can have of two-byte
  // codes in pairs.
  static constexpr size_t kMaxEntries = 1 << 18;
  static constexpr size_t kMaxUnits = 1 << 21;
  // A range counts up from its first text for each code, as bfrange does, to at most this many.
  static constexpr uint32_t kMaxRangeSize = 0x10000;

  // Makes every code its own text.
  void SetIdentity() { identity_ = true; }

  // For the codes without an entry, which are then taken as CIDs.
  void SetCollectionTable(const CPDF_CIDUnicodeTable* table) { collection_table_ = table; }

  // Codes may come in any order, and a later text replaces an earlier one. False when the map is
  // full. Call Finish before any lookup.
  bool Add(uint32_t code, CKV_WideStringView text);
  // The codes from `first` on get `text`, and each following code one more than the one before:
  // in the last unit alone when `text` has one unit, else in the whole text read as a number.
  bool AddRange(uint32_t first, uint32_t size, CKV_WideStringView text);
  [[nodiscard]] bool Finish();

  // Empty when nothing is known.
  CKV_WideString Lookup(uint32_t code) const;

  // The lowest code with an entry of one unit, or of two with the first in the high half of
  // `value`; or kNoCharCode.
  uint32_t ReverseLookup(uint32_t value) const;

  size_t entry_count() const { return entries_.size(); }

 private:
  enum class Kind : uint8_t { kFixed, kCountingUnit, kCountingText };

  struct Entry {
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t start = 0;  // of the first text, in `units_`
    int32_t length = 0;
    Kind kind = Kind::kFixed;
  };

  // Codes that take their text from one entry, ascending and without overlaps.
  struct Segment {
    uint32_t first;
    uint32_t last;
    uint32_t entry;
  };

  bool AddEntry(uint32_t first, uint32_t last, Kind kind, CKV_WideStringView text);
  CKV_WideStringView FirstText(const Entry& entry) const {
    return {units_.data() + entry.start, entry.length};
  }
  CKV_WideString TextOf(const Entry& entry, uint32_t code) const;
  // The lowest code from `first` to `last` of the entry whose text is `value`, or kNoCharCode.
  uint32_t FindValue(const Entry& entry, uint32_t first, uint32_t last, uint32_t value) const;

  bool identity_ = false;
  HeapVector<Entry> entries_;  // as added
  HeapVector<Segment> segments_;
  HeapVector<char16_t> units_;
  const CPDF_CIDUnicodeTable* collection_table_ = nullptr;
};
