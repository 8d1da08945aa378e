/*
 * Turns PDF function objects into callable functions and runs them. PDF_LoadFunction chooses the
 * class by FunctionType and calls Init, which reads Domain and Range before the class's own
 * TypeInit; a stitching function's TypeInit comes back to PDF_LoadFunction for its pieces, with
 * the same guard. Evaluation runs from Call through CallFirst, which clips before and after the
 * class's CallInternal.
 */
#include "pdf/function/function.h"

#include <algorithm>

#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/function/calculator_function.h"
#include "pdf/function/exponential_function.h"
#include "pdf/function/function_guard.h"
#include "pdf/function/sampled_function.h"
#include "pdf/function/stitching_function.h"
#include "pdf/objects/objects.h"

namespace {

// Every whole pair of an array, which may be absent.
bool ReadIntervals(const CPDF_Array* array, HeapArray<PDF_Interval>& intervals) {
  // An odd number at the end is dropped: five numbers make two pairs.
  if (!intervals.Allocate(array ? array->size() / 2 : 0)) return false;
  for (size_t i = 0; i < intervals.size(); ++i) intervals[i] = PDF_Interval::At(*array, i);
  return true;
}

std::unique_ptr<CPDF_Function> NewFunction(CPDF_Document* document, const CPDF_Object* object) {
  if (!PDF_Cast<CPDF_Dictionary>(object) && !PDF_Cast<CPDF_Stream>(object)) return nullptr;
  const CPDF_Dictionary* dictionary = object->GetDict();
  if (!dictionary) return nullptr;
  switch (PDF_FunctionType{dictionary->GetInteger("FunctionType")}) {
    case PDF_FunctionType::kSampled: return std::make_unique<CPDF_SampledFunc>();
    case PDF_FunctionType::kExponential: return std::make_unique<CPDF_ExpIntFunc>();
    case PDF_FunctionType::kStitching: return std::make_unique<CPDF_StitchFunc>(document);
    case PDF_FunctionType::kCalculator: return std::make_unique<CPDF_CachedPSFunc>();
  }
  return nullptr;
}

}  // namespace

PDF_Interval PDF_Interval::At(const CPDF_Array& array, size_t pair) {
  return {array.GetNumberAt(2 * pair), array.GetNumberAt(2 * pair + 1)};
}

bool CPDF_Function::Init(const CPDF_Object* object, PDF_FunctionGuard& guard) {
  const CPDF_Dictionary* dictionary = object ? object->GetDict() : nullptr;
  if (!dictionary || !ReadIntervals(dictionary->GetArray("Domain"), domain_) || domain_.empty() ||
      !ReadIntervals(dictionary->GetArray("Range"), range_))
    return false;
  // Set before TypeInit, because a sampled function multiplies its grid by this count. A stitching
  // function replaces it with the largest count of its pieces.
  output_count_ = range_.size();

  if (!guard.Enter(object)) return false;
  guard.Charge((domain_.size() + range_.size()) * sizeof(PDF_Interval));
  const bool loaded = TypeInit(*object, guard);
  // Read before Leave, which gives up the guard's slot for this function.
  own_bytes_ = guard.own_bytes();
  guard.Leave();
  return loaded;
}

bool CPDF_Function::Call(std::span<float> inputs, std::span<float> results, size_t& result_count) {
  result_count = 0;
  if (results.size() < output_count_ || !CallFirst(inputs, results.first(output_count_)))
    return false;
  result_count = output_count_;
  return true;
}

bool CPDF_Function::CallFirst(std::span<float> inputs, std::span<float> results) {
  const CKV_ScopedLock lock(mutex());
  if (inputs.size() != input_count()) return false;
  results = results.first(std::min(results.size(), output_count_));

  for (size_t i = 0; i < inputs.size(); ++i) inputs[i] = domain_[i].Clip(inputs[i]);
  if (!CallInternal(inputs, results)) return false;
  if (!range_.empty()) {
    // A number beyond the last pair of Range is clipped to the interval from 0 to 0: with one pair
    // and three outputs, the second and third become 0.
    for (size_t i = 0; i < results.size(); ++i)
      results[i] = (i < range_.size() ? range_[i] : PDF_Interval{}).Clip(results[i]);
  }
  return true;
}

PDF_SharedFunction PDF_LoadFunction(CPDF_Document* document, const CPDF_Object* object,
                                    PDF_FunctionGuard* guard) {
  if (!guard) {
    CPDF_DocPageData* page_data = PDF_GetPageData(document);
    PDF_FunctionGuard outermost(page_data ? &page_data->functions() : nullptr);
    return PDF_LoadFunction(document, object, &outermost);
  }
  bool built = false;
  const auto load = [&]() -> PDF_SharedFunction {
    built = true;
    std::unique_ptr<CPDF_Function> function = NewFunction(document, object);
    if (!function || !function->Init(object, *guard)) return nullptr;
    return PDF_SharedFunction(std::move(function));
  };
  // A direct object lies in one other, whose load is what repeats.
  if (!object || object->object_number() == 0) return load();
  PDF_FunctionCache& cache = guard->cache();
  // Held during the load, in which the pieces of a stitching function lock the same cache on this
  // thread, so the mutex must admit its owner again.
  const CKV_ScopedLock lock(cache.mutex());
  PDF_SharedFunction function = cache.Get(object, load);
  // A nested failure at a limit depends on the way here, so it must not answer later loads. In a
  // chain of 70 stitching functions the 65th is refused at depth 64, though it heads only six
  // levels. The outermost failure is not evicted, as it judges a whole tree.
  if (built && !function && (guard->too_deep() || guard->too_large()) && guard->nested())
    cache.Evict(object);
  return function;
}
