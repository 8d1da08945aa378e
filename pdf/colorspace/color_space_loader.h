// What colour spaces need to load the spaces that they rest on.
#pragma once

#include <cstddef>

#include "pdf/colorspace/color_space.h"

namespace pdf {

// The most spaces that may rest on one another. ISO 32000 has a use for five.
inline constexpr size_t kMaxColorSpaceDepth = 16;

// Whether this thread is in the midst of loading `array`. If so, every load on the cycle will fail.
bool ClosesColorSpaceCycle(const CPDF_Array* array);

// Null for a Pattern space too, which has no colours of its own.
PDF_OwnedColorSpace LoadAlternateSpace(CPDF_Document* document, const CPDF_Object* object);

// The stock space that an object stands for, or null.
CPDF_ColorSpace* FindStockSpace(const CPDF_Object* object);

}  // namespace pdf
