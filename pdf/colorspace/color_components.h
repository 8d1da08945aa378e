// The components of one colour. Device colours have at most four, and a graphics state changes
// them with nearly every path, so those are kept in place rather than in a block of their own.
// More are kept in a counted block that copies share until one of them writes: a colour of many
// components is then held once by every state and page object that carries it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "pdf/page/count_ref.h"

class PDF_ColorComponents {
 public:
  static constexpr size_t kInlineCount = 4;

  PDF_ColorComponents() = default;
  PDF_ColorComponents(const PDF_ColorComponents&) = default;
  PDF_ColorComponents& operator=(const PDF_ColorComponents&) = default;
  PDF_ColorComponents(PDF_ColorComponents&& other) noexcept { swap(other); }
  PDF_ColorComponents& operator=(PDF_ColorComponents&& other) noexcept {
    PDF_ColorComponents(std::move(other)).swap(*this);
    return *this;
  }

  // Replaces the contents with `count` zeros. A count of 0 holds nothing. When memory runs out
  // the contents stay as they were.
  [[nodiscard]] bool Allocate(size_t count) {
    if (count > kInlineCount) {
      CKV_CountRef<Block> fresh;
      Block* block = fresh.New();
      if (!block || !block->values.Allocate(count)) return false;
      block_ = std::move(fresh);
    } else {
      block_.Release();
      inline_.fill(0);
    }
    size_ = count;
    return true;
  }

  // Replaces the contents with a copy of `values`.
  [[nodiscard]] bool Assign(std::span<const float> values) {
    if (!Allocate(values.size())) return false;
    std::ranges::copy(values, MutableData());
    return true;
  }

  void Reset() {
    block_.Release();
    size_ = 0;
  }

  void swap(PDF_ColorComponents& other) noexcept {
    std::swap(inline_, other.inline_);
    std::swap(block_, other.block_);
    std::swap(size_, other.size_);
  }

  size_t size() const { return size_; }
  // Null when there are no components.
  const float* data() const {
    return size_ == 0 ? nullptr : size_ <= kInlineCount ? inline_.data() : block_->values.data();
  }
  std::span<const float> span() const { return {data(), size_}; }

  // The components to write, in a block of their own once a copy shares them. Null when there
  // are none, or when memory runs out, and then nothing changes.
  float* MutableData() {
    if (size_ <= kInlineCount) return size_ == 0 ? nullptr : inline_.data();
    Block* block = block_.GetModify();
    return block ? block->values.data() : nullptr;
  }

 private:
  struct Block : CKV_Object {
    Block() = default;
    Block(const Block& other) { (void)values.Assign(other.values.span()); }
    bool IsWholeCopyOf(const Block& other) const { return values.size() == other.values.size(); }

    HeapArray<float> values;
  };

  std::array<float, kInlineCount> inline_ = {};
  CKV_CountRef<Block> block_;
  size_t size_ = 0;
};
