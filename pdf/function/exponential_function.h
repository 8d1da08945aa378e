// Exponential interpolation functions (ISO 32000-1, 7.10.3).
#pragma once

#include "pdf/function/function.h"

// With several inputs, each has its own group of outputs.
class CPDF_ExpIntFunc final : public CPDF_Function {
 public:
  CPDF_ExpIntFunc() : CPDF_Function(PDF_FunctionType::kExponential) {}

 private:
  struct Output {
    float at_zero;
    float at_one;
  };

  bool TypeInit(const CPDF_Object& object, PDF_FunctionGuard& guard) override;
  bool CallInternal(std::span<const float> inputs, std::span<float> results) override;

  float exponent_ = 0;
  HeapArray<Output> outputs_;  // of one input
};
