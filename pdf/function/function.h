// PDF functions (ISO 32000-1, 7.10), which map m numbers to n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/locks/mutex.h"
#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "pdf/objects/object.h"
#include "pdf/shared_cache.h"

class CPDF_Document;
class PDF_FunctionGuard;

enum class PDF_FunctionType : int32_t {
  kSampled = 0,
  kExponential = 2,
  kStitching = 3,
  kCalculator = 4,
};

// A pair of numbers from an array such as Domain or Decode. `min` may well be the larger.
struct PDF_Interval {
  // The elements 2·`pair` and 2·`pair` + 1, of which a missing one is 0.
  static PDF_Interval At(const CPDF_Array& array, size_t pair);

  // NaN stays.
  float Clip(float value) const { return value < min ? min : value > max ? max : value; }

  float min = 0;
  float max = 0;
};

// Loaded once for each object and shared by all its users, who may call it from several threads.
class CPDF_Function : public CKV_LockObject, public CKV_Object {
 public:
  virtual ~CPDF_Function() = default;

  bool Init(const CPDF_Object* object, PDF_FunctionGuard& guard);

  // Clips `inputs` to the domain, in place, and writes output_count() results. False, with a
  // `result_count` of 0, for the wrong number of inputs, too little room or a failed evaluation.
  bool Call(std::span<float> inputs, std::span<float> results, size_t& result_count);

  // The same for a caller that takes only the first results.size() outputs, at most
  // output_count(): the others are not computed. False for the wrong number of inputs or a failed
  // evaluation.
  bool CallFirst(std::span<float> inputs, std::span<float> results);

  PDF_FunctionType type() const { return type_; }
  size_t input_count() const { return domain_.size(); }
  size_t output_count() const { return output_count_; }

  // The tree that the function heads, which is all a stitching function's limits look at, so that
  // whether a function loads never depends on where it is met or what was loaded before: its
  // levels, its distinct functions, and their data.
  size_t height() const { return height_; }
  size_t tree_count() const { return tree_count_; }
  size_t tree_bytes() const { return own_bytes_ + nested_bytes_; }

 protected:
  explicit CPDF_Function(PDF_FunctionType type) : type_(type) {}

  // Reads the entries of the function's own type. `object` has a dictionary.
  virtual bool TypeInit(const CPDF_Object& object, PDF_FunctionGuard& guard) = 0;

  // `inputs` has exactly the function's count; `results` holds the first outputs, up to all.
  virtual bool CallInternal(std::span<const float> inputs, std::span<float> results) = 0;

  HeapArray<PDF_Interval> domain_;
  HeapArray<PDF_Interval> range_;  // empty when the results are not clipped
  size_t output_count_ = 0;
  size_t height_ = 1;
  size_t tree_count_ = 1;
  size_t nested_bytes_ = 0;

 private:
  size_t own_bytes_ = 0;
  const PDF_FunctionType type_;
};

using PDF_SharedFunction = PDF_Shared<CPDF_Function>;
using PDF_FunctionCache = PDF_SharedCache<const CPDF_Object*, CPDF_Function>;

// Null when `object` is no valid function. With a document that has page data, a function of an
// indirect object is loaded once and shared; otherwise once for each load. Only a stitching
// function passes a guard. The function may borrow the data of a stream, which must therefore
// outlive it.
PDF_SharedFunction PDF_LoadFunction(CPDF_Document* document, const CPDF_Object* object,
                                    PDF_FunctionGuard* guard = nullptr);

inline float PDF_FuncInterpolate(float x, float x_min, float x_max, float y_min, float y_max) {
  return (x - x_min) * (y_max - y_min) / (x_max - x_min) + y_min;
}

namespace pdf {

// Maps one interval onto another. An empty one goes to the start of the other.
inline float MapInterval(float x, PDF_Interval from, PDF_Interval to) {
  return from.min == from.max ? to.min : PDF_FuncInterpolate(x, from.min, from.max, to.min, to.max);
}

}  // namespace pdf
