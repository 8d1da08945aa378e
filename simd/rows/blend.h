// The blend functions of ISO 32000, 11.3.5, in exact integer arithmetic on values from 0 to 255.
// Every division truncates, and the vector kernels give the same results.

#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "graphics/blend_type.h"

namespace simd {

inline constexpr int kOpaque = 255;
inline constexpr int kSeparableBlendCount = static_cast<int>(KV_BlendType::kBurnVariant) + 1;

constexpr int Div255(int x) { return static_cast<int>(static_cast<unsigned>(x) / 255); }

// The alpha of two layers, one over the other.
constexpr int Union(int p, int q) { return p + q - Div255(p * q); }

// From `p` at weight 0 to `q` at weight 255.
constexpr int Mix(int p, int q, int weight) { return Div255((255 - weight) * p + weight * q); }

}  // namespace simd

// The function D of soft light. No entry is below its index.
inline constexpr std::array<uint8_t, 256> KVDIB_SoftLightTable = {
    0,   3,   7,   11,  15,  18,  22,  25,  29,  32,  35,  38,  41,  44,  47,  50,  53,  55,  58,
    60,  63,  65,  67,  70,  72,  74,  76,  78,  80,  82,  84,  86,  87,  89,  91,  92,  94,  96,
    97,  99,  100, 101, 103, 104, 105, 107, 108, 109, 110, 112, 113, 114, 115, 116, 117, 118, 119,
    120, 121, 122, 123, 124, 125, 126, 128, 129, 130, 131, 132, 133, 134, 135, 135, 136, 137, 138,
    139, 140, 141, 142, 143, 144, 145, 145, 146, 147, 148, 149, 150, 151, 151, 152, 153, 154, 155,
    156, 156, 157, 158, 159, 160, 160, 161, 162, 163, 164, 164, 165, 166, 167, 167, 168, 169, 170,
    170, 171, 172, 173, 173, 174, 175, 176, 176, 177, 178, 179, 179, 180, 181, 181, 182, 183, 183,
    184, 185, 186, 186, 187, 188, 188, 189, 190, 190, 191, 192, 192, 193, 194, 194, 195, 196, 196,
    197, 198, 198, 199, 199, 200, 201, 201, 202, 203, 203, 204, 204, 205, 206, 206, 207, 208, 208,
    209, 209, 210, 211, 211, 212, 212, 213, 214, 214, 215, 215, 216, 217, 217, 218, 218, 219, 220,
    220, 221, 221, 222, 222, 223, 224, 224, 225, 225, 226, 226, 227, 228, 228, 229, 229, 230, 230,
    231, 231, 232, 233, 233, 234, 234, 235, 235, 236, 236, 237, 237, 238, 238, 239, 240, 240, 241,
    241, 242, 242, 243, 243, 244, 244, 245, 245, 246, 246, 247, 247, 248, 248, 249, 249, 250, 250,
    251, 251, 252, 252, 253, 253, 254, 254, 255,
};

namespace simd {

constexpr int HardLight(int b, int s) {
  return s < 128 ? Div255(2 * b * s) : Union(b, 2 * s - 255);
}

constexpr int SoftLight(int b, int s) {
  if (s < 128) return b - (255 - 2 * s) * (255 - b) * b / (255 * 255);
  return b + Div255((KVDIB_SoftLightTable[b] - b) * (2 * s - 255));
}

constexpr int Dodge(int b, int s) { return s == 255 ? 255 : std::min(255, b * 255 / (255 - s)); }
constexpr int Burn(int b, int s) { return 255 - Dodge(255 - b, 255 - s); }

}  // namespace simd

// A type that is not separable, or not defined, answers the source. Always inlined, so that a loop
// with a constant type holds no switch.
[[gnu::always_inline]] constexpr int KVDIB_SeparableBlend(KV_BlendType type, int backdrop,
                                                          int source) {
  using enum KV_BlendType;
  switch (type) {
    case kMultiply: return simd::Div255(backdrop * source);
    case kScreen: return simd::Union(backdrop, source);
    case kOverlay: return simd::HardLight(source, backdrop);
    case kDarken: return std::min(backdrop, source);
    case kLighten: return std::max(backdrop, source);
    case kColorDodge: return simd::Dodge(backdrop, source);
    case kColorBurn: return simd::Burn(backdrop, source);
    case kHardLight: return simd::HardLight(backdrop, source);
    case kSoftLight: return simd::SoftLight(backdrop, source);
    case kDifference: return backdrop < source ? source - backdrop : backdrop - source;
    case kExclusion: return backdrop + source - simd::Div255(2 * backdrop * source);
    case kDodgeVariant: return backdrop == 0 ? 0 : simd::Dodge(backdrop, source);
    case kBurnVariant: return backdrop == 255 ? 255 : simd::Burn(backdrop, source);
    default: return source;
  }
}

// A colour on its way through a non-separable blend, where it may leave the range of a byte.
struct KVDIB_IntRgb {
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;

  bool operator==(const KVDIB_IntRgb&) const = default;
};

int KVDIB_Lum(KVDIB_IntRgb color);
int KVDIB_Sat(KVDIB_IntRgb color);
// The luminosity of `color` must lie between 0 and 255.
KVDIB_IntRgb KVDIB_ClipColor(KVDIB_IntRgb color);
KVDIB_IntRgb KVDIB_SetLum(KVDIB_IntRgb color, int luminosity);
KVDIB_IntRgb KVDIB_SetSat(KVDIB_IntRgb color, int saturation);

// Pixels and result are blue, green, red. Any type but the four answers the backdrop.
void KVDIB_NonSeparableBlend(KV_BlendType type, const uint8_t* source, const uint8_t* backdrop,
                             int32_t out[3]);

// The same for cyan, magenta, yellow, black.
void KVDIB_NonSeparableBlendCmyk(KV_BlendType type, const uint8_t* source, const uint8_t* backdrop,
                                 int32_t out[4]);
