/*
 * Compiles a calculator function's program once from its stream and runs it on a fresh stack for
 * each evaluation. The cached variant compares the inputs with those of its last success and runs
 * the program only when they differ or too few results are stored.
 */
#include "pdf/function/calculator_function.h"

#include <algorithm>

#include "pdf/function/function_guard.h"
#include "pdf/objects/stream_accessor.h"

bool CPDF_PSFunc::TypeInit(const CPDF_Object& object, PDF_FunctionGuard& guard) {
  CPDF_StreamAccessor text;
  // One byte more tells a program that is too long.
  text.LoadFirst(&object, kMaxPSProgramBytes + 1);
  if (text.GetSize() > kMaxPSProgramBytes) return false;
  guard.Charge(text.GetSize());
  if (!PDF_PSParse(text.span(), program_)) return false;
  guard.Charge(program_.span().size_bytes());
  return true;
}

bool CPDF_PSFunc::CallInternal(std::span<const float> inputs, std::span<float> results) {
  PDF_PSStack stack;
  for (const float input : inputs) PDF_PSPush(stack, input);
  // The answer is not looked at: a program that stopped early still succeeds if it left enough
  // values.
  PDF_PSExecute(program_.span(), stack);
  if (stack.count < output_count_) return false;
  // The results are the top values in the order of their pushing. Of five values left for two
  // outputs, those at 3 and 4 are taken.
  std::copy_n(stack.values.begin() + (stack.count - output_count_), results.size(),
              results.begin());
  return true;
}

bool CPDF_CachedPSFunc::CallInternal(std::span<const float> inputs, std::span<float> results) {
  if (last_.size() >= inputs.size() + results.size() &&
      KV_MemCompare(last_.data(), inputs.data(), inputs.size_bytes()) == 0) {
    std::copy_n(last_.begin() + inputs.size(), results.size(), results.begin());
    return true;
  }
  if (!CPDF_PSFunc::CallInternal(inputs, results)) return false;
  // Without memory for the copy, the evaluation still succeeds.
  if (last_.Resize(inputs.size() + results.size()))
    std::ranges::copy(results, std::ranges::copy(inputs, last_.begin()).out);
  return true;
}
