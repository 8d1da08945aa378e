/*
 * Turns synthesised rows of integers, fixed-point numbers or floats into clamped integer samples,
 * and undoes the two colour transforms. ToSamples picks a routine by format and hands it a
 * SampleRange, which does the clamping and the level shift. The inverse transforms run a per-pixel
 * function over three rows through TransformRows; their output keeps the format of the input and
 * so still has to go through ToSamples. No state is kept between calls.
 */
#include "jpx/sample_conversion.h"

#include <algorithm>
#include <cmath>

namespace jpx {
namespace {

// The samples of a depth while they are still centred on 0, and what is added to them in the end.
struct SampleRange {
  // Depth 8 gives -128 to 127, and a shift of 128 if unsigned. The unsigned shift and WrapSubtract
  // are there for depth 32, where the plain int32 sums would overflow. Members are initialised in
  // the order of declaration, and the later ones use the earlier.
  explicit SampleRange(const Component& component)
      : max(static_cast<int32_t>((uint32_t{1} << (component.depth - 1)) - 1)),
        min(-max - 1),
        level_shift(component.is_signed ? 0 : WrapSubtract(0, min)) {}

  // Clamps first, while the value is still centred: at depth 8 unsigned, 200 becomes 127 and then
  // 255.
  int32_t Finish(int32_t value) const { return WrapAdd(std::clamp(value, min, max), level_shift); }

  int32_t max;
  int32_t min;
  int32_t level_shift;
};

template <typename Sample>
void JpxLib_LevelShiftInt(const Sample* __restrict row, const SampleRange range,
                          std::span<int32_t> samples) {
  for (int32_t& sample : samples) sample = range.Finish(*row++);
}

void JpxLib_DenormaliseShort(const int16_t* row, int fraction_bits, const SampleRange range,
                             std::span<int32_t> samples) {
  if (fraction_bits > 0) {
    // Rounds to the nearest, halves upward: with 3 fraction bits, 13 gives (13 + 4) >> 3 = 2 and
    // -12 gives -1.
    const int32_t half = 1 << (fraction_bits - 1);
    for (int32_t& sample : samples) sample = range.Finish((*row++ + half) >> fraction_bits);
  } else {
    // With no fraction bits the value has to grow instead. It is shifted in 64 bits and saturated,
    // so that a large one clamps rather than wraps.
    for (int32_t& sample : samples)
      sample = range.Finish(SaturatingCast<int32_t>(int64_t{*row++} << -fraction_bits));
  }
}

// Works on values counted from the lowest sample, where truncation rounds down. `Real` and
// `Integer` must hold all of them exactly.
template <typename Real, typename Integer>
void JpxLib_DenormaliseFloat(const float* row, int fraction_bits, const SampleRange range,
                             std::span<int32_t> samples) {
  const Real scale = std::ldexp(Real{1}, -fraction_bits);
  // At depth 8 unsigned, a scaled 5.3 becomes 5.3 + 0.5 + 128 = 133.8, truncates to 133 and gets
  // `lowest`, here 0. If signed, `lowest` is -128 and the result 5.
  const Real offset = Real{0.5} - static_cast<Real>(range.min);
  const Real top = static_cast<Real>(range.max) - static_cast<Real>(range.min);
  const int32_t lowest = range.Finish(range.min);
  for (int32_t& sample : samples) {
    Real value = static_cast<Real>(*row++) * scale + offset;
    value = value > 0 ? value : 0;  // also when it is not a number
    // Must precede the cast, since converting a float outside the integer's range is undefined.
    value = value < top ? value : top;
    sample = WrapAdd(static_cast<int32_t>(static_cast<Integer>(value)), lowest);
  }
}

// The output rows are declared __restrict and so must not overlap the inputs: no transforming in
// place.
template <typename Sample, typename Transform>
void TransformRows(const Sample* y0, const Sample* y1, const Sample* y2, size_t count,
                   Sample* __restrict red, Sample* __restrict green, Sample* __restrict blue,
                   Transform transform) {
  for (size_t i = 0; i < count; ++i) {
    const auto [r, g, b] = transform(y0[i], y1[i], y2[i]);
    red[i] = static_cast<Sample>(r);
    green[i] = static_cast<Sample>(g);
    blue[i] = static_cast<Sample>(b);
  }
}

template <typename Sample, typename Transform>
void TransformRows(const RowTriple& rows, size_t count, RowBuffer& out, Transform transform) {
  const auto row = [&](size_t component) { return static_cast<const Sample*>(rows[component]); };
  TransformRows(row(0), row(1), row(2), count, out.Row<Sample>(0), out.Row<Sample>(1),
                out.Row<Sample>(2), transform);
}

}  // namespace

void ToSamples(SampleFormat format, int scale_guard_bits, const Component& component,
               const void* row, std::span<int32_t> samples) {
  constexpr int kMaxSinglePrecisionDepth = 16;
  const SampleRange range(component);
  // The bits left over are the fraction. If the integer bits outnumber the format's scale bits,
  // the count passed on is negative.
  const int integer_bits = scale_guard_bits + component.depth;
  switch (format) {
    case SampleFormat::kInt16:
      return JpxLib_LevelShiftInt(static_cast<const int16_t*>(row), range, samples);
    case SampleFormat::kInt32:
      return JpxLib_LevelShiftInt(static_cast<const int32_t*>(row), range, samples);
    case SampleFormat::kFixed16:
      return JpxLib_DenormaliseShort(static_cast<const int16_t*>(row),
                                     kFixedScaleBits - integer_bits, range, samples);
    case SampleFormat::kFloat:
      // A float has 24 significant bits, enough for 16-bit samples with their rounding half;
      // deeper ones need double and a 64-bit integer.
      const auto denormalise = component.depth <= kMaxSinglePrecisionDepth
                                   ? JpxLib_DenormaliseFloat<float, int32_t>
                                   : JpxLib_DenormaliseFloat<double, int64_t>;
      return denormalise(static_cast<const float*>(row), kFloatScaleBits - integer_bits, range,
                         samples);
  }
}

}  // namespace jpx

