// The reader through which the JPEG 2000 decoder gets its data.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/memory/memory.h"
#include "core/streams/stream.h"

// Borrows its data. It only seeks and reads on: a range is just a position, and there is no end
// flag.
class CKV_MemoryRead final : public IKV_FileRead, public CKV_Object {
 public:
  explicit CKV_MemoryRead(std::span<const uint8_t> data) : data_(data) {}

  void Release() override { delete this; }
  bool IsEOF() override { return false; }
  int64_t GetPosition() override { return position_; }
  int64_t GetSize() override { return std::ssize(data_); }
  bool SetRange(int64_t offset, int64_t /*size*/) override { return SetPosition(offset) >= 0; }
  bool ReadBlock(void* /*buffer*/, int64_t /*offset*/, size_t /*size*/) override { return false; }

  int64_t SetPosition(int64_t position) override {
    if (position < 0 || position > GetSize()) return -1;
    return position_ = position;
  }

  size_t ReadBlock(void* buffer, size_t size) override {
    const std::span<const uint8_t> rest = data_.subspan(position_);
    size = std::min(size, rest.size());
    std::copy_n(rest.data(), size, static_cast<uint8_t*>(buffer));
    position_ += static_cast<int64_t>(size);
    return size;
  }

 private:
  const std::span<const uint8_t> data_;
  int64_t position_ = 0;
};

// Null without data.
inline KV_StreamPtr<IKV_FileRead> Codec_CreateMemoryRead(const uint8_t* data, uint32_t size) {
  return KV_StreamPtr<IKV_FileRead>(data && size > 0 ? new CKV_MemoryRead({data, size}) : nullptr);
}
