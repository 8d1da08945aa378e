/*
 * Keeps a colour's space, pattern, component buffer and flags in step whenever one of them is
 * replaced. The setters that change the space drop the old value before they ask the new space for
 * a buffer, so a failed allocation leaves a space without a value. HasValue() reports that state,
 * and the readers and SetValue() test it before they touch the buffer. Writes go through
 * MutableData(), as the block may be shared with copies of this colour.
 */
#include "pdf/colorspace/color_value.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/memory/heap_array.h"
#include "pdf/colorspace/color_rows.h"

std::span<const float> CPDF_ColorValue::values() const {
  if (!HasValue()) return {};
  // A pattern may come with fewer components than the buffer holds: with 3 given, the span has
  // three, whatever the size of the buffer.
  const std::span<const float> buffer = buffer_.span();
  return space_->IsPattern() ? buffer.first(pattern_component_count_) : buffer;
}

void CPDF_ColorValue::SetColorSpace(CPDF_ColorSpace* space) {
  // Worked out before space_ changes, as HasValue() reads it.
  const bool keep_value = HasValue() && space == space_.get();
  // Assigned ahead of the early return, so that the caller's use is taken over even when the value
  // stays.
  space_ = PDF_ColorSpaceUse(space);
  if (keep_value) return;
  ReleaseValue();
  has_value_ = initial_ = space && space->NewValueBuffer(buffer_);
  if (has_value_) space->FillDefaultValues(buffer_.MutableData());
}

void CPDF_ColorValue::SetValue(std::span<const float> values) {
  const std::span<const float> current = buffer_.span();
  // For a space of three components, two values change nothing, and of four the last is dropped.
  if (!HasValue() || space_->IsPattern() || values.size() < current.size()) return;
  values = values.first(current.size());
  // The same components leave a shared block shared.
  if (std::ranges::equal(values, current)) return;
  float* buffer = buffer_.MutableData();
  if (!buffer) return;
  std::ranges::copy(values, buffer);
  initial_ = false;
}

void CPDF_ColorValue::SetNewValue(CPDF_ColorSpace* space, std::span<const float> values) {
  ReleaseValue();
  space_ = PDF_ColorSpaceUse(space);
  has_value_ = space && space->NewValueBuffer(buffer_);
  if (!has_value_) return;
  float* buffer = buffer_.MutableData();  // a fresh block, held by no other colour
  initial_ = space->IsPattern() || values.size() < buffer_.size();
  if (initial_) return space->FillDefaultValues(buffer);
  std::copy_n(values.begin(), buffer_.size(), buffer);
}

void CPDF_ColorValue::SetPatternValue(CPDF_Pattern* pattern, std::span<const float> values) {
  // Made first, so that each early return gives the pattern back.
  PDF_PatternUse use(pattern);
  if (values.size() > kMaxPatternComponents) return;
  if (!HasValue() || !space_->IsPattern())
    SetColorSpace(PDF_GetStockColorSpace(PDF_ColorSpaceFamily::kPattern));
  if (!HasValue()) return;
  float* buffer = buffer_.MutableData();
  if (!buffer) return;
  // The pattern and its count change only once the buffer can be written, so a failure there keeps
  // the old pattern whole.
  pattern_ = std::move(use);
  pattern_component_count_ = values.size();
  std::ranges::copy(values, buffer);
  initial_ = false;
}

void CPDF_ColorValue::Copy(const CPDF_ColorValue& other) {
  // ReleaseValue() would otherwise wipe the source of the copy.
  if (this == &other) return;
  ReleaseValue();
  space_ = other.space_;
  has_value_ = other.HasValue();
  if (!has_value_) return;
  buffer_ = other.buffer_;
  pattern_ = other.pattern_;
  pattern_component_count_ = other.pattern_component_count_;
  initial_ = other.initial_;
}

void CPDF_ColorValue::ReleaseValue() {
  pattern_ = {};
  buffer_.Reset();
  pattern_component_count_ = 0;
  has_value_ = initial_ = false;
}

void CPDF_ColorValue::ReleaseColorSpace() {
  // A space without a document stays. Dropping the space is enough to make HasValue() false.
  if (space_ && space_->document()) space_ = {};
}

bool CPDF_ColorValue::ToRgbInt(int32_t& r, int32_t& g, int32_t& b, PDF_RenderIntent intent) const {
  float red = 0, green = 0, blue = 0;
  if (!HasValue()) return false;
  // A space may clamp the components as it converts them (DeviceCMYK does), so it converts a copy:
  // this colour's own components, which other colours may share, stay as they were set.
  std::array<float, kMaxPatternComponents> few = {};  // what a pattern keeps, and most spaces
  HeapArray<float> many;
  float* components = few.data();
  if (buffer_.size() > few.size()) {
    if (!many.Assign(buffer_.span())) return false;
    components = many.data();
  } else {
    std::ranges::copy(buffer_.span(), few.begin());
  }
  // On failure r, g and b are left as the caller had them.
  if (!space_->ToRgb(components, red, green, blue, intent)) return false;
  r = pdf::ChannelToByte(red, pdf::kRound);
  g = pdf::ChannelToByte(green, pdf::kRound);
  b = pdf::ChannelToByte(blue, pdf::kRound);
  return true;
}
