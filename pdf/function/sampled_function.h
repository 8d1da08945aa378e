// Sampled functions (ISO 32000-1, 7.10.2), with multilinear interpolation when up to
// kMaxMultilinearInputs inputs lie between grid points and simplicial interpolation beyond.
#pragma once

#include "pdf/function/function.h"
#include "pdf/objects/stream_accessor.h"

// Most significant bit first. Of more than 32 bits the last 32 count; beyond the data is 0.
uint32_t PDF_GetSampleBits(std::span<const uint8_t> data, uint64_t bit_position,
                           uint32_t bit_count);

class CPDF_SampledFunc final : public CPDF_Function {
 public:
  // Multilinear interpolation reads 2^m corners of the cell for m inputs between grid points;
  // beyond this many it would cost more than a host can give a colour.
  static constexpr size_t kMaxMultilinearInputs = 8;

  CPDF_SampledFunc() : CPDF_Function(PDF_FunctionType::kSampled) {}

  // Samples read by all calls so far, a measure of their cost.
  uint64_t samples_read() const { return samples_read_; }

 private:
  // The grid along one input. Strides count samples.
  struct Axis {
    PDF_Interval encode;
    uint32_t size;
    uint32_t stride;
  };

  // The way from a grid point to its neighbour, for an input that lies between the two.
  struct Step {
    uint32_t stride;
    float fraction;
  };

  bool TypeInit(const CPDF_Object& object, PDF_FunctionGuard& guard) override;
  bool CallInternal(std::span<const float> inputs, std::span<float> results) override;

  // Answers the number of samples; 0 for a grid that is empty or too large.
  uint32_t ReadAxes(const CPDF_Dictionary& dictionary);
  float ReadSample(uint32_t sample);
  float Interpolate(uint32_t first_sample, std::span<const Step> steps);
  float InterpolateSimplex(uint32_t first_sample, std::span<const Step> steps);

  HeapArray<Axis> axes_;
  HeapArray<PDF_Interval> decode_;
  uint32_t bits_per_sample_ = 0;
  float sample_max_ = 0;
  CPDF_StreamAccessor samples_;
  uint64_t samples_read_ = 0;
};
