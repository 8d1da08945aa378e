// One-dimensional wavelet synthesis by lifting (T.800 F.3.8), for each of the sample formats.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "jpx/geometry.h"
#include "jpx/samples.h"

namespace jpx {

// The even steps change the low-pass samples, the odd steps the high-pass ones.
constexpr int LiftingSteps(SampleFormat format) { return IsReversible(format) ? 2 : 4; }

// The new value of `x` between its neighbours `a` and `b`. The 9/7 steps are delta, gamma, beta and
// alpha; its scaling by K is part of the dequantisation.
template <SampleFormat kFormat, int kStep, typename Sample = SampleOf<kFormat>>
constexpr Sample LiftSample(Sample x, Sample a, Sample b) {
  if constexpr (kFormat == SampleFormat::kFloat) {
    constexpr std::array<float, 4> kFactors = {0.44350687f, 0.8829111f, -0.052980117f, -1.5861343f};
    return x - (a + b) * kFactors[kStep];
  } else if constexpr (kFormat == SampleFormat::kFixed16) {
    constexpr std::array<int32_t, 4> kFactors = {29066, 57862, -3472, -103949};
    return static_cast<Sample>(x - RoundFixed(WrapMultiply(a + b, kFactors[kStep])));
  } else if constexpr (kStep == 0) {
    return static_cast<Sample>(WrapSubtract(x, WrapAdd(WrapAdd(a, b), 2) >> 2));
  } else {
    return static_cast<Sample>(WrapAdd(x, WrapAdd(a, b) >> 1));
  }
}

// The loop that all lifting runs in, across and down. The compiler vectorises it.
template <SampleFormat kFormat, int kStep, typename Sample = SampleOf<kFormat>>
void LiftRow(Sample* __restrict x, const Sample* a, const Sample* b, size_t count) {
  for (size_t i = 0; i < count; ++i) x[i] = LiftSample<kFormat, kStep>(x[i], a[i], b[i]);
}

// Calls `body.operator()<step>()` for the steps in order.
template <SampleFormat kFormat, typename Body>
void ForEachLiftingStep(Body body) {
  [&]<int... kSteps>(std::integer_sequence<int, kSteps...>) {
    (body.template operator()<kSteps>(), ...);
  }
  (std::make_integer_sequence<int, LiftingSteps(kFormat)>());
}

// A signal of one sample at an odd position (T.800 F.3.6).
template <typename Sample>
constexpr Sample HalveSample(Sample x) {
  if constexpr (std::is_floating_point_v<Sample>) {
    return x * 0.5f;
  } else {
    return static_cast<Sample>(x >> 1);
  }
}

// The samples of scratch space that JpxLib_HorizontalSynthesis needs beyond the width.
inline constexpr int kSynthesisPadding = 4;

}  // namespace jpx

// Makes the samples `columns` of one row from its low-pass and high-pass halves.
template <jpx::SampleFormat kFormat, typename Sample = jpx::SampleOf<kFormat>>
void JpxLib_HorizontalSynthesis(jpx::Range columns, const Sample* low, const Sample* high,
                                Sample* scratch, Sample* __restrict out) {
  const size_t odd_start = columns.begin & 1;
  if (columns.size() == 1) {
    out[0] = odd_start ? jpx::HalveSample(high[0]) : low[0];
    return;
  }
  // The two halves, each with a sample of room at both ends for the symmetric extension.
  const std::array<size_t, 2> counts = {static_cast<size_t>(columns.Half(false).size()),
                                        static_cast<size_t>(columns.Half(true).size())};
  const std::array<Sample*, 2> halves = {scratch + 1, scratch + counts[0] + 3};
  std::copy_n(low, counts[0], halves[0]);
  std::copy_n(high, counts[1], halves[1]);

  jpx::ForEachLiftingStep<kFormat>([&]<int kStep>() {
    constexpr size_t kOwn = kStep % 2;
    Sample* other = halves[1 - kOwn];
    other[-1] = other[0];
    other[counts[1 - kOwn]] = other[counts[1 - kOwn] - 1];
    const Sample* left = kOwn == odd_start ? other - 1 : other;
    jpx::LiftRow<kFormat, kStep>(halves[kOwn], left, left + 1, counts[kOwn]);
  });

  const Sample* first = halves[odd_start];
  const Sample* second = halves[1 - odd_start];
  const size_t pairs = counts[1 - odd_start];
  for (size_t i = 0; i < pairs; ++i) {
    out[2 * i] = first[i];
    out[2 * i + 1] = second[i];
  }
  if (counts[odd_start] > pairs) out[2 * pairs] = first[pairs];
}
