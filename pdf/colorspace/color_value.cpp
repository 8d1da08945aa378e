#include "pdf/colorspace/color_value.h"

#include <algorithm>
#include <utility>

#include "pdf/colorspace/color_rows.h"

std::span<const float> CPDF_ColorValue::values() const {
  if (!HasValue()) return {};
  return space_->IsPattern() ? buffer_.span().first(pattern_component_count_) : buffer_.span();
}

void CPDF_ColorValue::SetColorSpace(CPDF_ColorSpace* space) {
  const bool keep_value = HasValue() && space == space_.get();
  space_ = PDF_ColorSpaceUse(space);
  if (keep_value) return;
  ReleaseValue();
  has_value_ = space && space->NewValueBuffer(buffer_);
  if (has_value_) space->FillDefaultValues(buffer_.data());
}

void CPDF_ColorValue::SetValue(std::span<const float> values) {
  if (!HasValue() || space_->IsPattern() || values.size() < buffer_.size()) return;
  std::copy_n(values.begin(), buffer_.size(), buffer_.begin());
}

void CPDF_ColorValue::SetNewValue(CPDF_ColorSpace* space, std::span<const float> values) {
  ReleaseValue();
  space_ = PDF_ColorSpaceUse(space);
  has_value_ = space && space->NewValueBuffer(buffer_);
  if (!has_value_) return;
  if (space->IsPattern() || values.size() < buffer_.size())
    return space->FillDefaultValues(buffer_.data());
  std::copy_n(values.begin(), buffer_.size(), buffer_.begin());
}

void CPDF_ColorValue::SetPatternValue(CPDF_Pattern* pattern, std::span<const float> values) {
  PDF_PatternUse use(pattern);
  if (values.size() > kMaxPatternComponents) return;
  if (!HasValue() || !space_->IsPattern())
    SetColorSpace(PDF_GetStockColorSpace(PDF_ColorSpaceFamily::kPattern));
  if (!HasValue()) return;
  pattern_ = std::move(use);
  pattern_component_count_ = values.size();
  std::ranges::copy(values, buffer_.begin());
}

void CPDF_ColorValue::Copy(const CPDF_ColorValue& other) {
  if (this == &other) return;
  ReleaseValue();
  space_ = other.space_;
  has_value_ = other.HasValue() && buffer_.Assign(other.buffer_.span());
  if (!has_value_) return;
  pattern_ = other.pattern_;
  pattern_component_count_ = other.pattern_component_count_;
}

void CPDF_ColorValue::ReleaseValue() {
  pattern_ = {};
  buffer_.Reset();
  pattern_component_count_ = 0;
  has_value_ = false;
}

void CPDF_ColorValue::ReleaseColorSpace() {
  if (space_ && space_->document()) space_ = {};
}

bool CPDF_ColorValue::ToRgbInt(int32_t& r, int32_t& g, int32_t& b, PDF_RenderIntent intent) {
  float red = 0, green = 0, blue = 0;
  if (!HasValue() || !space_->ToRgb(buffer_.data(), red, green, blue, intent)) return false;
  r = pdf::ChannelToByte(red, pdf::kRound);
  g = pdf::ChannelToByte(green, pdf::kRound);
  b = pdf::ChannelToByte(blue, pdf::kRound);
  return true;
}
