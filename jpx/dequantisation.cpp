/*
 * Turns value words, each a sign bit and twice a magnitude, into coefficients, and works out the
 * band steps that this needs. JpxLib_SetupBandSteps stores a step and a count of magnitude bits in
 * each band of a tile. MakeDequantiser folds a step and a gain into one float and one fixed-point
 * factor, and JpxLib_ConvertCodeBlock applies the one that the sample format calls for. The two
 * reversible formats use neither factor.
 */
#include "jpx/dequantisation.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "jpx/coding_passes.h"
#include "jpx/samples.h"

namespace {

using jpx::kValueSign;
using jpx::SampleFormat;

// A value word holds twice the magnitude, and a fixed-point product drops 16 bits.
constexpr int kFloatStepBits = jpx::kFloatScaleBits - 1;
constexpr int kFixedStepBits = jpx::kFixedScaleBits - 1 + 16;

JpxLib_Quantization::Step BandStep(const JpxLib_Quantization& quantization, int resolution,
                                   int band) {
  // Resolution 0 has a single band and each later one has three, so resolution 2 uses steps 4 to
  // 6.
  if (resolution == 0) return quantization.steps[0];
  if (quantization.style != JpxLib_Quantization::Style::kDerived)
    return quantization.steps[3 * resolution - 2 + band];
  // Only one step is stored in this style. With a stored exponent of 9, resolution 1 gets 9 and
  // resolution 2 gets 8, all with the same mantissa.
  JpxLib_Quantization::Step step = quantization.steps[0];
  step.exponent = static_cast<int16_t>(step.exponent - resolution + 1);
  return step;
}

// The rows that meet in the component transform must have one scale.
int ScaleGuardBits(const JpxLib_Tile& tile, std::span<const jpx::ComponentStyle> styles, size_t c) {
  // Guard bits of 1, 2 and 2 give all three transformed components 2, while later components keep
  // their own.
  if (!tile.style.component_transform || c >= jpx::kTransformedComponents)
    return styles[c].quantization.guard_bits;
  return std::max({styles[0].quantization.guard_bits, styles[1].quantization.guard_bits,
                   styles[2].quantization.guard_bits});
}

// T.800 Annex H: only magnitudes of at least 2^shift belong to the region of interest.
void UndoRoiShift(std::span<uint32_t> values, int shift) {
  if (shift >= jpx::kMaxBitPlanes) return;
  for (uint32_t& value : values) {
    // The test is against 2 because words are doubled. With a shift of 4, word 96 (magnitude 48)
    // becomes 6 (magnitude 3), but word 30 (magnitude 15) gives 1 and stays as it was.
    const uint32_t lowered = (value & ~kValueSign) >> shift;
    if (lowered >= 2) value = (value & kValueSign) | lowered;
  }
}

// The arithmetic shift makes `sign` 0 or -1, and with -1 the exclusive-or and subtraction negate:
// 6 becomes -7, then -6.
constexpr int32_t WithSignOf(uint32_t value, uint32_t magnitude) {
  const int32_t sign = static_cast<int32_t>(value) >> 31;
  return (static_cast<int32_t>(magnitude) ^ sign) - sign;
}

template <typename Sample>
void JpxLib_ConvertReversible(std::span<const uint32_t> values, Sample* __restrict out) {
  // Halving before the sign is applied rounds towards zero, so a word of 7 gives 3 or -3.
  for (const uint32_t value : values)
    *out++ = static_cast<Sample>(WithSignOf(value, (value & ~kValueSign) >> 1));
}

void JpxLib_ConvertFixed(std::span<const uint32_t> values, int32_t step, int16_t* __restrict out) {
  for (const uint32_t value : values)
    *out++ =
        static_cast<int16_t>(jpx::WrapMultiply(WithSignOf(value, value & ~kValueSign), step) >> 16);
}

void JpxLib_ConvertFloat(std::span<const uint32_t> values, float step, float* __restrict out) {
  // The lowest bit is kept here as half a step: a word of 7 counts as 3.5 steps, since the factor
  // already includes the halving.
  for (const uint32_t value : values)
    *out++ = static_cast<float>(WithSignOf(value, value & ~kValueSign)) * step;
}

}  // namespace

