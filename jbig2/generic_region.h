// The generic region decoding procedure (T.88 6.2).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "codec/jbig2/jbig2_module.h"
#include "core/pause.h"
#include "jbig2/bitmap.h"
#include "jbig2/mq_decoder.h"

namespace jbig2 {

// An adaptive template pixel, relative to the pixel being decoded.
struct AtPixel {
  bool operator==(const AtPixel&) const = default;

  int32_t x = 0;
  int32_t y = 0;
};

using GenericAtPixels = std::array<AtPixel, 4>;

size_t GenericContextCount(uint32_t template_number);
size_t GenericAtPixelCount(uint32_t template_number);
GenericAtPixels NominalAtPixels(uint32_t template_number);

// Budget units a decoded pixel costs (see WorkBudget), by the routine that decodes it. Every
// arithmetic-coded bitmap of the decoder is paid at this rate.
int64_t PixelWork(uint32_t template_number, const GenericAtPixels& at, bool skip);

}  // namespace jbig2

class CJBig2_GenericRegionDecoder {
 public:
  explicit CJBig2_GenericRegionDecoder(CJBig2_Module* module) : module_(module) {}

  // The whole region at once. A width or height of 0 gives a bitmap without pixels. Decoding fails
  // once the decoder has run far past its data (CJBig2_MQDecoder::IsFarPastData), as it does row
  // by row.
  std::optional<CJBig2_Bitmap> DecodeArith(CJBig2_MQDecoder& mq,
                                           std::span<JBig2_MQContext> contexts);

  // Both start operations make `region`, unless it already holds a white bitmap of GBW x GBH.

  // Row by row, asking `pause` after each. The first three arguments must live until the result is
  // no longer kPaused. A width or height of 0 finishes without a bitmap.
  JBig2_DecodeStatus StartDecodeArith(std::optional<CJBig2_Bitmap>& region, CJBig2_MQDecoder& mq,
                                      std::span<JBig2_MQContext> contexts, IKV_Pause* pause);
  JBig2_DecodeStatus ResumeDecode(IKV_Pause* pause);

  // Never pauses, and leaves the reader just past the last coded row. A width or height of 0 fails.
  JBig2_DecodeStatus StartDecodeMMR(std::optional<CJBig2_Bitmap>& region,
                                    CJBig2_DataReader& reader);

  // The rows that the last of the three calls above decoded.
  const jbig2::Rect& replace_rect() const { return replace_rect_; }

  int32_t GBW = 0;
  int32_t GBH = 0;
  uint32_t GBTEMPLATE = 0;
  bool TPGDON = false;
  const CJBig2_Bitmap* SKIP = nullptr;  // null unless USESKIP
  jbig2::GenericAtPixels GBAT = {};

 private:
  JBig2_DecodeStatus DecodeTemplateProgressive(IKV_Pause* pause);
  JBig2_DecodeStatus FailToCreate(std::optional<CJBig2_Bitmap>& region);

  CJBig2_Module* module_;
  JBig2_DecodeStatus status_ = JBig2_DecodeStatus::kFailed;
  CJBig2_Bitmap* region_ = nullptr;
  CJBig2_MQDecoder* mq_ = nullptr;
  std::span<JBig2_MQContext> contexts_;
  int32_t next_row_ = 0;
  bool LTP_ = false;
  jbig2::Rect replace_rect_;
};
