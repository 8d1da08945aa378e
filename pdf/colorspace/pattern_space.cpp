/*
 * Reads the base space of a Pattern array and passes the colour conversions on to it.
 */
#include "pdf/colorspace/pattern_space.h"

#include "pdf/doc_page_data.h"
#include "pdf/objects/array.h"

namespace {

constexpr float kPlaceholderGray = 0.75f;

}  // namespace

bool CPDF_PatternCS::Load(CPDF_Document* document, const CPDF_Array& array) {
  const CPDF_Object* base = array.GetDirectAt(1);
  // An array that names itself as its base is refused before the lookup.
  if (!base || base == &array) return false;
  base_ = PDF_ColorSpaceUse(PDF_GetColorSpace(document, base));
  // Without a base the space still loads, and keeps the single component its constructor gave it.
  if (!base_) return true;
  // One more than the base has: over DeviceRGB, 3 + 1 = 4.
  component_count_ = base_->component_count() + 1;
  return !base_->IsPattern() && base_->component_count() <= kMaxPatternComponents;
}

bool CPDF_PatternCS::ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) {
  if (base_) return base_->ToRgb(values, r, g, b, intent);
  // The caller gets this grey even though the answer is false.
  r = g = b = kPlaceholderGray;
  return false;
}

bool CPDF_PatternCS::ToCmyk(float* values, float& c, float& m, float& y, float& k,
                            PDF_RenderIntent intent, bool convert_gray_alternate) {
  return base_ && base_->ToCmykWithFallback(values, c, m, y, k, intent, convert_gray_alternate);
}
