/*
 * Blends single pixels with the hue, saturation, colour and luminosity modes, in truncating
 * integer arithmetic. Both entry points turn their bytes into red, green and blue, let BlendColors
 * combine the two colours, and convert the result back. The blend sets saturation first where it
 * needs to, then luminosity, and clipping into 0 to 255 comes last. No state is kept between
 * calls.
 */
#include "simd/rows/blend.h"

namespace {

int Lowest(KVDIB_IntRgb color) { return std::min({color.red, color.green, color.blue}); }
int Highest(KVDIB_IntRgb color) { return std::max({color.red, color.green, color.blue}); }

template <typename Function>
KVDIB_IntRgb Map(KVDIB_IntRgb color, Function function) {
  return {function(color.red), function(color.green), function(color.blue)};
}

// Saturation must be set before luminosity, because KVDIB_SetSat moves the lowest channel to 0 and
// so changes the luminosity. Other blend types leave the backdrop as it is.
KVDIB_IntRgb BlendColors(KV_BlendType type, KVDIB_IntRgb source, KVDIB_IntRgb backdrop) {
  switch (type) {
    case KV_BlendType::kHue:
      return KVDIB_SetLum(KVDIB_SetSat(source, KVDIB_Sat(backdrop)), KVDIB_Lum(backdrop));
    case KV_BlendType::kSaturation:
      return KVDIB_SetLum(KVDIB_SetSat(backdrop, KVDIB_Sat(source)), KVDIB_Lum(backdrop));
    case KV_BlendType::kColor: return KVDIB_SetLum(source, KVDIB_Lum(backdrop));
    case KV_BlendType::kLuminosity: return KVDIB_SetLum(backdrop, KVDIB_Lum(source));
    default: return backdrop;
  }
}

}  // namespace

int KVDIB_Lum(KVDIB_IntRgb color) {
  return (30 * color.red + 59 * color.green + 11 * color.blue) / 100;
}

int KVDIB_Sat(KVDIB_IntRgb color) { return Highest(color) - Lowest(color); }

KVDIB_IntRgb KVDIB_ClipColor(KVDIB_IntRgb color) {
  // Measured once, before either scaling. Colours from BlendColors have channels at most 255
  // apart, so at most one of the two branches runs.
  const int l = KVDIB_Lum(color), lowest = Lowest(color), highest = Highest(color);
  if (lowest < 0) color = Map(color, [=](int v) { return l + (v - l) * l / (l - lowest); });
  if (highest > 255)
    color = Map(color, [=](int v) { return l + (v - l) * (255 - l) / (highest - l); });
  return color;
}

// Red 255, 0, 0 has luminosity 76. Raised to 100 it becomes 279, 24, 24, which clips to 255, 35,
// 35.
KVDIB_IntRgb KVDIB_SetLum(KVDIB_IntRgb color, int luminosity) {
  const int shift = luminosity - KVDIB_Lum(color);
  return KVDIB_ClipColor(Map(color, [=](int v) { return v + shift; }));
}

KVDIB_IntRgb KVDIB_SetSat(KVDIB_IntRgb color, int saturation) {
  const int lowest = Lowest(color), range = KVDIB_Sat(color);
  // A gray has no range to stretch, and would divide by 0 below.
  if (range == 0) return {};
  return Map(color, [=](int v) { return (v - lowest) * saturation / range; });
}

void KVDIB_NonSeparableBlend(KV_BlendType type, const uint8_t* source, const uint8_t* backdrop,
                             int32_t out[3]) {
  const auto color = [](const uint8_t* bgr) { return KVDIB_IntRgb{bgr[2], bgr[1], bgr[0]}; };
  const KVDIB_IntRgb result = BlendColors(type, color(source), color(backdrop));
  out[0] = result.blue;
  out[1] = result.green;
  out[2] = result.red;
}

void KVDIB_NonSeparableBlendCmyk(KV_BlendType type, const uint8_t* source, const uint8_t* backdrop,
                                 int32_t out[4]) {
  // Inks are complements of light: cyan 0 is red 255. The results are complemented again on the
  // way out.
  const auto color = [](const uint8_t* cmy) {
    return KVDIB_IntRgb{255 - cmy[0], 255 - cmy[1], 255 - cmy[2]};
  };
  const KVDIB_IntRgb result = BlendColors(type, color(source), color(backdrop));
  out[0] = 255 - result.red;
  out[1] = 255 - result.green;
  out[2] = 255 - result.blue;
  // Black is not blended but copied, from whichever colour supplies the luminosity.
  out[3] = type == KV_BlendType::kLuminosity ? source[3] : backdrop[3];
}
