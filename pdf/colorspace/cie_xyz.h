// What the CIE-based spaces share (ISO 32000-1, 8.6.5): the way from XYZ to the output colours.
#pragma once

#include <array>

#include "core/geometry/matrix3x3.h"
#include "pdf/colorspace/color_space.h"
#include "pdf/colorspace/icc_transform.h"

// These spaces take no lock: one thread at a time converts with them.
class CPDF_CIEXYZ : public CPDF_ColorSpace {
 public:
  // Fails without a default CMYK profile.
  bool ToCmyk(float* values, float& c, float& m, float& y, float& k, PDF_RenderIntent intent,
              bool convert_gray_alternate) override;

  // Through the default gray profile or, without one, by a weighted sum.
  bool ToGrayByIcc(const float* values, float& gray, PDF_RenderIntent intent);
  void RowToGray(uint8_t* dest, const uint8_t* src, int32_t pixels, PDF_RenderIntent intent);

  // The XYZ of a colour, under the space's own white.
  virtual CKV_Vector3 DecodeAbc(const float* values) const;

  // Bradford adaptation from the space's white. A space without one needs none.
  bool AdaptToD65(CKV_Vector3& xyz) const;
  bool AdaptToD50(CKV_Vector3& xyz) const;

 protected:
  using CPDF_ColorSpace::CPDF_ColorSpace;

  virtual CKV_Vector3 AbcToXyz(const CKV_Vector3& abc) const = 0;
  virtual float EstimateGray(const float* values) const = 0;

  void SetWhitePoint(const CKV_Vector3& white);
  const CKV_Vector3& white_point() const { return white_point_; }
  void AdaptedToRgb(const float* values, float& r, float& g, float& b) const;

  CKV_Vector3 gamma_ = {1, 1, 1};

 private:
  using TransformsByIntent = std::array<pdf::IccTransform, kRenderIntentCount>;

  static pdf::IccTransform CreateOutputTransform(PDF_IccProfileKind kind, PDF_RenderIntent intent);

  // Made on first use; null while it cannot be.
  const pdf::IccTransform* GetOutputTransform(PDF_IccProfileKind kind, PDF_RenderIntent intent);

  void ComputeAdaptationMatrices();
  bool Adapt(CKV_Vector3& xyz, const CKV_Vector3& white, const CKV_Matrix3x3& matrix) const;
  static void ApplyBlackPointScaling(CKV_Vector3& xyz);
  bool TranslateXyz(const pdf::IccTransform& transform, CKV_Vector3 xyz, float* out,
                    PDF_RenderIntent intent) const;

  CKV_Vector3 white_point_;
  CKV_Matrix3x3 to_d65_;  // these two serve when there is no ICC module
  CKV_Matrix3x3 to_d50_;
  TransformsByIntent to_cmyk_;
  TransformsByIntent to_gray_;
};
