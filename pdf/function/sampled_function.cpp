#include "pdf/function/sampled_function.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/buffers/bit_stream.h"
#include "core/numeric.h"
#include "pdf/function/function_guard.h"
#include "pdf/objects/objects.h"

namespace {

constexpr uint32_t kWordBits = 32;

// A function of one input may give its size as a plain number.
int32_t GridSize(const CPDF_Dictionary& dictionary, size_t input) {
  if (const CPDF_Array* sizes = dictionary.GetArray("Size")) return sizes->GetIntegerAt(input);
  return input == 0 ? dictionary.GetInteger("Size") : 0;
}

}  // namespace

uint32_t PDF_GetSampleBits(std::span<const uint8_t> data, uint64_t bit_position,
                           uint32_t bit_count) {
  const uint32_t kept = std::min(bit_count, kWordBits);
  CKV_BitStream bits(data);
  bits.SkipBits(bit_position + (bit_count - kept));
  return bits.GetBits(kept);
}

bool CPDF_SampledFunc::TypeInit(const CPDF_Object& object, PDF_FunctionGuard& guard) {
  if (!PDF_Cast<CPDF_Stream>(&object)) return false;
  const CPDF_Dictionary& dictionary = *object.GetDict();
  bits_per_sample_ = dictionary.GetInteger("BitsPerSample");
  sample_max_ = static_cast<float>(std::numeric_limits<uint32_t>::max() >>
                                   (kWordBits - bits_per_sample_) % kWordBits);
  const uint32_t total_bits = CheckedMultiply(ReadAxes(dictionary), bits_per_sample_).value_or(0);
  if (total_bits == 0) return false;

  const uint32_t sample_bytes = CeilDiv(total_bits, 8);
  if (!guard.MayRead(sample_bytes)) return false;
  samples_.LoadFirst(&object, sample_bytes);
  if (samples_.GetSize() < sample_bytes || !decode_.Assign(range_.span())) return false;
  guard.Charge(samples_.GetSize());
  if (const CPDF_Array* decode = dictionary.GetArray("Decode")) {
    for (size_t i = 0; i < decode_.size(); ++i) decode_[i] = PDF_Interval::At(*decode, i);
  }
  return true;
}

uint32_t CPDF_SampledFunc::ReadAxes(const CPDF_Dictionary& dictionary) {
  if (!axes_.Allocate(input_count())) return 0;
  const CPDF_Array* encode = dictionary.GetArray("Encode");
  auto samples = SaturatingCast<uint32_t>(output_count_);
  for (size_t i = 0; i < axes_.size(); ++i) {
    const int32_t size = GridSize(dictionary, i);
    if (size < 1) return 0;
    const PDF_Interval whole_axis = {0, static_cast<float>(size - 1)};
    axes_[i] = {.encode = encode ? PDF_Interval::At(*encode, i) : whole_axis,
                .size = static_cast<uint32_t>(size),
                .stride = samples};
    samples = CheckedMultiply(samples, size).value_or(0);
  }
  return samples;
}

bool CPDF_SampledFunc::CallInternal(std::span<const float> inputs, std::span<float> results) {
  // Each axis with a step at least doubles the number of samples, which fits a word.
  std::array<Step, kWordBits> steps;
  size_t step_count = 0;
  uint32_t first_sample = 0;
  for (size_t i = 0; i < axes_.size(); ++i) {
    const Axis& axis = axes_[i];
    const float position = pdf::MapInterval(inputs[i], domain_[i], axis.encode);
    const uint32_t last = axis.size - 1;
    const uint32_t index = std::min(SaturatingCast<uint32_t>(position), last);
    first_sample += index * axis.stride;
    const float fraction = position - static_cast<float>(index);
    if (index < last && fraction > 0) steps[step_count++] = {axis.stride, fraction};
  }

  // Only the inputs between grid points widen the cell, so they alone decide what it costs.
  const std::span<Step> cell = std::span(steps).first(step_count);
  const bool multilinear = cell.size() <= kMaxMultilinearInputs;
  // Largest fraction first: the order in which the simplex leaves its first corner.
  if (!multilinear) {
    std::ranges::stable_sort(cell,
                             [](const Step& a, const Step& b) { return a.fraction > b.fraction; });
  }
  for (size_t i = 0; i < results.size(); ++i) {
    const float sample =
        multilinear ? Interpolate(first_sample, cell) : InterpolateSimplex(first_sample, cell);
    ++first_sample;
    results[i] = PDF_FuncInterpolate(sample, 0, sample_max_, decode_[i].min, decode_[i].max);
  }
  return true;
}

float CPDF_SampledFunc::ReadSample(uint32_t sample) {
  ++samples_read_;
  return static_cast<float>(
      PDF_GetSampleBits(samples_.span(), uint64_t{sample} * bits_per_sample_, bits_per_sample_));
}

float CPDF_SampledFunc::Interpolate(uint32_t first_sample, std::span<const Step> steps) {
  if (steps.empty()) return ReadSample(first_sample);
  const std::span<const Step> inner = steps.first(steps.size() - 1);
  const float lower = Interpolate(first_sample, inner);
  const float upper = Interpolate(first_sample + steps.back().stride, inner);
  return lower + (upper - lower) * steps.back().fraction;
}

// The cell split into simplices along the order of the fractions (Kuhn's triangulation): the
// point lies in the one whose corners go from the first corner along the axes by falling
// fraction, and is weighed from those k + 1 corners alone. Exact at grid points, continuous, and
// equal to the multilinear value on the edges of the cell.
float CPDF_SampledFunc::InterpolateSimplex(uint32_t first_sample, std::span<const Step> steps) {
  float lower = ReadSample(first_sample);
  float value = lower;
  for (const Step& step : steps) {
    first_sample += step.stride;
    const float upper = ReadSample(first_sample);
    value += (upper - lower) * step.fraction;
    lower = upper;
  }
  return value;
}
