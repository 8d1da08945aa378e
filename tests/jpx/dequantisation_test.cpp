// The quantisation step of a band, against the obvious scaling by a power of two.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "jpx/dequantisation.h"

namespace jpx_test {
namespace {

TEST(JpxDequantisation, StepSizesAreThoseOfScalingByTheirExponent) {
  // Past the normal powers of two, and into results that are subnormal or overflow.
  for (int exponent = -160; exponent <= 160; ++exponent) {
    for (int mantissa = 0; mantissa < 2048; ++mantissa) {
      const float expected = std::ldexp(1 + static_cast<float>(mantissa) / 2048, -exponent);
      ASSERT_EQ(std::bit_cast<uint32_t>(JpxLib_StepSize(exponent, mantissa)),
                std::bit_cast<uint32_t>(expected))
          << exponent << " " << mantissa;
    }
  }
}

}  // namespace
}  // namespace jpx_test
