// A file over memory that counts what its reader asks of it, for tests of how a decoder reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/streams/memory_stream.h"

class CountingRead final : public IKV_FileRead {
 public:
  explicit CountingRead(std::span<const uint8_t> data) : data_(KV_CreateMemoryRead(data)) {}

  // The caller owns it.
  void Release() override {}
  bool IsEOF() override { return data_->IsEOF(); }
  int64_t GetPosition() override { return data_->GetPosition(); }
  size_t ReadBlock(void* buffer, size_t size) override {
    ++reads;
    return data_->ReadBlock(buffer, size);
  }
  int64_t GetSize() override {
    ++size_queries;
    return data_->GetSize();
  }
  bool ReadBlock(void* buffer, int64_t offset, size_t size) override {
    ++reads;
    bytes += size;
    return data_->ReadBlock(buffer, offset, size);
  }

  size_t reads = 0;
  size_t bytes = 0;  // asked for at an offset
  size_t size_queries = 0;

 private:
  const KV_StreamPtr<IKV_FileRead> data_;
};
