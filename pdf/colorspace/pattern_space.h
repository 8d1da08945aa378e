// The Pattern colour space (ISO 32000-1, 8.6.6.2). Its conversions give the colour in which an
// uncoloured pattern is painted, and fail when there is no base space.
#pragma once

#include "pdf/colorspace/color_space.h"
#include "pdf/page_data_use.h"

class CPDF_PatternCS final : public CPDF_ColorSpace {
 public:
  CPDF_PatternCS() : CPDF_ColorSpace(PDF_ColorSpaceFamily::kPattern, 1) {}

  bool ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) override;
  bool ToCmyk(float* values, float& c, float& m, float& y, float& k, PDF_RenderIntent intent,
              bool convert_gray_alternate) override;
  CPDF_ColorSpace* GetBaseSpace() const override { return base_.get(); }

  // The base is left alone.
  void EnableSimpleCmyk(bool enable) override { CountSimpleCmyk(enable); }

 private:
  bool Load(CPDF_Document* document, const CPDF_Array& array) override;

  PDF_ColorSpaceUse base_;
};
