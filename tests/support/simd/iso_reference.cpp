#include "tests/support/simd/iso_reference.h"

#include <algorithm>
#include <cmath>

namespace simd_test {
namespace {

using enum KV_BlendType;

double Lum(const Color& c) { return 0.3 * c[2] + 0.59 * c[1] + 0.11 * c[0]; }
double Sat(const Color& c) { return std::ranges::max(c) - std::ranges::min(c); }

Color SetLum(Color c, double l) {
  const double shift = l - Lum(c);
  for (double& v : c) v += shift;
  const double n = std::ranges::min(c), x = std::ranges::max(c);
  // Rounding may put a gray a hair outside.
  constexpr double kHair = 1e-9;
  for (double& v : c) {
    if (n < -kHair) v = l + (v - l) * l / (l - n);
    if (x > 1 + kHair) v = l + (v - l) * (1 - l) / (x - l);
  }
  return c;
}

Color SetSat(Color c, double s) {
  const double n = std::ranges::min(c), range = Sat(c);
  for (double& v : c) v = range > 0 ? (v - n) * s / range : 0;
  return c;
}

Color Complement(Color c) {
  for (double& v : c) v = 1 - v;
  return c;
}

}  // namespace

double IsoBlend(KV_BlendType type, double b, double s) {
  switch (type) {
    case kMultiply: return b * s;
    case kScreen: return b + s - b * s;
    case kOverlay: return IsoBlend(kHardLight, s, b);
    case kDarken: return std::min(b, s);
    case kLighten: return std::max(b, s);
    case kColorDodge: return s < 1 ? std::min(1.0, b / (1 - s)) : 1;
    case kColorBurn: return s > 0 ? 1 - std::min(1.0, (1 - b) / s) : 0;
    case kHardLight: return s <= 0.5 ? b * 2 * s : IsoBlend(kScreen, b, 2 * s - 1);
    case kSoftLight: {
      const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
      return s <= 0.5 ? b - (1 - 2 * s) * b * (1 - b) : b + (2 * s - 1) * (d - b);
    }
    case kDifference: return std::abs(b - s);
    case kExclusion: return b + s - 2 * b * s;
    case kDodgeVariant: return b == 0 ? 0 : b >= 1 - s ? 1 : b / (1 - s);
    case kBurnVariant: return b == 1 ? 1 : 1 - b >= s ? 0 : 1 - (1 - b) / s;
    default: return s;
  }
}

Color IsoBlend(KV_BlendType type, const Color& b, const Color& s, bool subtractive) {
  if (subtractive && !KV_IsSeparableBlend(type)) {
    const Color light =
        IsoBlend(type, Complement({b[2], b[1], b[0]}), Complement({s[2], s[1], s[0]}), false);
    return {1 - light[2], 1 - light[1], 1 - light[0], type == kLuminosity ? s[3] : b[3]};
  }
  if (subtractive) return Complement(IsoBlend(type, Complement(b), Complement(s), false));
  switch (type) {
    case kHue: return SetLum(SetSat(s, Sat(b)), Lum(b));
    case kSaturation: return SetLum(SetSat(b, Sat(s)), Lum(b));
    case kColor: return SetLum(s, Lum(b));
    case kLuminosity: return SetLum(b, Lum(s));
    default: break;
  }
  Color result(b.size());
  for (size_t c = 0; c < b.size(); ++c) result[c] = IsoBlend(type, b[c], s[c]);
  return result;
}

Layer IsoComposite(KV_BlendType type, const Layer& backdrop, const Layer& source,
                   bool subtractive) {
  const double ab = backdrop.alpha, as = source.alpha;
  Layer result{IsoBlend(type, backdrop.color, source.color, subtractive), ab + as - ab * as};
  for (size_t c = 0; c < result.color.size(); ++c) {
    result.color[c] = (1 - as) * ab * backdrop.color[c] + (1 - ab) * as * source.color[c] +
                      ab * as * result.color[c];
  }
  return result;
}

}  // namespace simd_test
