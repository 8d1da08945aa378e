// DeviceGray, DeviceRGB and DeviceCMYK (ISO 32000-1, 8.6.4).
#pragma once

#include "pdf/colorspace/color_space.h"
#include "pdf/colorspace/icc_transform.h"

// One class serves all three families and branches on family(). Gray and RGB are tested by name,
// and CMYK is what remains.
class CPDF_DeviceCS final : public CPDF_ColorSpace {
 public:
  // Expects one of the three device families, as any other would be treated as CMYK.
  explicit CPDF_DeviceCS(PDF_ColorSpaceFamily family);

  void GetComponentRange(size_t index, float& default_value, float& min, float& max) const override;
  bool ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) override;
  bool FromRgb(float* values, float r, float g, float b) const override;
  bool ToCmyk(float* values, float& c, float& m, float& y, float& k, PDF_RenderIntent intent,
              bool convert_gray_alternate) override;
  bool FromCmyk(float* values, float c, float m, float y, float k) const override;
  void RowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t image_width,
                int32_t image_height, PDF_RenderIntent intent, bool unmanaged) override;
  // Higher components mean more light in gray and RGB, but more ink in CMYK.
  bool IsAdditive() const override { return family() != PDF_ColorSpaceFamily::kDeviceCmyk; }

 private:
  // Clamps the four components in place.
  void CmykToRgb(float* cmyk, float& r, float& g, float& b) const;
  // Takes the space's lock itself, as it may create rgb_to_cmyk_.
  void RgbToCmyk(const float* rgb, float& c, float& m, float& y, float& k);

  pdf::IccTransform rgb_to_cmyk_;  // between the default profiles; made on first use
};

namespace pdf {

// Only a neutral colour is a gray.
bool GrayFromRgb(float* values, float r, float g, float b);

}  // namespace pdf
