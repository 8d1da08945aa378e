// Steps that several segment handlers share.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "jbig2/refinement_region.h"
#include "jbig2/segments/handlers.h"
#include "jbig2/standard_tables.h"

namespace jbig2 {

[[nodiscard]] bool ReadAtPixels(CJBig2_DataReader& reader, std::span<AtPixel> pixels);
[[nodiscard]] bool ReadGenericAt(CJBig2_DataReader& reader, uint32_t template_number,
                                 GenericAtPixels& pixels);
[[nodiscard]] bool ReadRefinementAt(CJBig2_DataReader& reader, RefinementTemplate& shape);

// An MQ decoder over the segment's data, which may decode past it as far as the stream allows.
CJBig2_MQDecoder StartMQDecoder(const SegmentJob& job);
// Pays for what the decoder decoded past the data.
void FinishMQDecoder(const SegmentJob& job, const CJBig2_MQDecoder& mq);

// Runs `procedure` on an MQ decoder over the segment's data, and moves the reader past that data.
template <typename Procedure>
auto WithMQDecoder(const SegmentJob& job, Procedure procedure) {
  CJBig2_MQDecoder mq = StartMQDecoder(job);
  auto result = procedure(mq);
  FinishMQDecoder(job, mq);
  job.reader.MoveTo(mq.EndPosition());
  return result;
}

// Settles a region before it is decoded, when decoding it is of no use: an immediate region that
// lies wholly off the page changes nothing, and is passed over when its data has a declared end
// (so that the next segment is found where it was). Otherwise pays for the region's pixels, and
// refuses the region when the budget is spent. A region of a size that no bitmap can have is left
// to fail. A pixel costs `pixel_work` units to decode.
std::optional<Result> SettleOrPayForDecoding(const SegmentJob& job, const JBig2_RegionField& field,
                                             int64_t pixel_work = 1);

// Keeps an intermediate region for a later refinement, and draws an immediate one.
Result DeliverRegion(const SegmentJob& job, const JBig2_RegionField& field,
                     std::optional<CJBig2_Bitmap> region);

// Makes a dictionary or table the segment's result.
template <typename T>
Result KeepResult(const SegmentJob& job, std::optional<T> result) {
  if (!result) return Result::kInvalid;
  job.segment.result = std::move(*result);
  return Result::kOk;
}

bool AllReferredSegmentsExist(const SegmentJob& job);

// Appends the symbols of the referred-to dictionaries.
[[nodiscard]] bool GatherSymbols(const SegmentJob& job, SymbolList& symbols);

// A field of a segment's flags that selects a Huffman table.
struct TableField {
  uint32_t Value(uint32_t flags) const { return Bits(flags, first_bit, bit_count); }
  bool IsUserSupplied(uint32_t flags) const { return Value(flags) + 1 == 1u << bit_count; }
  bool IsPermitted(uint32_t flags) const {
    return IsUserSupplied(flags) || Value(flags) < standard_count;
  }

  const char* name;
  int first_bit;
  int bit_count;
  // The lowest values select consecutive standard tables, and the highest one a table segment.
  StandardTable first_standard;
  uint32_t standard_count;
};

// Fills `tables` as the permitted `fields` of `flags` say, taking the referred-to table segments in
// their order. `missing_format` is the message, with the field's name, when those run out.
Result SelectTables(const SegmentJob& job, std::span<const TableField> fields, uint32_t flags,
                    const char* missing_format, StandardTables& standard,
                    std::span<const CJBig2_HuffmanCodeTable*> tables);

}  // namespace jbig2
