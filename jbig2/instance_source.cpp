/*
 * Reads the fields of symbol instances from one of two codings behind a common interface. The
 * arithmetic source draws everything, refinements included, from one MQ decoder and checks through
 * RanOut whether that has left its data behind. The Huffman source reads codes and plain bits from
 * a byte reader, and starts a separate MQ decoder for each refinement bitmap.
 */
#include "jbig2/instance_source.h"

#include <algorithm>

namespace jbig2 {

// Must succeed before the first read. kRSize serves as a count here: the fields before it, kFS to
// kRDY, get a decoder each.
bool ArithInstanceSource::Init(uint32_t SBSYMCODELEN) {
  return MakeIntegerDecoders(fields_, kRSize) && JBig2_IntegerDecoder_Init(IAIT_) &&
         JBig2_IntegerDecoder_Init(IARI_) && JBig2_SymbolIdDecoder_Init(IAID_, SBSYMCODELEN);
}

std::optional<int32_t> ArithInstanceSource::Read(InstanceField field) {
  if (RanOut()) return std::nullopt;
  return DecodeNumber(fields_[field], mq_);
}

JBig2_ValueResult ArithInstanceSource::ReadNextS(int32_t& step) {
  if (RanOut()) return JBig2_ValueResult::kNoData;
  return JBig2_DecodeInteger(fields_[kDS], mq_, step);
}

int32_t ArithInstanceSource::ReadT(uint32_t LOGSBSTRIPS) {
  // A strip of one row has only T = 0, so nothing is coded and the decoder must not advance.
  return LOGSBSTRIPS == 0 ? 0 : DecodeNumber(IAIT_, mq_);
}

std::optional<uint32_t> ArithInstanceSource::ReadSymbolId() {
  if (RanOut()) return std::nullopt;
  return JBig2_DecodeSymbolId(IAID_, mq_);
}

std::optional<bool> ArithInstanceSource::ReadIsRefined() {
  if (RanOut()) return std::nullopt;
  return DecodeNumber(IARI_, mq_) != 0;
}

std::optional<CJBig2_Bitmap> ArithInstanceSource::Refine(
    const CJBig2_RefinementRegionDecoder& procedure) {
  return procedure.DecodeRefinement(mq_, refinement_contexts_);
}

bool ArithInstanceSource::RanOut() {
  // A number takes up to 38 decisions, each about the work of a pixel.
  constexpr int64_t kWorkPerNumber = 32;
  // Each call adds the work of one number before the test, including the call that then fails.
  mq_.NoteWork(kWorkPerNumber);
  if (!mq_.IsFarPastData()) return false;
  module_->ReportError("arithmetic decoding procedure: the data ends long before the segment.");
  return true;
}

std::optional<int32_t> HuffmanInstanceSource::Read(InstanceField field) {
  const auto value = DecodeNumber(reader_, *codes_.tables[field]);
  // An out-of-band value is reported as too short as well, because DecodeNumber treats it as no
  // data.
  return value ? value : ReportTooShort();
}

JBig2_ValueResult HuffmanInstanceSource::ReadNextS(int32_t& step) {
  const JBig2_ValueResult result = JBig2_DecodeHuffmanValue(reader_, *codes_.tables[kDS], step);
  // Out of band is no error here: it goes to the caller unreported, as the end of the strip.
  if (result == JBig2_ValueResult::kNoData) ReportTooShort();
  return result;
}

int32_t HuffmanInstanceSource::ReadT(uint32_t LOGSBSTRIPS) {
  return static_cast<int32_t>(JBig2_ReadBits(reader_.data, LOGSBSTRIPS));
}

std::optional<uint32_t> HuffmanInstanceSource::ReadSymbolId() {
  if (codes_.SBSYMCODES) {
    const auto id = codes_.SBSYMCODES->Read(reader_.data);
    return id ? id : ReportTooShort();
  }
  // An ID takes at least one bit, even with a single symbol. The bits can also express numbers
  // past the last symbol, which are refused below: of 5 symbols, ID 6 fails.
  const uint32_t length = std::max(CodeLength(codes_.symbol_count), 1u);
  if (reader_.data.BitsLeft() < length) return ReportTooShort();
  const uint32_t id = JBig2_ReadBits(reader_.data, length);
  if (id >= codes_.symbol_count) return ReportTooShort();
  return id;
}

std::optional<bool> HuffmanInstanceSource::ReadIsRefined() {
  if (reader_.data.BitsLeft() == 0) return ReportTooShort();
  return JBig2_ReadBits(reader_.data, 1) != 0;
}

// 6.4.11: the refinement is an island of arithmetic coding, of a stated size.
std::optional<CJBig2_Bitmap> HuffmanInstanceSource::Refine(
    const CJBig2_RefinementRegionDecoder& procedure) {
  const auto size = Read(kRSize);
  if (!size) return std::nullopt;
  CJBig2_DataReader& data = reader_.data;
  // The coded island starts on a byte boundary, so this must come before its end is worked out
  // from the position.
  data.Align();
  CJBig2_MQDecoder mq = JBig2_MQInitDecoder(data, data.position() + static_cast<uint32_t>(*size),
                                            budget_->work_at_top_left());
  auto refined = procedure.DecodeRefinement(mq, refinement_contexts_);
  // Paid before the result is looked at, so that a failed refinement costs its work too.
  budget_->SpendWorkAtTop(mq.work_at_top);
  if (!refined) return std::nullopt;
  // An empty bitmap takes no decision, which leaves the decoder short of the end marker.
  if (refined->HasPixels() && std::cmp_not_equal(mq.EndPosition() - data.position(), *size)) {
    module_->ReportError(
        "%s decoding procedure (huffman):bytes processed by generic refinement region decoding "
        "procedure doesn't equal SBHUFFRSIZE.",
        procedure_);
    return std::nullopt;
  }
  // The MQ decoder keeps a position of its own. The reader still stands at the start of the island
  // and must pass it before the next code is read.
  data.Skip(static_cast<uint32_t>(*size));
  return refined;
}

// The return type converts to an empty optional of any kind, so each read can report and fail in
// one statement.
std::nullopt_t HuffmanInstanceSource::ReportTooShort() const {
  module_->ReportError("%s decoding procedure (huffman): too short.", procedure_);
  return std::nullopt;
}

}  // namespace jbig2
