// The rendering intents (ISO 32000-1, 8.6.5.8). ICC.1 numbers them differently.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PDF_RenderIntent : int32_t {
  kRelativeColorimetric = 0,
  kAbsoluteColorimetric = 1,
  kSaturation = 2,
  kPerceptual = 3,
};

inline constexpr size_t kRenderIntentCount = 4;
