// The XML parser's source over a caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory/allocated_object.h"
#include "core/streams/stream.h"

// Presents the bytes, which it borrows, as a single block. Made with NewInAllocator.
class CXML_DataBufAcc final : public IKV_BufferRead {
 public:
  CXML_DataBufAcc(std::span<const uint8_t> data, IKV_Allocator* allocator)
      : allocator_(allocator), data_(data) {}

  void Release() override { DeleteFromAllocator(allocator_, this); }
  bool IsEOF() override { return position_ >= std::ssize(data_); }
  int64_t GetPosition() override { return position_; }

  // This source is read in place only.
  size_t ReadBlock(void* /*buffer*/, size_t /*size*/) override { return 0; }

  int64_t SetPosition(int64_t position) override {
    if (position < 0 || position > std::ssize(data_)) return -1;
    return position_ = position;
  }

  bool ReadNextBlock(bool restart) override {
    if (restart) position_ = 0;
    if (IsEOF()) return false;
    position_ = std::ssize(data_);
    return true;
  }

  const uint8_t* GetBlockBuffer() override { return data_.data(); }
  size_t GetBlockSize() override { return data_.size(); }
  int64_t GetBlockOffset() override { return 0; }

 private:
  IKV_Allocator* const allocator_;
  const std::span<const uint8_t> data_;
  int64_t position_ = 0;
};
