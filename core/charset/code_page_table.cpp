#include "core/charset/code_page_table.h"

#include <algorithm>
#include <iterator>

#include "core/numeric.h"

namespace {

using enum CodeRange::Kind;

#include "core/charset/tables/cp1250.inc"
#include "core/charset/tables/cp1251.inc"
#include "core/charset/tables/cp1252.inc"
#include "core/charset/tables/cp1253.inc"
#include "core/charset/tables/cp1254.inc"
#include "core/charset/tables/cp1255.inc"
#include "core/charset/tables/cp1256.inc"
#include "core/charset/tables/cp1257.inc"
#include "core/charset/tables/cp874.inc"
#include "core/charset/tables/cp932.inc"
#include "core/charset/tables/cp936.inc"
#include "core/charset/tables/cp949.inc"
#include "core/charset/tables/cp950.inc"

// In ascending order.
constexpr const KV_CodePageInfo* kCodePages[] = {
    &cp874::kInfo,  &cp932::kInfo,  &cp936::kInfo,  &cp949::kInfo,  &cp950::kInfo,
    &cp1250::kInfo, &cp1251::kInfo, &cp1252::kInfo, &cp1253::kInfo, &cp1254::kInfo,
    &cp1255::kInfo, &cp1256::kInfo, &cp1257::kInfo,
};

uint16_t LookUp(const CodeRangeTable& table, uint16_t input) {
  const CodeRange& range =
      *std::prev(std::ranges::upper_bound(table.ranges, input, {}, &CodeRange::first));
  const uint8_t* data = table.data.data() + range.data_offset;
  const size_t distance = input - range.first;
  switch (range.kind) {
    case kTable: return LoadLE<uint16_t>(data + 2 * distance);
    case kRun: return static_cast<uint16_t>(LoadLE<uint16_t>(data) + distance);
    case kOffsets: return static_cast<uint16_t>(LoadLE<uint16_t>(data) + data[2 + distance]);
    case kNone: break;
  }
  return kUnmappedCharacter;
}

}  // namespace

char16_t KV_CodePageInfo::DecodePair(uint8_t lead, uint8_t trail) const {
  const FirstByte& entry = first_bytes[lead];
  return LookUp({trails.ranges.subspan(entry.value, entry.range_count), trails.data}, trail);
}

uint16_t KV_CodePageInfo::Encode(char16_t unit) const {
  return unit <= highest_wide_char ? LookUp(units, unit) : kUnmappedCharacter;
}

const KV_CodePageInfo* KV_GetCodePageInfo(uint32_t code_page) {
  const auto number = static_cast<uint16_t>(code_page);
  const auto* found = std::ranges::lower_bound(kCodePages, number, {}, &KV_CodePageInfo::code_page);
  return found != std::end(kCodePages) && (*found)->code_page == number ? *found : nullptr;
}
