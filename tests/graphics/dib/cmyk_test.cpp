/*
 * Checks the conversion of CMYK inks to RGB against fixed colors, for smoothness between
 * neighboring ink levels, and for float inks out of range.
 */
#include "graphics/dib/cmyk.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "graphics/dib/dib_format.h"

namespace {

using Rgb = std::array<int, 3>;

Rgb ToRgb(std::array<int, 4> inks) {
  uint8_t r, g, b;
  Codec_CmykToRgb(inks[0], inks[1], inks[2], inks[3], &r, &g, &b);
  return {r, g, b};
}

TEST(Cmyk, GivesTheReferenceColorsAlsoWhenRepeated) {
  // In the last row 256, 512 and -256 are all 0 in their low byte, and the result is a
  // near-neutral gray.
  const std::pair<std::array<int, 4>, Rgb> cases[] = {
      {{0, 0, 0, 0}, {255, 255, 255}},      {{255, 255, 255, 255}, {0, 0, 0}},
      {{0, 0, 0, 255}, {36, 32, 33}},       {{0, 0, 0, 40}, {218, 219, 221}},
      {{15, 0, 0, 0}, {238, 248, 254}},     {{16, 0, 0, 0}, {237, 248, 254}},
      {{192, 16, 48, 16}, {0, 168, 191}},   {{160, 0, 0, 0}, {55, 198, 244}},
      {{224, 0, 0, 0}, {0, 180, 240}},      {{0, 0, 0, 96}, {173, 174, 178}},
      {{256, 512, -256, 224}, {71, 71, 73}}};
  for (const auto& [inks, rgb] : cases) {
    EXPECT_EQ(ToRgb(inks), rgb);
    EXPECT_EQ(ToRgb(inks), rgb);
  }
}

TEST(Cmyk, ChangesLittleFromOneInkLevelToTheNext) {
  std::mt19937 random(1);
  for (int round = 0; round < 20000; ++round) {
    std::array<int, 4> inks;
    // The remainder is at most 254, so the increment below cannot pass 255.
    for (int& ink : inks) ink = random() % 255;
    const Rgb before = ToRgb(inks);
    ++inks[round % 4];
    const Rgb after = ToRgb(inks);
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(after[c], before[c], 16) << round;
  }
}

TEST(Cmyk, FloatFormClampsItsInks) {
  float r, g, b;
  // The first three inks count as 0 and the last as 1, which gives the color listed above for
  // black ink 255 alone.
  Codec_CmykToRgbFloat(-0.5f, NAN, -INFINITY, 1.01f, &r, &g, &b);
  EXPECT_FLOAT_EQ(r, 36 / 255.0f);
  EXPECT_FLOAT_EQ(g, 32 / 255.0f);
  EXPECT_FLOAT_EQ(b, 33 / 255.0f);
}

}  // namespace
