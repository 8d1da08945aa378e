// Fills a CMap from the words of its text (ISO 32000-1, 9.7.5.4). What it does not know, "usecmap"
// included, it passes over; so it does with what it has no memory for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/memory/heap_vector.h"
#include "core/strings/string_view.h"
#include "pdf/cmap/cmap_table.h"

class CPDF_CMapTextParser {
 public:
  // The table has its direct CIDs allocated.
  explicit CPDF_CMapTextParser(CPDF_CMapTable& table) : table_(table) {}

  // The words must stay valid until Finish.
  void ParseWord(CKV_ByteStringView word);
  void Finish();

 private:
  enum class State { kIdle, kCIDChars, kCIDRanges, kCodeSpace, kOrdering, kWritingMode };

  // Far beyond any real CMap. Without them, a short text could cost minutes to load or to use.
  static constexpr size_t kMaxMappedCodes = 1 << 24;
  static constexpr size_t kMaxCodeSpaceRanges = 1024;

  bool ParseKeyword(CKV_ByteStringView word);
  void ParseMappingValue(CKV_ByteStringView word);
  void ParseCodeSpaceWord(CKV_ByteStringView word);
  void MapRange(uint32_t first_code, uint32_t last_code, uint32_t first_cid);

  CPDF_CMapTable& table_;
  State state_ = State::kIdle;
  std::array<CKV_ByteStringView, 2> operands_;  // of the entry being read
  size_t operand_count_ = 0;
  size_t mapped_codes_ = 0;
  HeapVector<PDF_CodeSpaceRange> code_space_;
  size_t closed_ranges_ = 0;  // how many of those an "endcodespacerange" has followed
  HeapVector<PDF_ExtendedCIDRange> extended_cids_;
};
