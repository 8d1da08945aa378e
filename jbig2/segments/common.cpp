/*
 * Holds the steps around decoding a segment: reading AT pixels, paying the budget, setting up the
 * MQ decoder, collecting symbols and tables from referred-to segments, and delivering the result.
 * A region is settled or paid for before it is decoded and delivered afterwards. StartMQDecoder
 * gives the decoder what the budget has left for work past the data, and FinishMQDecoder charges
 * what was used, so the two belong in pairs.
 */
#include "jbig2/segments/common.h"

#include <algorithm>

namespace jbig2 {

bool ReadAtPixels(CJBig2_DataReader& reader, std::span<AtPixel> pixels) {
  for (AtPixel& pixel : pixels) {
    int8_t x = 0, y = 0;
    if (!reader.bytes().ReadBE(x, y)) return false;
    pixel = {x, y};
  }
  return true;
}

bool ReadGenericAt(CJBig2_DataReader& reader, uint32_t template_number, GenericAtPixels& pixels) {
  return ReadAtPixels(reader, std::span(pixels).first(GenericAtPixelCount(template_number)));
}

// A template other than 0 has no AT bytes in the stream, so nothing is read and shape.at keeps its
// values.
bool ReadRefinementAt(CJBig2_DataReader& reader, RefinementTemplate& shape) {
  return shape.number != 0 || ReadAtPixels(reader, shape.at);
}

CJBig2_MQDecoder StartMQDecoder(const SegmentJob& job) {
  const uint32_t length = job.segment.data_length;
  const size_t end =
      length == kUnknownLength ? SIZE_MAX : uint64_t{job.segment.data_offset} + length;
  return JBig2_MQInitDecoder(job.reader, end, job.budget.work_at_top_left());
}

void FinishMQDecoder(const SegmentJob& job, const CJBig2_MQDecoder& mq) {
  job.budget.SpendWorkAtTop(mq.work_at_top);
}

// An empty optional tells the caller to go on and decode; a Result ends the segment there.
std::optional<Result> SettleOrPayForDecoding(const SegmentJob& job, const JBig2_RegionField& field,
                                             int64_t pixel_work) {
  const int64_t area = int64_t{std::max(field.width, 0)} * std::max(field.height, 0);
  const uint64_t end = uint64_t{job.segment.data_offset} + job.segment.data_length;
  if (!job.segment.IsIntermediateRegion() &&
      CJBig2_Bitmap::IsAllowedSize(field.width, field.height) &&
      job.page.VisiblePart(field).IsEmpty() && area > 0 &&
      job.segment.data_length != kUnknownLength && end <= UINT32_MAX) {
    // MakeRoom is called here as in DeliverRegion, so the page is asked for the same room whether
    // or not the region is decoded.
    return job.page.MakeRoom(field) ? Result::kOk : Result::kInvalid;
  }
  if (job.budget.PayForBitmap(field.width, field.height, pixel_work)) return std::nullopt;
  return Result::kInvalid;
}

Result DeliverRegion(const SegmentJob& job, const JBig2_RegionField& field,
                     std::optional<CJBig2_Bitmap> region) {
  if (job.segment.IsIntermediateRegion()) return KeepResult(job, std::move(region));
  if (!region || !job.page.MakeRoom(field)) return Result::kInvalid;
  // A region that is empty or far off the page draws nothing, which is no failure.
  region->Compose(*job.page.bitmap(), field.x, field.y, field.op);
  return Result::kOk;
}

bool AllReferredSegmentsExist(const SegmentJob& job) {
  return std::ranges::all_of(job.segment.referred_to,
                             [&](uint32_t number) { return job.segments.Find(number) != nullptr; });
}

bool GatherSymbols(const SegmentJob& job, SymbolList& symbols) {
  for (const uint32_t number : job.segment.referred_to) {
    const auto* dictionary = job.segments.FindResult<CJBig2_SymbolDictionary>(number);
    if (!dictionary) continue;
    if (!job.budget.Spend(RecordCost<const CJBig2_Bitmap*>(dictionary->symbols.size())))
      return false;
    for (const auto& symbol : dictionary->symbols) {
      // A symbol without a bitmap still takes a place, as nullptr, so that those after it keep
      // their index. The pointers lead into the dictionary's own storage and last only as long as
      // it does.
      if (!symbols.Append(symbol ? &*symbol : nullptr)) return false;
    }
  }
  return true;
}

Result SelectTables(const SegmentJob& job, std::span<const TableField> fields, uint32_t flags,
                    const char* missing_format, StandardTables& standard,
                    std::span<const CJBig2_HuffmanCodeTable*> tables) {
  // The fields share this cursor, so two user-supplied fields take two successive tables.
  // Referred-to segments of other kinds are passed over.
  const uint32_t* next_referred = job.segment.referred_to.begin();
  const auto next_user_table = [&] {
    const CJBig2_HuffmanCodeTable* table = nullptr;
    while (!table && next_referred != job.segment.referred_to.end())
      table = job.segments.FindResult<CJBig2_HuffmanCodeTable>(*next_referred++);
    return table;
  };

  for (size_t i = 0; i < fields.size(); ++i) {
    const TableField& field = fields[i];
    if (field.IsUserSupplied(flags)) {
      tables[i] = next_user_table();
      if (!tables[i]) job.module->ReportError(missing_format, field.name);
    } else {
      // In a two-bit field, value 1 takes the table after first_standard, while 3 means
      // user-supplied. Values that IsPermitted refuses are not caught here, so they have to be
      // ruled out before the call.
      tables[i] =
          standard.Get(static_cast<StandardTable>(field.first_standard + field.Value(flags)));
    }
    if (!tables[i]) return Result::kInvalid;
  }
  return Result::kOk;
}

Result DecodeTableSegment(const SegmentJob& job) {
  return KeepResult(job, JBig2_HuffmanCodeTable_FromSegment(job.module, job.reader));
}

}  // namespace jbig2
