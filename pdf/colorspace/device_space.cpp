/*
 * Converts single colours and pixel rows for the three device spaces, choosing the formula by
 * family. CMYK has several ways to RGB: a plain subtraction when simple CMYK is enabled, a colour
 * model otherwise, and for unmanaged rows a product. The way from RGB to CMYK prefers a transform
 * between the default profiles, which is made on first use under the lock, and falls back to a
 * formula when there is none.
 */
#include "pdf/colorspace/device_space.h"

#include <algorithm>

#include "graphics/dib/cmyk.h"
#include "pdf/colorspace/color_rows.h"

namespace {

using enum PDF_ColorSpaceFamily;

constexpr size_t kBlack = 3;

pdf::IccTransform CreateDefaultRgbToCmyk() {
  ICodec_IccModule* module = pdf::IccModule();
  CCodec_IccProfileSpec rgb, cmyk;
  if (!module || !module->HasDefaultProfiles() ||
      !pdf::DescribeDefaultProfile(PDF_IccProfileKind::kRgb, rgb) ||
      !pdf::DescribeDefaultProfile(PDF_IccProfileKind::kCmyk, cmyk))
    return {};
  return pdf::IccTransform::Between(rgb, cmyk);
}

void GrayRowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels) {
  // All three channels are equal, so their order does not matter.
  for (; pixels > 0; --pixels) dest = std::fill_n(dest, 3, *src++);
}

void MultiplyCmykRowToRgb(uint8_t* dest, const uint8_t* src, int32_t pixels) {
  for (; pixels > 0; --pixels, src += 4, dest += 3) {
    const int light = 255 - src[kBlack];
    // Scales what the ink leaves by what black leaves, rounding down: ink 55 and black 55 give 200
    // * 200 / 255 = 156.
    for (int i = 0; i < 3; ++i) dest[i] = static_cast<uint8_t>((255 - src[i]) * light / 255);
  }
}

void SubtractCmykRowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels) {
  for (; pixels > 0; --pixels, src += 4, dest += 3) {
    const int light = 255 - src[kBlack];
    // May be negative, hence the saturating cast: ink 100 with black 200 gives 55 - 100 = -45,
    // stored as 0.
    const int bgr[] = {light - src[2], light - src[1], light - src[0]};
    for (int i = 0; i < 3; ++i) dest[i] = SaturatingCast<uint8_t>(bgr[i]);
  }
}

void ModelCmykRowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels) {
  CKV_CmykConverter converter;
  for (; pixels > 0; --pixels, src += 4, dest += 3) {
    const uint32_t argb = converter.ToArgb(LoadBE<uint32_t>(src));
    // Blue is the lowest byte of the ARGB value, so shifts of 0, 8 and 16 write blue, green and
    // red.
    for (int i = 0; i < 3; ++i) dest[i] = static_cast<uint8_t>(argb >> 8 * i);
  }
}

}  // namespace

bool pdf::GrayFromRgb(float* values, float r, float g, float b) {
  if (r != g || g != b) return false;
  values[0] = r;
  return true;
}

CPDF_DeviceCS::CPDF_DeviceCS(PDF_ColorSpaceFamily family)
    : CPDF_ColorSpace(family, family == kDeviceGray  ? 1
                              : family == kDeviceRgb ? 3
                                                     : 4) {}

void CPDF_DeviceCS::GetComponentRange(size_t index, float& default_value, float& min,
                                      float& max) const {
  CPDF_ColorSpace::GetComponentRange(index, default_value, min, max);
  // Full black, so that the initial colour is black and not bare paper.
  if (family() == kDeviceCmyk && index == kBlack) default_value = 1;
}

bool CPDF_DeviceCS::ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent) {
  switch (family()) {
    case kDeviceGray: r = g = b = pdf::ClampToUnit(values[0]); break;
    case kDeviceRgb:
      r = pdf::ClampToUnit(values[0]);
      g = pdf::ClampToUnit(values[1]);
      b = pdf::ClampToUnit(values[2]);
      break;
    default: CmykToRgb(values, r, g, b);
  }
  return true;
}

void CPDF_DeviceCS::CmykToRgb(float* cmyk, float& r, float& g, float& b) const {
  // Clamps in the caller's array, so a caller that must keep its components passes a copy, as
  // CPDF_ColorValue::ToRgbInt() does.
  std::transform(cmyk, cmyk + 4, cmyk, pdf::ClampToUnit);
  const float c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[kBlack];
  if (!IsSimpleCmykEnabled()) return Codec_CmykToRgbFloat(c, m, y, k, &r, &g, &b);
  // Ink and black add up and stop at 1: c = 0.7 with k = 0.5 gives r = 0, not -0.2.
  r = 1 - std::min(1.0f, c + k);
  g = 1 - std::min(1.0f, m + k);
  b = 1 - std::min(1.0f, y + k);
}

bool CPDF_DeviceCS::FromRgb(float* values, float r, float g, float b) const {
  switch (family()) {
    case kDeviceGray: return pdf::GrayFromRgb(values, r, g, b);
    case kDeviceRgb: std::ranges::copy(std::array{r, g, b}, values); return true;
    default: PDF_RGBToCMYK(r, g, b, values[0], values[1], values[2], values[kBlack]); return true;
  }
}

bool CPDF_DeviceCS::ToCmyk(float* values, float& c, float& m, float& y, float& k, PDF_RenderIntent,
                           bool) {
  switch (family()) {
    case kDeviceGray:
      c = m = y = 0;
      // Clamped after the subtraction, so a gray of 1.2 gives no black and one of -0.5 gives full
      // black.
      k = pdf::ClampToUnit(1 - values[0]);
      break;
    case kDeviceRgb: RgbToCmyk(values, c, m, y, k); break;
    default: pdf::UnpackCmyk(values, c, m, y, k);
  }
  return true;
}

void CPDF_DeviceCS::RgbToCmyk(const float* rgb, float& c, float& m, float& y, float& k) {
  // Covers the test, the creation and the use, as threads may share this space and its one
  // transform.
  const CKV_ScopedLock lock(mutex());
  if (!rgb_to_cmyk_) rgb_to_cmyk_ = CreateDefaultRgbToCmyk();
  // An empty transform is not remembered as a failure: the next call tries to make it again.
  if (!rgb_to_cmyk_) return PDF_RGBToCMYK(rgb[0], rgb[1], rgb[2], c, m, y, k);
  rgb_to_cmyk_.TranslateToCmyk(rgb, c, m, y, k);
}

bool CPDF_DeviceCS::FromCmyk(float* values, float c, float m, float y, float k) const {
  switch (family()) {
    // Refused with `values` untouched.
    case kDeviceGray: return false;
    case kDeviceRgb: Codec_CmykToRgbFloat(c, m, y, k, values, values + 1, values + 2); return true;
    default: std::ranges::copy(std::array{c, m, y, k}, values); return true;
  }
}

void CPDF_DeviceCS::RowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t, int32_t,
                             PDF_RenderIntent, bool unmanaged) {
  if (family() == kDeviceGray) return GrayRowToBgr(dest, src, pixels);
  if (family() == kDeviceRgb) return PDF_RgbRowToBgr(dest, src, pixels);
  // Tested before the simple conversion, so an unmanaged row ignores that setting. Gray and RGB
  // rows ignore both.
  if (unmanaged) return MultiplyCmykRowToRgb(dest, src, pixels);
  if (IsSimpleCmykEnabled()) return SubtractCmykRowToBgr(dest, src, pixels);
  ModelCmykRowToBgr(dest, src, pixels);
}
