#include "simd/rows/blend.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "simd/compositors/blend_modes.h"
#include "tests/support/simd/iso_reference.h"
#include "tests/support/simd/row_cases.h"

namespace simd_test {
namespace {

using enum KV_BlendType;
using Lanes = std::array<uint16_t, 8>;

__m128i All(int value) { return _mm_set1_epi16(static_cast<int16_t>(value)); }
__m128i Ramp(int first) {
  return _mm_add_epi16(All(first), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
}

Lanes LanesOf(__m128i vector) {
  Lanes lanes;
  std::memcpy(lanes.data(), &vector, sizeof vector);
  return lanes;
}

TEST(Blend, SeparableModesFollowTheStandardAndAgreeForEveryPair) {
  for (int index = 0; index < simd::kSeparableBlendCount; ++index) {
    const KV_BlendType type{index};
    const double tolerance = type == kSoftLight ? 3 : 1;
    for (int b = 0; b < 256; ++b) {
      for (int first = 0; first < 256; first += 16) {
        const simd::Group blended = KVHAL_g_SimdSeparableBlendTable[index](
            {Ramp(first), Ramp(first + 8)}, simd::Broadcast(b));
        const Lanes halves[] = {LanesOf(blended.low), LanesOf(blended.high)};
        for (int s = first; s < first + 16; ++s) {
          const int plain = KVDIB_SeparableBlend(type, b, s), vector = halves[s / 8 % 2][s % 8];
          const double exact = 255 * IsoBlend(type, b / 255.0, s / 255.0);
          if (vector != plain || std::abs(plain - exact) > tolerance) {
            FAIL() << "type " << index << ", " << s << " onto " << b << ": plain " << plain
                   << ", vector " << vector << ", exact " << exact;
          }
        }
      }
    }
  }
}

TEST(Blend, NonSeparableModesFollowTheStandardAndAgree) {
  constexpr size_t kPixels = 16384;
  const Bytes source = Levels(3 * kPixels, 1), backdrop = Levels(3 * kPixels, 2);
  const auto colors = [](const uint8_t* p) {
    return simd::Colors{All(p[0]), All(p[1]), All(p[2])};
  };
  const auto exact = [](const uint8_t* p) {
    return Color{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
  };
  for (const KV_BlendType type : {kHue, kSaturation, kColor, kLuminosity}) {
    double total_error = 0;
    for (size_t i = 0; i < source.size(); i += 3) {
      const uint8_t *s = &source[i], *b = &backdrop[i];
      int32_t plain[3];
      KVDIB_NonSeparableBlend(type, s, b, plain);
      const auto [blue, green, red] = simd::FindNonSeparableMode(type)(colors(s), colors(b));
      const int vector[] = {LanesOf(blue)[0], LanesOf(green)[3], LanesOf(red)[7]};
      const Color expected = IsoBlend(type, exact(b), exact(s), false);
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(vector[c], plain[c]) << "type " << int(type) << ", byte " << i;
        // Clipping magnifies each of two truncated luminosities by up to 1 / 0.11.
        ASSERT_NEAR(plain[c], 255 * expected[c], 19) << "type " << int(type) << ", byte " << i;
        total_error += std::abs(plain[c] - 255 * expected[c]);
      }
    }
    EXPECT_LT(total_error / source.size(), 0.75) << "type " << int(type);
  }
}

TEST(Blend, QuotientsAreTruncatedAfterTheWholeProduct) {
  EXPECT_EQ(KVDIB_SeparableBlend(kMultiply, 254, 254), 253);
  EXPECT_EQ(KVDIB_SeparableBlend(kHardLight, 200, 100), 156);
  EXPECT_EQ(KVDIB_SeparableBlend(kExclusion, 100, 2), 101);
  EXPECT_EQ(KVDIB_SeparableBlend(kSoftLight, 100, 20), 49);
  EXPECT_EQ(KVDIB_SeparableBlend(kSoftLight, 64, 255), 128);
  EXPECT_EQ(KVDIB_SeparableBlend(kColorBurn, 200, 100), 115);
  EXPECT_EQ(KVDIB_ClipColor({100, 100, 300}), (KVDIB_IntRgb{106, 106, 255}));
  EXPECT_EQ(KVDIB_SetLum({255, 0, 0}, 30), (KVDIB_IntRgb{100, 0, 0}));
  EXPECT_EQ(KVDIB_SetSat({50, 200, 149}, 100), (KVDIB_IntRgb{0, 100, 66}));
}

TEST(Primitives, DivisionsByConstantsAreExactOverTheirWholeRange) {
  for (int first = 0; first < 65536; first += 8) {
    const Lanes by_255 = LanesOf(KVHAL_SimdDiv255(Ramp(first)));
    const Lanes gray = LanesOf(KVHAL_SimdGray(Ramp(first), All(0), All(0)));
    for (int x = first; x < first + 8; ++x) {
      ASSERT_EQ(by_255[x - first], x / 255);
      ASSERT_EQ(gray[x - first], 11 * x % 65536 / 100);
    }
  }
  // The quotient never falls as the product grows, so it is enough that no step comes too early.
  for (int factor = 1; factor < 256; ++factor) {
    for (int quotient = 1; quotient <= factor; ++quotient) {
      const int reaching = (quotient * 65025 + factor - 1) / factor;
      const Lanes lanes = LanesOf(KVHAL_SimdMulDiv65025(Ramp(reaching - 1), All(factor)));
      ASSERT_TRUE(lanes[0] == quotient - 1 && lanes[1] == quotient) << reaching << " * " << factor;
    }
  }
}

}  // namespace
}  // namespace simd_test
