// CalGray, CalRGB and Lab (ISO 32000-1, 8.6.5.2 to 8.6.5.4).
#pragma once

#include <array>

#include "pdf/colorspace/cie_xyz.h"
#include "pdf/function/function.h"

class CPDF_CalGray final : public CPDF_CIEXYZ {
 public:
  CPDF_CalGray() : CPDF_CIEXYZ(PDF_ColorSpaceFamily::kCalGray, 1) {}

  bool ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) override;
  bool FromRgb(float* values, float r, float g, float b) const override;
  void RowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t image_width,
                int32_t image_height, PDF_RenderIntent intent, bool unmanaged) override;
  CKV_Vector3 DecodeAbc(const float* values) const override;

 private:
  bool Load(CPDF_Document* document, const CPDF_Array& array) override;
  CKV_Vector3 AbcToXyz(const CKV_Vector3& abc) const override;
  float EstimateGray(const float* values) const override { return values[0]; }
};

class CPDF_CalRGB final : public CPDF_CIEXYZ {
 public:
  CPDF_CalRGB() : CPDF_CIEXYZ(PDF_ColorSpaceFamily::kCalRgb, 3) {}

  bool ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) override;

  // Takes the channels as they are.
  bool FromRgb(float* values, float r, float g, float b) const override;
  void RowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t image_width,
                int32_t image_height, PDF_RenderIntent intent, bool unmanaged) override;

 private:
  bool Load(CPDF_Document* document, const CPDF_Array& array) override;
  CKV_Vector3 AbcToXyz(const CKV_Vector3& abc) const override;
  float EstimateGray(const float* values) const override;

  CKV_Matrix3x3 matrix_ = {.m00 = 1, .m11 = 1, .m22 = 1};

  // The last colour converted. At first it is black, which is black in every such space.
  CKV_Vector3 last_abc_;
  CKV_Vector3 last_rgb_;
};

// Its white is fixed, close to D65: WhitePoint is not read.
class CPDF_LabCS final : public CPDF_CIEXYZ {
 public:
  CPDF_LabCS() : CPDF_CIEXYZ(PDF_ColorSpaceFamily::kLab, 3) {}

  void GetComponentRange(size_t index, float& default_value, float& min, float& max) const override;
  bool ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) override;
  CKV_Vector3 DecodeAbc(const float* values) const override;

  // Stretches three values from 0..1 to the ranges of L*, a* and b*.
  void ExpandLabComponents(float* values) const;

 private:
  bool Load(CPDF_Document* document, const CPDF_Array& array) override;
  void DecodePixel(const uint8_t* pixel, float* values) const override;
  CKV_Vector3 AbcToXyz(const CKV_Vector3& lab) const override;
  float EstimateGray(const float* values) const override;
  void LabToRgb(const float* values, float& r, float& g, float& b) const;

  std::array<PDF_Interval, 3> ranges_ = {{{0, 100}, {-100, 100}, {-100, 100}}};
};
