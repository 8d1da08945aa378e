// Keeps the load of one function finite. Stitching functions can name each other in a cycle, in a
// chain as long as the file, or so often that a small file describes an enormous tree.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

class CPDF_Object;

class PDF_FunctionGuard {
 public:
  static constexpr size_t kMaxDepth = 64;
  static constexpr size_t kMaxFunctions = 1 << 16;
  static constexpr size_t kMaxNestedBytes = size_t{256} << 20;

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
  std::array<const CPDF_Object*, kMaxDepth> path_ = {};
  size_t depth_ = 0;
  size_t function_count_ = 0;
  size_t nested_bytes_ = 0;
};
