// The text region decoding procedure (T.88 6.4).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "jbig2/bitmap.h"
#include "jbig2/instance_source.h"
#include "jbig2/work_budget.h"

namespace jbig2 {

enum class Corner : uint8_t { kBottomLeft, kTopLeft, kBottomRight, kTopRight };

inline constexpr char kTextProcedure[] = "text region";

}  // namespace jbig2

struct CJBig2_TextRegionDecoder {
  std::optional<CJBig2_Bitmap> DecodeArith(CJBig2_MQDecoder& mq,
                                           std::span<JBig2_MQContext> refinement_contexts) const;
  std::optional<CJBig2_Bitmap> DecodeHuffman(CJBig2_DataReader& reader,
                                             const jbig2::InstanceCodes& codes,
                                             std::span<JBig2_MQContext> refinement_contexts) const;

  // For a symbol dictionary, whose aggregates all read from one source.
  std::optional<CJBig2_Bitmap> Decode(jbig2::InstanceSource& source) const;

  CJBig2_Module* module;
  // Pays for the instances and their refinements. Never null.
  jbig2::WorkBudget* budget = nullptr;
  bool SBREFINE = false;
  int32_t SBW = 0;
  int32_t SBH = 0;
  uint32_t SBNUMINSTANCES = 0;
  uint32_t LOGSBSTRIPS = 0;
  std::span<const CJBig2_Bitmap* const> SBSYMS = {};
  bool SBDEFPIXEL = false;
  JBig2_ComposeOp SBCOMBOP = JBig2_ComposeOp::kOr;
  bool TRANSPOSED = false;
  jbig2::Corner REFCORNER = jbig2::Corner::kTopLeft;
  int32_t SBDSOFFSET = 0;
  jbig2::RefinementTemplate SBRTEMPLATE = {};
};
