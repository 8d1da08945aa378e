// The growing result of a one-shot codec, which ends as a block that the caller frees with KV_Free.

#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "core/memory/memory.h"

namespace codec {

// A failure to grow is remembered, so an encoder may append freely and test only HandOver.
class OutputBuffer {
 public:
  // With the final 0 byte, a result's size still fits 32 bits.
  static constexpr size_t kMaxSize = std::numeric_limits<uint32_t>::max() - 1;

  size_t size() const { return size_; }
  std::span<uint8_t> bytes() { return {data_.get(), size_}; }

  // The uninitialised space behind the data. Resize takes in what was written there.
  std::span<uint8_t> room() { return {data_.get() + size_, capacity_ - size_}; }
  void Resize(size_t size) { size_ = size; }

  // Makes room for at least `count` more bytes.
  bool Reserve(size_t count) { return count <= capacity_ - size_ || Grow(count); }

  void Append(uint8_t byte) {
    if (Reserve(1)) data_[size_++] = byte;
  }

  void Append(std::span<const uint8_t> bytes) {
    if (!Reserve(bytes.size())) return;
    KV_MemCopy(room().data(), bytes.data(), bytes.size());
    size_ += bytes.size();
  }

  // Gives up the data, followed by a 0 byte that is not counted. False if memory ever ran out.
  [[nodiscard]] bool HandOver(uint8_t** out, uint32_t* out_size);

 private:
  bool Grow(size_t count);
  bool SetCapacity(size_t capacity);

  HeapPtr<uint8_t[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  bool failed_ = false;
};

}  // namespace codec
