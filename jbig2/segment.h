// Segments: their headers (T.88 7.2), their results, and finding those that a segment refers to.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "jbig2/bitmap.h"
#include "jbig2/data_reader.h"
#include "jbig2/dictionaries.h"
#include "jbig2/huffman_table.h"

namespace jbig2 {

enum class Result {
  kOk = 0,
  kEndOfPage = 2,
  kEndOfData = 3,
  kNegativeSize = -1,
  kTooShort = -2,
  kInvalid = -3,  // bad syntax, a failed procedure, or no memory
  kNotJbig2 = -4,
  kOverLimit = -6,
};

// Reports `message` and answers `result`.
inline Result Fail(CJBig2_Module* module, Result result, const char* message) {
  module->ReportError("%s", message);
  return result;
}

// 7.3.
enum class SegmentType : uint8_t {
  kSymbolDictionary = 0,
  kIntermediateText = 4,
  kImmediateText = 6,
  kImmediateLosslessText = 7,
  kPatternDictionary = 16,
  kIntermediateHalftone = 20,
  kImmediateHalftone = 22,
  kImmediateLosslessHalftone = 23,
  kIntermediateGeneric = 36,
  kImmediateGeneric = 38,
  kImmediateLosslessGeneric = 39,
  kIntermediateRefinement = 40,
  kImmediateRefinement = 42,
  kImmediateLosslessRefinement = 43,
  kPageInformation = 48,
  kEndOfPage = 49,
  kEndOfStripe = 50,
  kEndOfFile = 51,
  kProfiles = 52,
  kTable = 53,
  kExtension = 62,
};

inline constexpr uint32_t kUnknownLength = 0xFFFFFFFF;

}  // namespace jbig2

struct CJBig2_SegmentRecord {
  explicit CJBig2_SegmentRecord(CJBig2_Module* module) : referred_to(module) {}

  bool IsIntermediateRegion() const;

  uint32_t number = 0;
  jbig2::SegmentType type = {};
  jbig2::Array<uint32_t> referred_to;
  uint32_t page_association = 0;
  uint32_t data_length = 0;  // as the header declares it

  // Positions in the stream. The last two are set as the segment is decoded.
  size_t header_offset = 0;
  size_t data_offset = 0;
  size_t end_offset = 0;

  // What later segments can refer to. An immediate region leaves nothing.
  std::variant<std::monostate, CJBig2_Bitmap, CJBig2_SymbolDictionary, CJBig2_PatternDictionary,
               CJBig2_HuffmanCodeTable>
      result;
};

namespace jbig2 {

Result ReadSegmentHeader(CJBig2_Module* module, CJBig2_DataReader& reader,
                         CJBig2_SegmentRecord& segment);

// The segments of one stream in reading order. In a random-access file all are listed before the
// first is decoded.
struct SegmentList {
  explicit SegmentList(CJBig2_Module* module) : records(module) {}

  // The first decoded segment of that number, the global ones coming first.
  const CJBig2_SegmentRecord* Find(uint32_t number) const;

  // The result of the decoded segment of that number, if it is a T.
  template <typename T>
  const T* FindResult(uint32_t number) const {
    const CJBig2_SegmentRecord* segment = Find(number);
    return segment ? std::get_if<T>(&segment->result) : nullptr;
  }

  Array<CJBig2_SegmentRecord> records;
  size_t decoded_count = 0;
  const SegmentList* globals = nullptr;
};

}  // namespace jbig2
