/*
 * Supplies the defaults that colour spaces inherit, so that a space which overrides only ToRgb can
 * still convert whole rows to BGR and CMYK. Rows go through ConvertRow, which decodes each pixel
 * it converts with DecodePixel and hands the values to a conversion for one colour. Questions such
 * as whether a space is additive pass down the chain of underlying spaces.
 */
#include "pdf/colorspace/color_space.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pdf/colorspace/color_rows.h"

void CPDF_ColorSpace::GetComponentRange(size_t, float& default_value, float& min,
                                        float& max) const {
  default_value = min = 0;
  max = 1;
}

// A Pattern space gets room for the largest base allowed, 16 floats, rather than for its own
// component count.
size_t CPDF_ColorSpace::GetValueBufferSize() const {
  return (IsPattern() ? kMaxPatternComponents : component_count_) * sizeof(float);
}

bool CPDF_ColorSpace::NewValueBuffer(PDF_ColorComponents& buffer) const {
  return buffer.Allocate(GetValueBufferSize() / sizeof(float));
}

void CPDF_ColorSpace::FillDefaultValues(float* values) const {
  if (!values || IsPattern()) return;
  for (size_t i = 0; i < component_count_; ++i) {
    float min, max;
    GetComponentRange(i, values[i], min, max);
  }
}

bool CPDF_ColorSpace::FromRgb(float*, float, float, float) const { return false; }

bool CPDF_ColorSpace::ToCmyk(float*, float&, float&, float&, float&, PDF_RenderIntent, bool) {
  return false;
}

bool CPDF_ColorSpace::FromCmyk(float*, float, float, float, float) const { return false; }

bool CPDF_ColorSpace::ToCmykWithFallback(float* values, float& c, float& m, float& y, float& k,
                                         PDF_RenderIntent intent, bool convert_gray_alternate) {
  // A failed ToCmyk may have clamped values or written some inks. The way through RGB starts from
  // those values and overwrites all four inks.
  if (ToCmyk(values, c, m, y, k, intent, convert_gray_alternate)) return true;
  float r = 0, g = 0, b = 0;
  if (!ToRgb(values, r, g, b, intent)) return false;
  PDF_RGBToCMYK(r, g, b, c, m, y, k);
  return true;
}

void CPDF_ColorSpace::RowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t, int32_t,
                               PDF_RenderIntent intent, bool) {
  // Truncation turns 0.5 into 127, as 0.5 * 255 = 127.5, where the rounding in RowToCmyk gives
  // 128.
  ConvertRowToBgr(dest, src, pixels, intent, pdf::kTruncate);
}

void CPDF_ColorSpace::ConvertRowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels,
                                      PDF_RenderIntent intent, float rounding) {
  ConvertRow<3>(dest, src, pixels, rounding, [&](float* values, std::array<float, 3>& bgr) {
    return ToRgb(values, bgr[2], bgr[1], bgr[0], intent);
  });
}

void CPDF_ColorSpace::RowToCmyk(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t, int32_t,
                                bool source_is_bgr, PDF_RenderIntent intent, bool) {
  const bool reversed = source_is_bgr && family_ == PDF_ColorSpaceFamily::kDeviceRgb;
  ConvertRow<4>(dest, src, pixels, pdf::kRound, [&](float* values, std::array<float, 4>& cmyk) {
    if (reversed) std::swap(values[0], values[2]);
    return ToCmykWithFallback(values, cmyk[0], cmyk[1], cmyk[2], cmyk[3], intent);
  });
}

void CPDF_ColorSpace::DecodePixel(const uint8_t* pixel, float* values) const {
  for (size_t i = 0; i < component_count_; ++i) values[i] = pixel[i] / 255.0f;
}

void CPDF_ColorSpace::EnableSimpleCmyk(bool enable) {
  CountSimpleCmyk(enable);
  if (CPDF_ColorSpace* underlying = GetUnderlyingSpace()) underlying->EnableSimpleCmyk(enable);
}

void CPDF_ColorSpace::CountSimpleCmyk(bool enable) {
  const CKV_ScopedLock lock(mutex());
  // The floor of 0 keeps an unmatched disable from cancelling a later enable: a disable and then
  // an enable count 0, 1 and not -1, 0.
  simple_cmyk_count_ = std::max(simple_cmyk_count_ + (enable ? 1 : -1), 0);
}

bool CPDF_ColorSpace::IsSimpleCmykEnabled() const {
  const CKV_ScopedLock lock(mutex());
  return simple_cmyk_count_ > 0;
}

bool CPDF_ColorSpace::IsAdditive() const {
  const CPDF_ColorSpace* underlying = GetUnderlyingSpace();
  return !underlying || underlying->IsAdditive();
}

bool CPDF_ColorSpace::HasSpotColorants() const {
  const CPDF_ColorSpace* underlying = GetUnderlyingSpace();
  return underlying && underlying->HasSpotColorants();
}

// Black takes the darkness that all three channels share, and the inks cover the rest. For (0.8,
// 0.5, 0.2), k is 0.2 and c, m and y are 0, 0.375 and 0.75. Pure black has k = 1 and would divide
// 0 by 0, so its inks are set to 0.
void PDF_RGBToCMYK(float r, float g, float b, float& c, float& m, float& y, float& k) {
  k = std::min({1 - r, 1 - g, 1 - b});
  const auto ink = [k](float light) { return k == 1 ? 0 : (1 - light - k) / (1 - k); };
  c = ink(r);
  m = ink(g);
  y = ink(b);
}

void PDF_RgbRowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels) {
  for (; pixels > 0; --pixels, src += 3, dest += 3) {
    // All three bytes are read before one is written, which is what lets dest be src.
    const uint8_t bgr[] = {src[2], src[1], src[0]};
    std::memcpy(dest, bgr, sizeof bgr);
  }
}
