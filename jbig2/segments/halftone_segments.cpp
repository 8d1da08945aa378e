// Pattern dictionary segments (T.88 7.4.4) and halftone region segments (7.4.5).

#include <algorithm>

#include "jbig2/halftone.h"
#include "jbig2/integer_decoder.h"
#include "jbig2/segments/common.h"

namespace jbig2 {
namespace {

// Both segments begin their flags with the MMR bit and the template.
uint32_t TemplateOf(uint8_t flags) { return Bits(flags, 1, 2); }

// Serves the decoders of both segments, so the return type is taken from DecodeMMR and what
// DecodeArith gives must convert to it. Without memory for the contexts the result is empty, which
// KeepResult and DeliverRegion turn into kInvalid.
template <typename Procedure>
auto RunProcedure(const SegmentJob& job, const Procedure& procedure, uint8_t flags)
    -> decltype(procedure.DecodeMMR(job.reader)) {
  if (Bit(flags, 0)) return procedure.DecodeMMR(job.reader);
  Contexts contexts(job.module);
  if (!contexts.Resize(GenericContextCount(TemplateOf(flags)))) return std::nullopt;
  return WithMQDecoder(job,
                       [&](CJBig2_MQDecoder& mq) { return procedure.DecodeArith(mq, contexts); });
}

}  // namespace

Result DecodePatternDictionarySegment(const SegmentJob& job) {
  CJBig2_PatternDictionaryDecoder procedure{.module = job.module};
  uint8_t flags = 0;
  uint32_t gray_max = 0;
  if (!job.reader.bytes().ReadBE(flags, procedure.HDPW, procedure.HDPH, gray_max))
    return job.Fail(Result::kTooShort, "pattern dictionary segment : data header too short.");
  // Checked while still 32 bits wide: a gray_max of 65536 would become 0 in the 16-bit GRAYMAX.
  if (gray_max > UINT16_MAX)
    return job.Fail(Result::kOverLimit, "pattern dictionary segment : too max gray max.");
  procedure.GRAYMAX = static_cast<uint16_t>(gray_max);
  procedure.HDTEMPLATE = TemplateOf(flags);
  // The collective bitmap, whose first AT pixel is always moved, and the patterns cut from it.
  const int64_t count = int64_t{gray_max} + 1;
  // A gray_max of 15 with patterns of 8 by 8 pays for a collective bitmap of 128 by 8, then for 16
  // bitmaps of 8 by 8 and their 16 records. Paying before decoding matters because a few header
  // bytes can ask for very large bitmaps.
  if (!job.budget.Spend(procedure.PixelWork() * BitmapCost(count * procedure.HDPW, procedure.HDPH) +
                        count * BitmapCost(procedure.HDPW, procedure.HDPH) +
                        RecordCost<CJBig2_Bitmap>(count))) {
    return Result::kInvalid;
  }
  return KeepResult(job, RunProcedure(job, procedure, flags));
}

Result DecodeHalftoneRegionSegment(const SegmentJob& job) {
  JBig2_RegionField field;
  CJBig2_HalftoneRegionDecoder procedure{.module = job.module, .budget = &job.budget};
  uint8_t flags = 0;
  if (!field.Read(job.reader) ||
      !job.reader.bytes().ReadBE(flags, procedure.HGW, procedure.HGH, procedure.HGX, procedure.HGY,
                                 procedure.HRX, procedure.HRY)) {
    return job.Fail(Result::kTooShort, "halftone region segment : data header too short.");
  }
  procedure.HBW = field.width;
  procedure.HBH = field.height;
  procedure.HTEMPLATE = TemplateOf(flags);
  procedure.HENABLESKIP = Bit(flags, 3);
  procedure.HCOMBOP = ComposeOpFromField(Bits(flags, 4, 3));
  procedure.HDEFPIXEL = Bit(flags, 7);

  if (job.segment.referred_to.size() != 1) {
    return job.Fail(Result::kInvalid,
                    "halftone region segment : refered to segment count not equals 1");
  }
  const auto* dictionary =
      job.segments.FindResult<CJBig2_PatternDictionary>(job.segment.referred_to[0]);
  // Null covers a number that is not among the decoded segments as well as one whose result is of
  // another kind.
  if (!dictionary) {
    return job.Fail(Result::kInvalid,
                    "halftone region segment : refered to segment is not pattern dict");
  }
  procedure.HPATS = dictionary->patterns;
  // This pays for the region's own pixels; the grid of HGW by HGH has a size of its own and is
  // charged below. If CodeLength gives 4 and HENABLESKIP is set, five grid-sized bitmaps are
  // charged, and one plane counts even where CodeLength gives 0.
  if (const auto settled = SettleOrPayForDecoding(job, field)) return *settled;
  // The bit planes of the gray-scale image and the skip bitmap, and its values.
  const int64_t planes =
      (std::max(CodeLength(procedure.HPATS.size()), 1u) + procedure.HENABLESKIP) *
      procedure.PlanePixelWork();
  // A negative grid dimension counts as 0, and the 64-bit product has room for two large 32-bit
  // ones.
  const int64_t cells = int64_t{std::max(procedure.HGW, 0)} * std::max(procedure.HGH, 0);
  // Saturating keeps the cost of an enormous grid at the maximum, where wrapping could make it
  // look cheap and let it through.
  if (!job.budget.Spend(
          SaturatingAdd(SaturatingMultiply(planes, BitmapCost(procedure.HGW, procedure.HGH)),
                        RecordCost<uint16_t>(cells)))) {
    return Result::kInvalid;
  }
  return DeliverRegion(job, field, RunProcedure(job, procedure, flags));
}

}  // namespace jbig2
