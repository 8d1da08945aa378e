// Keeps the load of one function finite. Stitching functions can name each other in a cycle, in a
// chain as long as the file, or so often that a small file describes an enormous tree: a function
// named again is taken from the cache, so a tree costs its distinct objects, not its paths.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "pdf/function/function.h"

class PDF_FunctionGuard {
 public:
  // Gradients nest stitching functions two or three deep.
  static constexpr size_t kMaxDepth = 64;
  // Each distinct function takes a dozen bytes of the file at the least.
  static constexpr size_t kMaxFunctions = 1 << 16;
  // The data of the distinct functions below the outermost one, each counted once: a gradient's
  // pieces are a few hundred functions of a few KB of samples each, and a tint transform of four
  // inputs that lies below a stitching function has 16^4 samples of three 16-bit outputs.
  static constexpr size_t kMaxNestedBytes = size_t{16} << 20;

  // Functions of indirect objects go into `cache` or, without one, into the guard's own.
  explicit PDF_FunctionGuard(PDF_FunctionCache* cache = nullptr)
      : cache_(cache ? cache : &own_cache_) {}
  PDF_FunctionCache& cache() { return *cache_; }

  // Begins the load of a function, which Leave ends. False for one that is being loaded already,
  // and beyond the limits.
  [[nodiscard]] bool Enter(const CPDF_Object* function) {
    const auto path = std::span(path_).first(depth_);
    if (depth_ == kMaxDepth || function_count_ == kMaxFunctions ||
        std::ranges::find(path, function) != path.end())
      return false;
    path_[depth_++] = function;
    ++function_count_;
    return true;
  }
  void Leave() { --depth_; }

  // Accounts for the data of the function being loaded. The outermost one occurs once, and is free.
  [[nodiscard]] bool Charge(size_t bytes) {
    if (depth_ > 1) nested_bytes_ += bytes;
    return nested_bytes_ <= kMaxNestedBytes;
  }

 private:
  PDF_FunctionCache own_cache_;
  PDF_FunctionCache* const cache_;
  std::array<const CPDF_Object*, kMaxDepth> path_ = {};
  size_t depth_ = 0;
  size_t function_count_ = 0;
  size_t nested_bytes_ = 0;
};
