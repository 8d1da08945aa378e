#include "pdf/colorspace/colorant_space.h"

#include <algorithm>

#include "pdf/colorspace/color_space_loader.h"
#include "pdf/objects/array.h"

void CPDF_ColorantCS::GetComponentRange(size_t, float& default_value, float& min,
                                        float& max) const {
  min = 0;
  default_value = max = 1;
}

void CPDF_ColorantCS::LoadTintTransform(CPDF_Document* document, const CPDF_Array& array) {
  alternate_ = pdf::LoadAlternateSpace(document, array.GetDirectAt(2));
  if (!alternate_) return;
  function_ = PDF_LoadFunction(document, array.GetDirectAt(3));
  if (function_ && function_->output_count() < alternate_->component_count()) function_ = nullptr;
}

float* CPDF_ColorantCS::TransformTints(std::span<float> tints) {
  if (!alternate_) return nullptr;
  if (!function_) {
    if (!results_.Resize(alternate_->component_count())) return nullptr;
    std::ranges::fill(results_, tints[0]);
    return results_.data();
  }
  size_t count = 0;
  if (tints.size() != function_->input_count() || !results_.Resize(function_->output_count()) ||
      !function_->Call(tints, results_.span(), count))
    return nullptr;
  return results_.data();
}
