// The compositing formulas of ISO 32000, 11.3, in doubles from 0 to 1.

#pragma once

#include <vector>

#include "graphics/blend_type.h"

namespace simd_test {

// Blue, green, red; or inks, of which the first three are cyan, magenta and yellow.
using Color = std::vector<double>;

double IsoBlend(KV_BlendType type, double backdrop, double source);
Color IsoBlend(KV_BlendType type, const Color& backdrop, const Color& source, bool subtractive);

struct Layer {
  Color color;
  double alpha = 1;
};

// The result's colour is multiplied by its alpha.
Layer IsoComposite(KV_BlendType type, const Layer& backdrop, const Layer& source, bool subtractive);

}  // namespace simd_test
