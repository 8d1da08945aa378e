// Generic region segments (T.88 7.4.6) and generic refinement region segments (7.4.7).

#include <algorithm>
#include <array>

#include "jbig2/segments/common.h"

namespace jbig2 {

Result GenericRegionSegment::Decode(const SegmentJob& job, IKV_Pause* pause) {
  if (!paused()) {
    if (const Result result = ReadHeader(job); result != Result::kOk) return result;
    if (const auto settled = SettleRows(job)) return *settled;
    if (!job.segment.IsIntermediateRegion()) region_ = job.page.BorrowForWholePage(field_);
    in_place_ = region_.has_value();
  }
  RunProcedure(job, pause);
  return region_ && status_ != JBig2_DecodeStatus::kFailed ? Deliver(job) : Result::kInvalid;
}

Result GenericRegionSegment::ReadHeader(const SegmentJob& job) {
  const auto too_short = [&] {
    return job.Fail(Result::kTooShort, "generic region segment : data header too short.");
  };
  uint8_t flags = 0;
  if (!field_.Read(job.reader) || !job.reader.bytes().ReadBE(flags)) return too_short();
  MMR_ = Bit(flags, 0);
  procedure_.GBTEMPLATE = Bits(flags, 1, 2);
  procedure_.TPGDON = Bit(flags, 3);
  const bool EXTTEMPLATE = Bit(flags, 4);
  if (!MMR_ && procedure_.GBTEMPLATE == 0 && EXTTEMPLATE) return Result::kInvalid;
  if (!MMR_ && !ReadGenericAt(job.reader, procedure_.GBTEMPLATE, procedure_.GBAT))
    return too_short();

  if (job.segment.data_length == kUnknownLength && !job.segment.IsIntermediateRegion() &&
      !ReadTrailingRowCount(job)) {
    return too_short();
  }
  if (field_.width < 0 || field_.height < 0)
    return job.Fail(Result::kNegativeSize, "generic region segment : wrong data.");
  procedure_.GBW = field_.width;
  procedure_.GBH = field_.height;
  return MMR_ || contexts_.Resize(GenericContextCount(procedure_.GBTEMPLATE)) ? Result::kOk
                                                                              : Result::kInvalid;
}

// Rows below the page cannot reach it, and decoding them changes none above, so an immediate
// region is decoded down to the page's last row. A region whose size could not be made fails as it
// would have.
std::optional<Result> GenericRegionSegment::SettleRows(const SegmentJob& job) {
  if (!CJBig2_Bitmap::IsAllowedSize(procedure_.GBW, procedure_.GBH)) return std::nullopt;
  // MMR costs less a pixel than the arithmetic decoder, which gives the unit.
  const int64_t work = MMR_ ? 1 : PixelWork(procedure_.GBTEMPLATE, procedure_.GBAT, false);
  if (job.segment.IsIntermediateRegion()) return SettleOrPayForDecoding(job, field_, work);
  // Drawing it would fail.
  if (!IsWithinOffsetLimit(field_.x, field_.y)) return Result::kInvalid;
  const Rect visible = job.page.VisiblePart(field_);
  if (visible.IsEmpty()) return SettleOrPayForDecoding(job, field_, work);
  procedure_.GBH = visible.bottom;
  if (job.budget.PayForBitmap(procedure_.GBW, procedure_.GBH, work)) return std::nullopt;
  return Result::kInvalid;
}

// 7.2.7: data of unknown length ends in two bytes that cannot occur within it, and then the number
// of rows that were really coded.
bool GenericRegionSegment::ReadTrailingRowCount(const SegmentJob& job) {
  const auto terminator = MMR_ ? std::array<uint8_t, 2>{0, 0} : std::array<uint8_t, 2>{0xFF, 0xAC};
  const auto rest = job.reader.Rest();
  CJBig2_DataReader tail = job.reader;
  const auto found = std::search(rest.begin(), rest.end(), terminator.begin(), terminator.end());
  tail.Skip(found - rest.begin() + terminator.size());
  uint32_t rows = 0;
  if (!JBig2_ReadUint32BE(tail, rows)) return false;
  field_.height = static_cast<int32_t>(std::min(rows, static_cast<uint32_t>(field_.height)));
  job.segment.data_length = static_cast<uint32_t>(tail.position() - job.segment.data_offset);
  return true;
}

void GenericRegionSegment::RunProcedure(const SegmentJob& job, IKV_Pause* pause) {
  CJBig2_DataReader& reader = job.reader;
  if (MMR_) {
    status_ = procedure_.StartDecodeMMR(region_, reader);
    return;
  }
  if (paused()) {
    status_ = procedure_.ResumeDecode(pause);
  } else {
    mq_ = StartMQDecoder(job);
    status_ = procedure_.StartDecodeArith(region_, mq_, contexts_, pause);
  }
  if (!paused()) FinishMQDecoder(job, mq_);
  reader.MoveTo(paused() ? mq_.position : mq_.EndPosition());
}

// An immediate region reaches the page band by band, so that a paused page shows what there is.
Result GenericRegionSegment::Deliver(const SegmentJob& job) {
  if (job.segment.IsIntermediateRegion())
    return paused() ? Result::kOk : KeepResult(job, std::move(region_));
  if (!job.page.MakeRoom(field_)) return Result::kInvalid;
  if (in_place_) return Result::kOk;
  const Rect& band = procedure_.replace_rect();
  const bool drawn = region_->ComposePart(*job.page.bitmap(), field_.x, field_.y, field_.op, band);
  return drawn || paused() ? Result::kOk : Result::kInvalid;
}

namespace {

// The first intermediate region that the segment refers to.
const CJBig2_Bitmap* FindReference(const SegmentJob& job) {
  for (const uint32_t number : job.segment.referred_to) {
    const CJBig2_SegmentRecord* segment = job.segments.Find(number);
    if (!segment) {
      job.module->ReportError("generic refinement region segment : can't find refered to segments");
      return nullptr;
    }
    if (const auto* region = std::get_if<CJBig2_Bitmap>(&segment->result)) return region;
  }
  job.module->ReportError(
      "generic refinement region segment : can't find refered to intermediate region");
  return nullptr;
}

}  // namespace

Result DecodeRefinementRegionSegment(const SegmentJob& job) {
  JBig2_RegionField field;
  uint8_t flags = 0;
  const bool has_flags = field.Read(job.reader) && job.reader.bytes().ReadBE(flags);
  RefinementTemplate shape{.number = Bits(flags, 0, 1)};
  if (!has_flags || !ReadRefinementAt(job.reader, shape)) {
    return job.Fail(Result::kTooShort,
                    "generic refinement region segment : data header too short.");
  }

  // 7.4.7.5: a segment that refers to nothing refines the part of the page that it covers.
  std::optional<CJBig2_Bitmap> page_part;
  const CJBig2_Bitmap* reference = nullptr;
  const bool refines_page = job.segment.referred_to.empty();
  if (!refines_page && !(reference = FindReference(job))) return Result::kInvalid;
  if (const auto settled = SettleOrPayForDecoding(job, field)) return *settled;
  if (refines_page && job.page.MakeRoom(field)) {
    page_part = job.page.bitmap()->SubBitmap(field.x, field.y, field.width, field.height);
    if (page_part) reference = &*page_part;
  }
  Contexts contexts(job.module);
  if (!reference || !contexts.Resize(shape.ContextCount())) return Result::kInvalid;

  const CJBig2_RefinementRegionDecoder procedure{.module = job.module,
                                                 .GRW = field.width,
                                                 .GRH = field.height,
                                                 .GRTEMPLATE = shape,
                                                 .GRREFERENCE = *reference,
                                                 .TPGRON = Bit(flags, 1)};
  auto region = WithMQDecoder(
      job, [&](CJBig2_MQDecoder& mq) { return procedure.DecodeRefinement(mq, contexts); });
  return DeliverRegion(job, field, std::move(region));
}

}  // namespace jbig2
