/*
 * Turns one tint into RGB or CMYK: directly for the colorant All, otherwise through the tint
 * transform that Load sets up and then the alternate space.
 */
#include "pdf/colorspace/separation_space.h"

#include "pdf/objects/array.h"

bool CPDF_SeparationCS::Load(CPDF_Document* document, const CPDF_Array& array) {
  const CKV_ByteString name = array.GetStringAt(1);
  is_all_ = name == "All";
  // All needs no transform, since both conversions answer for it before they reach one.
  if (!is_all_ && name != "None") LoadTintTransform(document, array);
  return names_.Add(name);
}

bool CPDF_SeparationCS::ToRgb(float* values, float& r, float& g, float& b,
                              PDF_RenderIntent intent) {
  float tint = values[0];
  if (is_all_) {
    // A tint is an amount of ink, so it darkens: 0.25 gives 0.75 in each channel.
    r = g = b = 1 - tint;
    return true;
  }
  // Held until the alternate space has read the transformed colour.
  const CKV_ScopedLock lock(mutex());
  float* color = TransformTints({&tint, 1});
  return color && alternate_->ToRgb(color, r, g, b, intent);
}

bool CPDF_SeparationCS::ToCmyk(float* values, float& c, float& m, float& y, float& k,
                               PDF_RenderIntent intent, bool convert_gray_alternate) {
  float tint = values[0];
  if (is_all_) {
    c = m = y = k = tint;
    return true;
  }
  const CKV_ScopedLock lock(mutex());
  float* color = TransformTints({&tint, 1});
  if (!color) return false;
  if (convert_gray_alternate || alternate_->family() != PDF_ColorSpaceFamily::kDeviceGray)
    return alternate_->ToCmykWithFallback(color, c, m, y, k, intent);
  c = m = y = 0;
  k = color[0];
  return true;
}
