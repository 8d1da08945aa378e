// The core's growing byte buffer, into which encoders and decoders write their output.
#pragma once

#include <cstdint>
#include <span>

#include "core/memory/heap_array.h"
#include "core/memory/memory.h"

// Holds up to INT32_MAX bytes. Counts are 64 bits wide so that no argument is cut on its way in.
// An operation answers false, and changes nothing, when a count is negative or the bytes cannot be
// had. Adding 0 bytes to a buffer that has no block yet answers false too.
class CKV_BinaryBuffer : public CKV_Object {
 public:
  CKV_BinaryBuffer() = default;
  explicit CKV_BinaryBuffer(IKV_Allocator* allocator) : allocator_(allocator) {}
  CKV_BinaryBuffer(CKV_BinaryBuffer&& other) noexcept;
  CKV_BinaryBuffer& operator=(CKV_BinaryBuffer&& other) noexcept;
  ~CKV_BinaryBuffer() { AttachBuffer(nullptr, 0); }

  uint8_t* GetBuffer() { return buffer_; }
  const uint8_t* GetBuffer() const { return buffer_; }
  int32_t GetSize() const { return size_; }
  int32_t GetCapacity() const { return capacity_; }
  IKV_Allocator* GetAllocator() const { return allocator_; }
  std::span<uint8_t> span() { return {buffer_, static_cast<size_t>(size_)}; }
  std::span<const uint8_t> span() const { return {buffer_, static_cast<size_t>(size_)}; }

  // Makes room for `additional` bytes behind the contents.
  bool ExpandBuf(int64_t additional) {
    return additional >= 0 && (additional <= capacity_ - size_ || Grow(additional));
  }

  // Makes room for `size` bytes in all. From now on the room grows in multiples of `step`, where 0
  // means a quarter of the room.
  bool EstimateSize(int64_t size, int32_t step = 0);

  bool AppendByte(uint8_t byte) {
    if (size_ == capacity_ && !Grow(kByteHeadroom)) return false;
    buffer_[size_++] = byte;
    return true;
  }

  // Null data leaves the new bytes unwritten. The data may lie in this buffer.
  bool AppendBlock(const void* data, int64_t count) {
    if (count < 0 || count > capacity_ - size_) return GrowAndAppend(data, count);
    if (data) KV_MemCopy(buffer_ + size_, data, static_cast<size_t>(count));
    size_ += static_cast<int32_t>(count);
    return buffer_ != nullptr;
  }

  // Unlike AppendBlock, succeeds whenever there is nothing to add.
  bool Append(std::span<const uint8_t> bytes) {
    return bytes.empty() || AppendBlock(bytes.data(), std::ssize(bytes));
  }

  bool AppendFill(uint8_t byte, int64_t count);

  // Null data leaves the gap unwritten. The data must not lie in this buffer.
  bool InsertBlock(int64_t position, const void* data, int64_t count);

  // Does nothing unless the whole range lies in the contents.
  void Delete(int64_t start, int64_t count);

  // Keeps the room.
  void Clear() { size_ = 0; }

  // Hands the block to the caller, who frees it through this buffer's allocator.
  uint8_t* DetachBuffer();

  // The same with an owner, for a buffer that has no allocator of its own.
  HeapArray<uint8_t> DetachArray();

  // Replaces the contents with a block from this buffer's allocator.
  void AttachBuffer(uint8_t* buffer, int32_t size);

  // Moves in the contents of a buffer that has the same allocator.
  void TakeOver(CKV_BinaryBuffer& other);

 private:
  static constexpr int32_t kByteHeadroom = 100;

  bool Grow(int64_t additional);
  bool GrowAndAppend(const void* data, int64_t count);

  IKV_Allocator* allocator_ = nullptr;
  uint8_t* buffer_ = nullptr;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
  int32_t step_ = 0;
};
