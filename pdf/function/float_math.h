// The runtime libraries' single-precision functions differ in the last bit. Computed in double
// precision and rounded, the results agree between platforms.
#pragma once

#include <cmath>

namespace pdf {

inline float Power(float base, float exponent) {
  if (exponent == 1) return base;
  return static_cast<float>(std::pow(double{base}, double{exponent}));
}

}  // namespace pdf