jpx::Dequantiser jpx::MakeDequantiser(SampleFormat format, int roi_shift, float step, float gain) {
  // The step is made an integer before the gain is applied, so merging the two casts could change
  // the last bits of the result.
  const auto fixed_step =
      static_cast<float>(SaturatingCast<int32_t>(std::ldexp(step, kFixedStepBits)));
  return {format, roi_shift, std::ldexp(step * gain, kFloatStepBits),
          SaturatingCast<int32_t>(static_cast<double>(fixed_step * gain) + 0.5)};
}

float JpxLib_StepSize(int exponent, int mantissa) {
  const float fraction = 1 + static_cast<float>(mantissa) / 2048;
  // A product with a normal power of two rounds once, as the scaling does, and costs much less
  // in the many tiny tile-components of a tile.
  constexpr int kExponentBias = 127, kFractionBits = 23;
  if (exponent <= -kExponentBias || exponent >= kExponentBias - 1)
    return std::ldexp(fraction, -exponent);
  // Exponent 3 and mantissa 1024 give 1.5 times 0.125, which is 0.1875.
  const auto power = static_cast<uint32_t>(kExponentBias - exponent) << kFractionBits;
  return fraction * std::bit_cast<float>(power);
}

void JpxLib_SetupBandSteps(JpxLib_Tile& tile, std::span<const jpx::ComponentStyle> styles) {
  for (size_t c = 0; c < styles.size(); ++c) {
    JpxLib_TileComponent& component = tile.components[c];
    const JpxLib_Quantization& quantization = styles[c].quantization;
    component.scale_guard_bits = ScaleGuardBits(tile, styles, c);
    const int end = component.first_resolution + static_cast<int>(component.resolutions.size());
    for (int r = component.first_resolution; r < end; ++r) {
      for (int b = 0; b < component.At(r).band_count; ++b) {
        jpx::Subband& band = component.At(r).bands[b];
        const auto [exponent, mantissa] = BandStep(quantization, r, b);
        const int gain_bits = IsHighAcross(band.orientation) + IsHighDown(band.orientation);
        // The bit count depends on the component's own guard bits, but the step on those of its
        // scale. With 2 of its own, a scale of 3 and exponent 10, an HH band has 11 magnitude bits
        // and a step exponent of 3 + 10 - 2 = 11.
        band.magnitude_bits = exponent + quantization.guard_bits - 1;
        band.step = JpxLib_StepSize(component.scale_guard_bits + exponent - gain_bits, mantissa);
      }
    }
  }
}

int JpxLib_MaxBandBitPlanes(const JpxLib_Quantization& quantization, int levels) {
  // Derived exponents fall with the resolution, so the highest is that of the lowest two.
  if (quantization.style == JpxLib_Quantization::Style::kDerived) levels = std::min(levels, 1);
  // Starting at 0 keeps the result from going negative when exponent and guard bits are both 0.
  int bits = 0;
  for (int r = 0; r <= levels; ++r) {
    for (int b = 0; b < (r == 0 ? 1 : 3); ++b)
      bits = std::max(bits, BandStep(quantization, r, b).exponent + quantization.guard_bits - 1);
  }
  return bits;
}

void JpxLib_ConvertCodeBlock(const jpx::Dequantiser& dequantiser, std::span<uint32_t> values,
                             void* coefficients) {
  // This must come first, as it works in place on words that still have their sign and magnitude
  // apart.
  if (dequantiser.roi_shift > 0) UndoRoiShift(values, dequantiser.roi_shift);
  switch (dequantiser.format) {
    case SampleFormat::kInt16:
      return JpxLib_ConvertReversible(values, static_cast<int16_t*>(coefficients));
    case SampleFormat::kInt32:
      return JpxLib_ConvertReversible(values, static_cast<int32_t*>(coefficients));
    case SampleFormat::kFixed16:
      return JpxLib_ConvertFixed(values, dequantiser.fixed_step,
                                 static_cast<int16_t*>(coefficients));
    case SampleFormat::kFloat:
      return JpxLib_ConvertFloat(values, dequantiser.float_step, static_cast<float*>(coefficients));
  }
}
