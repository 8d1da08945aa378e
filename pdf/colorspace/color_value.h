// A colour as the graphics state holds it: a space and components, or a pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pdf/colorspace/color_components.h"
#include "pdf/colorspace/color_space.h"
#include "pdf/page_data_use.h"

// It holds a use of its space and of its pattern, and so must die before their document. When
// memory runs out it keeps its space, but has no value. Copies share components of more than the
// few kept in place until one of them is given others.
class CPDF_ColorValue {
 public:
  CPDF_ColorValue() = default;
  CPDF_ColorValue(const CPDF_ColorValue& other) { Copy(other); }
  CPDF_ColorValue& operator=(const CPDF_ColorValue& other) {
    Copy(other);
    return *this;
  }
  CPDF_ColorValue(CPDF_ColorValue&&) = default;
  CPDF_ColorValue& operator=(CPDF_ColorValue&&) = default;

  CPDF_ColorSpace* color_space() const { return space_.get(); }
  CPDF_Pattern* pattern() const { return pattern_.get(); }
  bool HasValue() const { return space_ && has_value_; }

  // The components are still those its space starts with: none was set since the space was.
  bool HasInitialValue() const { return HasValue() && initial_; }

  // Of a pattern, the components that were given with it.
  std::span<const float> values() const;

  // Takes over the caller's use of `space`. Another space than the current one starts with its
  // initial colour, and null unsets the value.
  void SetColorSpace(CPDF_ColorSpace* space);

  // Ignores too few values, and any in a Pattern space.
  void SetValue(std::span<const float> values);

  // On a colour without a value, what SetColorSpace and then SetValue give, without first writing
  // the initial colour that the values replace.
  void SetNewValue(CPDF_ColorSpace* space, std::span<const float> values);

  // Takes over the caller's use of `pattern`, and changes to the stock Pattern space unless the
  // space is of that family. More than kMaxPatternComponents values change nothing.
  void SetPatternValue(CPDF_Pattern* pattern, std::span<const float> values);

  void Copy(const CPDF_ColorValue& other);
  void ReleaseValue();
  void ReleaseColorSpace();

  // Channels from 0 to 255. The space may clamp the components as it converts them.
  bool ToRgbInt(int32_t& r, int32_t& g, int32_t& b,
                PDF_RenderIntent intent = PDF_RenderIntent::kRelativeColorimetric) const;

 private:
  PDF_ColorSpaceUse space_;
  PDF_PatternUse pattern_;
  PDF_ColorComponents buffer_;
  size_t pattern_component_count_ = 0;
  bool has_value_ = false;  // the buffer cannot tell, as a space may have no components
  bool initial_ = false;
};
