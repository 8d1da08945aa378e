#include "pdf/colorspace/srgb.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/numeric.h"
#include "pdf/colorspace/color_rows.h"

namespace {

// Linear light has ten bits. The table has an entry for each of the darkest levels, where the curve
// is steep, and for every fourth of the others.
constexpr size_t kMaxLevel = 1023;
constexpr size_t kFineLevels = 192;
constexpr size_t kCoarseStep = 4;
constexpr size_t kCoarseOffset = kFineLevels - kFineLevels / kCoarseStep;

constexpr double IntegerPower(double base, int exponent) {
  double power = 1;
  while (exponent-- > 0) power *= base;
  return power;
}

constexpr double Encode(double linear) {
  if (linear <= 0.0031308) return 12.92 * linear;
  // The power 1 / 2.4 is the twelfth root of the fifth power, which Newton's method finds.
  const double fifth_power = IntegerPower(linear, 5);
  double root = 1;
  for (double next; (next = (11 * root + fifth_power / IntegerPower(root, 11)) / 12) < root;)
    root = next;
  return 1.055 * root - 0.055;
}

constexpr auto PDF_SrgbGammaTable = [] {
  std::array<uint8_t, kCoarseOffset + kMaxLevel / kCoarseStep + 1> table = {};
  for (size_t i = 0; i < table.size(); ++i) {
    const double linear = i < kFineLevels ? 1.0 * i / kMaxLevel : (i - kCoarseOffset) / 255.0;
    table[i] = static_cast<uint8_t>(255 * Encode(linear) + 0.5);
  }
  return table;
}();

}  // namespace

float PDF_SrgbGammaLookup(float linear) {
  const auto level = SaturatingCast<size_t>(pdf::ClampToUnit(linear) * kMaxLevel);
  return PDF_SrgbGammaTable[level < kFineLevels ? level : level / kCoarseStep + kCoarseOffset] /
         255.0f;
}

void PDF_XYZToSRGB(float x, float y, float z, float& r, float& g, float& b) {
  r = PDF_SrgbGammaLookup(3.241f * x - 1.5374f * y - 0.4986f * z);
  g = PDF_SrgbGammaLookup(1.876f * y - 0.9692f * x + 0.0416f * z);
  b = PDF_SrgbGammaLookup(0.0556f * x - 0.204f * y + 1.057f * z);
}
