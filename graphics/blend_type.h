// The blend modes of ISO 32000, 11.3.5: recorded by the graphic state, applied by row compositing.

#pragma once

#include <cstdint>

enum class KV_BlendType : int32_t {
  kNormal = 0,
  kMultiply = 1,
  kScreen = 2,
  kOverlay = 3,
  kDarken = 4,
  kLighten = 5,
  kColorDodge = 6,
  kColorBurn = 7,
  kHardLight = 8,
  kSoftLight = 9,
  kDifference = 10,
  kExclusion = 11,
  // Dodge and burn as PDF 2.0 has them: a black (for burn, a white) backdrop always stays.
  kDodgeVariant = 12,
  kBurnVariant = 13,

  kHue = 21,
  kSaturation = 22,
  kColor = 23,
  kLuminosity = 24,
};

// Whether the type blends each channel by itself.
constexpr bool KV_IsSeparableBlend(KV_BlendType type) { return type < KV_BlendType::kHue; }
