// Huffman tables and the reading of numbers through them (T.88 Annex B).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/checked_int.h"
#include "jbig2/data_reader.h"
#include "jbig2/memory.h"
#include "jbig2/prefix_code.h"

struct JBig2_StandardTableLine {
  uint8_t PREFLEN = 0;  // 0 for a line that has no code
  uint8_t RANGELEN = 0;
  int32_t RANGELOW = 0;
};

// The value lines come first, then the lower range line, the upper range line and, with HTOOB, the
// out-of-band line.
struct CJBig2_HuffmanCodeTable {
  bool HTOOB;
  jbig2::Array<JBig2_StandardTableLine> lines;
  jbig2::PrefixCode code;
};

std::optional<CJBig2_HuffmanCodeTable> JBig2_HuffmanCodeTable_FromLines(
    CJBig2_Module* module, std::span<const JBig2_StandardTableLine> lines, bool HTOOB);

// Reads the lines of a table segment (B.2).
[[nodiscard]] bool JBig2_ParseTableSegment(CJBig2_DataReader& reader,
                                           jbig2::Array<JBig2_StandardTableLine>& lines,
                                           bool& HTOOB);

std::optional<CJBig2_HuffmanCodeTable> JBig2_HuffmanCodeTable_FromSegment(
    CJBig2_Module* module, CJBig2_DataReader& reader);

struct CJBig2_HuffmanReader {
  CJBig2_DataReader& data;
};

inline CJBig2_HuffmanReader JBig2_HuffmanReader_Init(CJBig2_DataReader& reader) { return {reader}; }

// B.4. Bits that match no code count as no data. Values wrap at 32 bits.
JBig2_ValueResult JBig2_DecodeHuffmanValue(CJBig2_HuffmanReader& reader,
                                           const CJBig2_HuffmanCodeTable& table, int32_t& value);

// A checked size over a signed divisor, such as the bytes that a row of pixels takes. A negative
// divisor counts as below the range, and 0 as outside it both ways.
constexpr CKV_CheckedUint32 JBig2_CheckedDivide(CKV_CheckedUint32 dividend, int32_t divisor) {
  if (divisor == 0) return {0, kCheckedBelowRange | kCheckedAboveRange};
  const uint32_t divisor_state = divisor < 0 ? kCheckedBelowRange : 0;
  return {dividend.value() / static_cast<uint32_t>(divisor), dividend.state() | divisor_state};
}

namespace jbig2 {

// For the numbers that have no out-of-band value; there it counts as no data.
inline std::optional<int32_t> DecodeNumber(CJBig2_HuffmanReader& reader,
                                           const CJBig2_HuffmanCodeTable& table) {
  int32_t value = 0;
  if (JBig2_DecodeHuffmanValue(reader, table, value) != JBig2_ValueResult::kValue)
    return std::nullopt;
  return value;
}

}  // namespace jbig2
