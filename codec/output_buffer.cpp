/*
 * Grows a heap block by doubling and at last hands it to the caller, after which the buffer is
 * empty and reusable.
 */
#include "codec/output_buffer.h"

#include <algorithm>
#include <utility>

namespace codec {

bool OutputBuffer::HandOver(uint8_t** out, uint32_t* out_size) {
  if (failed_ || (!data_ && !SetCapacity(0))) return false;
  // A block that cannot shrink still serves.
  if (size_ < capacity_ / 2) SetCapacity(size_);
  data_[size_] = 0;
  *out = data_.release();
  *out_size = static_cast<uint32_t>(std::exchange(size_, 0));
  capacity_ = 0;
  return true;
}

bool OutputBuffer::Grow(size_t count) {
  failed_ = failed_ || count > kMaxSize - size_ ||
            !SetCapacity(std::clamp(capacity_ * 2, size_ + count, kMaxSize));
  return !failed_;
}

// The block is one byte larger than `capacity` for the final 0, and after a failure the old one is
// kept.
bool OutputBuffer::SetCapacity(size_t capacity) {
  uint8_t* old_block = data_.release();
  auto* block = static_cast<uint8_t*>(KV_Realloc(old_block, capacity + 1));
  data_.reset(block ? block : old_block);
  if (block) capacity_ = capacity;
  return block != nullptr;
}

}  // namespace codec
