// PostScript calculator functions (ISO 32000-1, 7.10.5).
#pragma once

#include "pdf/function/calculator.h"
#include "pdf/function/function.h"

// An evaluation fails when the program leaves fewer values than there are outputs.
class CPDF_PSFunc : public CPDF_Function {
 public:
  CPDF_PSFunc() : CPDF_Function(PDF_FunctionType::kCalculator) {}

 protected:
  bool TypeInit(const CPDF_Object& object, PDF_FunctionGuard& guard) override;
  bool CallInternal(std::span<const float> inputs, std::span<float> results) override;

 private:
  PDF_PSProgram program_;
};

// Remembers its last successful evaluation.
class CPDF_CachedPSFunc final : public CPDF_PSFunc {
 private:
  bool CallInternal(std::span<const float> inputs, std::span<float> results) override;

  HeapArray<float> last_;  // the inputs and then the results; empty at first
};
