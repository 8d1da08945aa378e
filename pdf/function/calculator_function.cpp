#include "pdf/function/calculator_function.h"

#include <algorithm>

#include "pdf/function/function_guard.h"
#include "pdf/objects/stream_accessor.h"

bool CPDF_PSFunc::TypeInit(const CPDF_Object& object, PDF_FunctionGuard& guard) {
  CPDF_StreamAccessor text;
  text.LoadAllData(&object);
  guard.Charge(text.GetSize());
  if (!PDF_PSParse(text.span(), program_)) return false;
  guard.Charge(program_.span().size_bytes());
  return true;
}

bool CPDF_PSFunc::CallInternal(std::span<const float> inputs, std::span<float> results) {
  PDF_PSStack stack;
  for (const float input : inputs) PDF_PSPush(stack, input);
  PDF_PSExecute(program_.span(), stack);
  if (stack.count < results.size()) return false;
  std::copy_n(stack.values.begin() + (stack.count - results.size()), results.size(),
              results.begin());
  return true;
}

bool CPDF_CachedPSFunc::CallInternal(std::span<const float> inputs, std::span<float> results) {
  if (!last_.empty() && KV_MemCompare(last_.data(), inputs.data(), inputs.size_bytes()) == 0) {
    std::ranges::copy(last_.span().subspan(inputs.size()), results.begin());
    return true;
  }
  if (!CPDF_PSFunc::CallInternal(inputs, results)) return false;
  if (last_.Resize(inputs.size() + results.size()))
    std::ranges::copy(results, std::ranges::copy(inputs, last_.begin()).out);
  return true;
}