void JpxLib_InverseRct(jpx::SampleFormat format, const jpx::RowTriple& rows, size_t count,
                       jpx::RowBuffer& out) {
  const auto transform = [](int32_t y0, int32_t y1, int32_t y2) {
    // The shift rounds down for negative sums too, as exact inversion needs. 100, 10, -6 give
    // green 100 - 1 = 99, red 93 and blue 109.
    const int32_t green = jpx::WrapSubtract(y0, jpx::WrapAdd(y1, y2) >> 2);
    return std::array{jpx::WrapAdd(y2, green), green, jpx::WrapAdd(y1, green)};
  };
  if (format == jpx::SampleFormat::kInt16)
    return jpx::TransformRows<int16_t>(rows, count, out, transform);
  // Anything but kInt16 is read as int32 here, so a fixed-point or float format must not be
  // passed.
  jpx::TransformRows<int32_t>(rows, count, out, transform);
}

void JpxLib_InverseIct(jpx::SampleFormat format, const jpx::RowTriple& rows, size_t count,
                       jpx::RowBuffer& out) {
  using jpx::RoundFixed;
  using jpx::WrapMultiply;
  if (format == jpx::SampleFormat::kFloat) {
    return jpx::TransformRows<float>(rows, count, out, [](double y, double cb, double cr) {
      return std::array{y + 1.402 * cr, y - 0.34413 * cb - 0.71414 * cr, y + 1.772 * cb};
    });
  }
  // The factors are those of the float branch times 65536: 1.402 becomes 91881. With 16-bit inputs
  // the two green products fit in 32 bits, but their sum and the other products may not, hence the
  // wrapping helpers.
  jpx::TransformRows<int16_t>(rows, count, out, [](int32_t y, int32_t cb, int32_t cr) {
    return std::array{y + RoundFixed(WrapMultiply(cr, 91881)),
                      y + RoundFixed(jpx::WrapAdd(cb * -22553, cr * -46802)),
                      y + RoundFixed(WrapMultiply(cb, 116130))};
  });
}
