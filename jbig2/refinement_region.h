// The generic refinement region decoding procedure (T.88 6.3).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "jbig2/bitmap.h"
#include "jbig2/generic_region.h"
#include "jbig2/mq_decoder.h"

namespace jbig2 {

// GRTEMPLATE with GRAT, as every segment that refines has them.
struct RefinementTemplate {
  size_t ContextCount() const { return number == 0 ? 8192 : 1024; }

  uint32_t number = 0;  // anything but 0 is template 1
  // Template 0 only: one pixel of the region, then one of the reference.
  std::array<AtPixel, 2> at = {{{-1, -1}, {-1, -1}}};
};

}  // namespace jbig2

struct CJBig2_RefinementRegionDecoder {
  // A width or height of 0 gives a bitmap without pixels. Fails once the decoder has run far past
  // its data.
  std::optional<CJBig2_Bitmap> DecodeRefinement(CJBig2_MQDecoder& mq,
                                                std::span<JBig2_MQContext> contexts) const;

  CJBig2_Module* module;
  int32_t GRW = 0;
  int32_t GRH = 0;
  jbig2::RefinementTemplate GRTEMPLATE = {};
  const CJBig2_Bitmap& GRREFERENCE;
  int64_t GRREFERENCEDX = 0;
  int64_t GRREFERENCEDY = 0;
  bool TPGRON = false;
};
