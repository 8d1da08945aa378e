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

struct SegmentOutline {
  SegmentType type;
  uint32_t data_length;
};

// Moves past the header at the reader's position, reporting nothing. Nothing for a header that
// cannot be read.
std::optional<SegmentOutline> SkipSegmentHeader(ByteReader& in);

// The segments of one stream in reading order. In a random-access file all are listed before the
// first is decoded.
struct SegmentList {
  explicit SegmentList(CJBig2_Module* module) : records(module), index_(module), scratch_(module) {}

  // The first decoded segment of that number, the global ones coming first.
  const CJBig2_SegmentRecord* Find(uint32_t number) const;

  // The result of the decoded segment of that number, if it is a T.
  template <typename T>
  const T* FindResult(uint32_t number) const {
    const CJBig2_SegmentRecord* segment = Find(number);
    return segment ? std::get_if<T>(&segment->result) : nullptr;
  }

  // Counts the record after the decoded ones as decoded, so that Find sees it. Answers false,
  // having changed nothing, for want of memory.
  [[nodiscard]] bool AddDecoded();

  Array<CJBig2_SegmentRecord> records;
  size_t decoded_count = 0;
  const SegmentList* globals = nullptr;
  // Index entries that Find has looked at, for tests to bound.
  mutable size_t entries_examined = 0;

 private:
  // A decoded record and its number, which does not change once the record is decoded.
  struct Entry {
    uint32_t number;
    uint32_t position;
    friend auto operator<=>(const Entry&, const Entry&) = default;
  };

  // The decoded records as sorted runs whose lengths are the binary digits of decoded_count,
  // longest first. Adding a record merges runs as a counter carries, so a crafted numbering
  // can make neither adding nor finding dearer than a few logarithms.
  Array<Entry> index_;
  Array<Entry> scratch_;

  void MergeLastRuns(size_t length);
};

}  // namespace jbig2
