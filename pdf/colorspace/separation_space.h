// The Separation colour space (ISO 32000-1, 8.6.6.4).
#pragma once

#include "pdf/colorspace/colorant_space.h"

// It loads without an alternate space, but then converts nothing; nor does the colorant None.
class CPDF_SeparationCS final : public CPDF_ColorantCS {
 public:
  CPDF_SeparationCS() : CPDF_ColorantCS(PDF_ColorSpaceFamily::kSeparation, 1) {}

  bool ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) override;
  bool ToCmyk(float* values, float& c, float& m, float& y, float& k, PDF_RenderIntent intent,
              bool convert_gray_alternate) override;
  bool IsAdditive() const override { return false; }

 private:
  bool Load(CPDF_Document* document, const CPDF_Array& array) override;

  bool is_all_ = false;  // the colorant All, which stands for every ink at once
};
