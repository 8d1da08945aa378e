// The handlers of the segments that carry coded data (T.88 7.4). Each reads its data header from
// the reader's position, runs its procedure, and stores or draws the result.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "jbig2/generic_region.h"
#include "jbig2/global_symbol_cache.h"
#include "jbig2/page.h"
#include "jbig2/segment.h"
#include "jbig2/work_budget.h"

namespace jbig2 {

// What a handler works with.
struct SegmentJob {
  Result Fail(Result result, const char* message) const {
    return jbig2::Fail(module, result, message);
  }

  CJBig2_Module* module;
  CJBig2_DataReader& reader;
  CJBig2_SegmentRecord& segment;
  const SegmentList& segments;
  Page& page;
  WorkBudget& budget;
};

// `cache` is null unless the segment lies in global data.
Result DecodeSymbolDictionarySegment(const SegmentJob& job, CJBig2_GlobalSymbolCache* cache,
                                     int32_t global_key);
Result DecodeTextRegionSegment(const SegmentJob& job);
Result DecodePatternDictionarySegment(const SegmentJob& job);
Result DecodeHalftoneRegionSegment(const SegmentJob& job);
Result DecodeRefinementRegionSegment(const SegmentJob& job);
Result DecodeTableSegment(const SegmentJob& job);

// The one handler that can pause.
class GenericRegionSegment {
 public:
  explicit GenericRegionSegment(CJBig2_Module* module) : procedure_(module), contexts_(module) {}
  GenericRegionSegment(const GenericRegionSegment&) = delete;
  GenericRegionSegment& operator=(const GenericRegionSegment&) = delete;

  // To be called again while it leaves the segment paused.
  Result Decode(const SegmentJob& job, IKV_Pause* pause);
  bool paused() const { return status_ == JBig2_DecodeStatus::kPaused; }

 private:
  Result ReadHeader(const SegmentJob& job);
  std::optional<Result> SettleRows(const SegmentJob& job);
  bool ReadTrailingRowCount(const SegmentJob& job);
  void RunProcedure(const SegmentJob& job, IKV_Pause* pause);
  Result Deliver(const SegmentJob& job);

  JBig2_RegionField field_;
  bool MMR_ = false;
  CJBig2_GenericRegionDecoder procedure_;
  CJBig2_MQDecoder mq_;
  Contexts contexts_;
  std::optional<CJBig2_Bitmap> region_;
  bool in_place_ = false;  // region_ is a view of the page
  JBig2_DecodeStatus status_ = JBig2_DecodeStatus::kNotStarted;
};

}  // namespace jbig2
