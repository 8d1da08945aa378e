// Pattern dictionaries (T.88 6.7), gray-scale images (Annex C) and halftone regions (6.6).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "jbig2/bitmap.h"
#include "jbig2/dictionaries.h"
#include "jbig2/mq_decoder.h"
#include "jbig2/work_budget.h"

struct CJBig2_PatternDictionaryDecoder {
  std::optional<CJBig2_PatternDictionary> DecodeArith(CJBig2_MQDecoder& mq,
                                                      std::span<JBig2_MQContext> contexts) const;
  std::optional<CJBig2_PatternDictionary> DecodeMMR(CJBig2_DataReader& reader) const;
  // What a pixel of the collective bitmap costs to decode (jbig2::PixelWork).
  int64_t PixelWork() const;

  CJBig2_Module* module;
  uint8_t HDPW = 0;
  uint8_t HDPH = 0;
  uint16_t GRAYMAX = 0;
  uint32_t HDTEMPLATE = 0;
};

struct CJBig2_GrayImageDecoder {
  using Values = jbig2::Array<uint16_t>;  // row by row

  std::optional<Values> DecodeArith(CJBig2_MQDecoder& mq,
                                    std::span<JBig2_MQContext> contexts) const;
  std::optional<Values> DecodeMMR(CJBig2_DataReader& reader) const;

  CJBig2_Module* module;
  uint32_t GSBPP = 0;  // 1 to 16
  int32_t GSW = 0;
  int32_t GSH = 0;
  uint32_t GSTEMPLATE = 0;
  const CJBig2_Bitmap* GSKIP = nullptr;  // null unless GSUSESKIP
};

struct CJBig2_HalftoneRegionDecoder {
  std::optional<CJBig2_Bitmap> DecodeArith(CJBig2_MQDecoder& mq,
                                           std::span<JBig2_MQContext> contexts) const;
  std::optional<CJBig2_Bitmap> DecodeMMR(CJBig2_DataReader& reader) const;
  // What a pixel of an arithmetic-coded gray-scale bit plane costs to decode (jbig2::PixelWork).
  int64_t PlanePixelWork() const;

  CJBig2_Module* module;
  // Pays for the patterns drawn into the region. Never null.
  jbig2::WorkBudget* budget = nullptr;
  int32_t HBW = 0;
  int32_t HBH = 0;
  uint32_t HTEMPLATE = 0;
  std::span<const CJBig2_Bitmap> HPATS = {};  // not empty
  bool HDEFPIXEL = false;
  JBig2_ComposeOp HCOMBOP = JBig2_ComposeOp::kOr;
  bool HENABLESKIP = false;
  int32_t HGW = 0;
  int32_t HGH = 0;
  // The grid's origin and vector, in 1/256 pixel.
  int32_t HGX = 0;
  int32_t HGY = 0;
  uint16_t HRX = 0;
  uint16_t HRY = 0;
};
