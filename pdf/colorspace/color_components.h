// The components of one colour. Device colours have at most four, and a graphics state changes
// them with nearly every path, so those are kept in place rather than in a block of their own.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "core/memory/heap_array.h"

class PDF_ColorComponents {
 public:
  static constexpr size_t kInlineCount = 4;

  PDF_ColorComponents() = default;
  PDF_ColorComponents(const PDF_ColorComponents&) = delete;
  PDF_ColorComponents& operator=(const PDF_ColorComponents&) = delete;
  PDF_ColorComponents(PDF_ColorComponents&& other) noexcept { swap(other); }
  PDF_ColorComponents& operator=(PDF_ColorComponents&& other) noexcept {
    PDF_ColorComponents(std::move(other)).swap(*this);
    return *this;
  }

  // Replaces the contents with `count` zeros. A count of 0 holds nothing.
  [[nodiscard]] bool Allocate(size_t count) {
    if (count > kInlineCount) {
      if (!heap_.Allocate(count)) return false;
    } else {
      heap_.Reset();
      inline_.fill(0);
    }
    size_ = count;
    return true;
  }

  // Replaces the contents with a copy of `values`.
  [[nodiscard]] bool Assign(std::span<const float> values) {
    if (!Allocate(values.size())) return false;
    std::ranges::copy(values, begin());
    return true;
  }

  void Reset() {
    heap_.Reset();
    size_ = 0;
  }

  void swap(PDF_ColorComponents& other) noexcept {
    std::swap(inline_, other.inline_);
    heap_.swap(other.heap_);
    std::swap(size_, other.size_);
  }

  size_t size() const { return size_; }
  // Null when there are no components.
  float* data() {
    return size_ == 0 ? nullptr : size_ <= kInlineCount ? inline_.data() : heap_.data();
  }
  const float* data() const { return const_cast<PDF_ColorComponents*>(this)->data(); }
  float* begin() { return data(); }
  float* end() { return data() + size_; }
  std::span<float> span() { return {data(), size_}; }
  std::span<const float> span() const { return {data(), size_}; }

 private:
  std::array<float, kInlineCount> inline_ = {};
  HeapArray<float> heap_;
  size_t size_ = 0;
};
