#include "graphics/dib/cmyk.h"

#include <algorithm>
#include <cstdlib>

#include "core/numeric.h"
#include "graphics/dib/dib_format.h"

namespace {

constexpr int kInks = 4;
constexpr int kChannels = 3;
constexpr int kLevelsPerStep = 32;
constexpr int kSteps = 256 / kLevelsPerStep + 1;
constexpr int kGridPoints = kSteps * kSteps * kSteps * kSteps;

// The grid follows the Neugebauer model: a halftone is a mosaic of the sixteen solid overprints,
// each weighted by the area it covers. How much an ink covers at a level, dot gain included, is
// read for each channel from the ramp of that ink alone. Negative values lie outside sRGB, and are
// clipped only after mixing.

// clang-format off
constexpr int kRamps[kInks][kSteps][kChannels] = {
    {{255, 255, 255}, {219, 242, 253}, {185, 230, 251}, {149, 218, 249}, {109, 208, 246},
     { 55, 198, 244}, {-30, 188, 242}, {-60, 180, 240}, {-90, 173, 238}},
    {{255, 255, 255}, {252, 233, 237}, {249, 207, 222}, {247, 181, 208}, {244, 155, 194},
     {242, 128, 181}, {240, 100, 168}, {238,  65, 155}, {236,   0, 141}},
    {{255, 255, 255}, {255, 253, 225}, {255, 251, 196}, {255, 249, 171}, {255, 247, 146},
     {255, 245, 120}, {255, 244,  92}, {255, 242,  57}, {255, 241,   0}},
    {{255, 255, 255}, {225, 225, 227}, {200, 201, 203}, {173, 174, 178}, {148, 149, 153},
     {124, 125, 127}, {100, 100, 102}, { 71,  71,  73}, { 35,  31,  32}}};

// Indexed by the inks present: cyan 8, magenta 4, yellow 2, black 1.
constexpr int kOverprints[1 << kInks][kChannels] = {
    {255, 255, 255}, { 35, 31, 32}, {255, 241,  0}, { 30, 28, 0},
    {236,   0, 141}, { 32,  0, 15}, {236,  30, 35}, { 32,  0, 0},
    {-90, 173, 238}, {-10, 20, 30}, {-50, 165, 80}, {-10, 18, 5},
    { 45,  50, 145}, {  0,  0, 15}, { 55,  55, 55}, {  0,  0, 0}};
// clang-format on

constexpr double Coverage(int ink, int step, int channel) {
  const int solid = 255 - kRamps[ink][kSteps - 1][channel];
  if (solid == 0) return static_cast<double>(step) / (kSteps - 1);
  return static_cast<double>(255 - kRamps[ink][step][channel]) / solid;
}

// The colour at every 32nd level of each ink, black varying fastest.
class Grid {
 public:
  constexpr Grid() {
    for (int channel = 0; channel < kChannels; ++channel) {
      double overprints[1 << kInks] = {};
      for (int i = 0; i < 1 << kInks; ++i) overprints[i] = kOverprints[i][channel];
      double coverage[kInks][kSteps] = {};
      for (int i = 0; i < kInks * kSteps; ++i) {
        coverage[i / kSteps][i % kSteps] = Coverage(i / kSteps, i % kSteps, channel);
      }
      Mix(overprints, coverage, 0, 0, channel);
    }
  }

  const uint8_t* operator[](int point) const { return colors_[point]; }

 private:
  // The first half of `overprints` lacks `ink` and the second has it; blending the halves leaves
  // the overprints of the remaining inks.
  constexpr void Mix(const double* overprints, const double (&coverage)[kInks][kSteps], int ink,
                     int point, int channel) {
    const int half = 1 << (kInks - 1 - ink);
    double mixed[1 << (kInks - 1)] = {};
    for (int step = 0; step < kSteps; ++step) {
      for (int i = 0; i < half; ++i) {
        mixed[i] = overprints[i] + (overprints[half + i] - overprints[i]) * coverage[ink][step];
      }
      if (half > 1) {
        Mix(mixed, coverage, ink + 1, point * kSteps + step, channel);
      } else if (mixed[0] > 0) {
        colors_[point * kSteps + step][channel] = static_cast<uint8_t>(mixed[0] + 0.5);
      }
    }
  }

  uint8_t colors_[kGridPoints][kChannels] = {};
};

constexpr Grid kGrid;

constinit thread_local CKV_CmykConverter thread_converter;

int ToInkLevel(float ink) { return SaturatingCast<uint8_t>(ink * 255 + 0.5f); }

}  // namespace

// The nearest grid point, corrected along each ink's axis towards the next nearest.
uint32_t KV_CmykToArgb(uint32_t cmyk) {
  int nearest = 0;
  int to_neighbor[kInks];
  int distance[kInks];
#pragma GCC unroll 4
  for (int ink = 0, stride = 1; ink < kInks; ++ink, stride *= kSteps) {
    const int level = cmyk >> 8 * ink & 0xFF;
    const int step = (level + kLevelsPerStep / 2) / kLevelsPerStep;
    const int offset = level - step * kLevelsPerStep;
    nearest += step * stride;
    to_neighbor[ink] = offset < 0 ? -stride : stride;
    distance[ink] = std::abs(offset);
  }
  uint32_t argb = 0xFF;
#pragma GCC unroll 3
  for (int channel = 0; channel < kChannels; ++channel) {
    const int base = kGrid[nearest][channel];
    int sum = base * kLevelsPerStep;
#pragma GCC unroll 4
    for (int ink = 0; ink < kInks; ++ink) {
      sum += (kGrid[nearest + to_neighbor[ink]][channel] - base) * distance[ink];
    }
    argb = argb << 8 | std::min(std::max(sum, 0) / kLevelsPerStep, 255);
  }
  return argb;
}

void Codec_CmykToRgb(int c, int m, int y, int k, uint8_t* red, uint8_t* green, uint8_t* blue) {
  const KV_ArgbParts color = KV_SplitArgb(thread_converter.ToArgb(KV_MakeCmyk(c, m, y, k)));
  *red = static_cast<uint8_t>(color.red);
  *green = static_cast<uint8_t>(color.green);
  *blue = static_cast<uint8_t>(color.blue);
}

void Codec_CmykToRgbFloat(float c, float m, float y, float k, float* red, float* green,
                          float* blue) {
  constexpr float kUnit = 1.0f / 255;
  uint8_t r, g, b;
  Codec_CmykToRgb(ToInkLevel(c), ToInkLevel(m), ToInkLevel(y), ToInkLevel(k), &r, &g, &b);
  *red = r * kUnit;
  *green = g * kUnit;
  *blue = b * kUnit;
}
