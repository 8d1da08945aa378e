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
  // The data of the distinct functions below a function: a gradient's pieces are a few hundred
  // functions of a few KB of samples each.
  static constexpr size_t kMaxNestedBytes = size_t{16} << 20;

  // Functions of indirect objects go into `cache` or, without one, into the guard's own.
  explicit PDF_FunctionGuard(PDF_FunctionCache* cache = nullptr)
      : cache_(cache ? cache : &own_cache_) {}
  PDF_FunctionCache& cache() { return *cache_; }

  // Begins the load of a function, which Leave ends. False for one that is being loaded already,
  // and for one too deep for the load to go on.
  [[nodiscard]] bool Enter(const CPDF_Object* function) {
    const auto path = std::span(path_).first(depth_);
    if (std::ranges::find(path, function) != path.end()) return false;
    if (depth_ == kMaxDepth) {
      too_deep_ = true;
      return false;
    }
    path_[depth_] = function;
    own_bytes_[depth_++] = 0;
    return true;
  }
  void Leave() { --depth_; }

  // Accounts for data that the function being loaded holds for itself.
  void Charge(size_t bytes) { own_bytes_[depth_ - 1] += bytes; }

  // Whether the function being loaded may go on to read `bytes` of data. Below another function,
  // more than the nested data of a whole tree could never load, so it is refused before it is read.
  [[nodiscard]] bool MayRead(size_t bytes) {
    if (depth_ < 2 || bytes <= kMaxNestedBytes) return true;
    too_large_ = true;
    return false;
  }
  size_t own_bytes() const { return own_bytes_[depth_ - 1]; }

  // Whether a function is being loaded, so that the one now asked for lies below it.
  bool nested() const { return depth_ > 0; }

  // Whether the load went too deep to go on. A function can only be judged as a whole tree, which
  // the outermost one heads: one below it may load well when met closer to the top.
  bool too_deep() const { return too_deep_; }
  // Whether a function below another was refused for its data alone, which it may well load alone.
  bool too_large() const { return too_large_; }

 private:
  PDF_FunctionCache own_cache_;
  PDF_FunctionCache* const cache_;
  std::array<const CPDF_Object*, kMaxDepth> path_ = {};
  std::array<size_t, kMaxDepth> own_bytes_ = {};
  size_t depth_ = 0;
  bool too_deep_ = false;
  bool too_large_ = false;
};
