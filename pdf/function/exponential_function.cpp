/*
 * Interpolates between the values of C0 and C1 with the input raised to the exponent N as the
 * weight. TypeInit stores a pair of end values for each output of a group, and CallInternal writes
 * one such group for each input, one after the other.
 */
#include "pdf/function/exponential_function.h"

#include <utility>

#include "pdf/function/float_math.h"
#include "pdf/function/function_guard.h"
#include "pdf/objects/objects.h"

bool CPDF_ExpIntFunc::TypeInit(const CPDF_Object& object, PDF_FunctionGuard& guard) {
  const CPDF_Dictionary& dictionary = *object.GetDict();
  const CPDF_Array* c0 = dictionary.GetArray("C0");
  const CPDF_Array* c1 = dictionary.GetArray("C1");
  // The ranges decide the size first, then C0. A C0 of three numbers without ranges gives 3
  // outputs for one input and 6 for two.
  const size_t group_size = !range_.empty() ? range_.size() : c0 ? c0->size() : 1;
  output_count_ = group_size * input_count();
  if (!std::in_range<int32_t>(output_count_) || !outputs_.Allocate(group_size)) return false;
  guard.Charge(group_size * sizeof(Output));

  for (size_t i = 0; i < group_size; ++i)
    outputs_[i] = {c0 ? c0->GetNumberAt(i) : 0, c1 ? c1->GetNumberAt(i) : 1};
  exponent_ = dictionary.GetNumber("N");
  return true;
}

bool CPDF_ExpIntFunc::CallInternal(std::span<const float> inputs, std::span<float> results) {
  size_t taken = 0;
  for (size_t input = 0; taken < results.size(); ++input) {
    const float weight = pdf::Power(inputs[input], exponent_);
    // Stops when the results are full, even within a group.
    for (size_t j = 0; j < outputs_.size() && taken < results.size(); ++j, ++taken) {
      const auto [at_zero, at_one] = outputs_[j];
      // An input of 0.5 with exponent 2 weighs 0.25, which between 2 and 10 gives 4.
      results[taken] = at_zero + weight * (at_one - at_zero);
    }
  }
  return true;
}
