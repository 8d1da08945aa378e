/*
 * Holds the parts of the byte buffer that move, resize or hand over its block. Grow is the one
 * place that obtains memory, while AttachBuffer releases the old block for the destructor, for
 * moves and for TakeOver.
 */
#include "core/buffers/binary_buffer.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "core/numeric.h"

namespace {

constexpr int64_t kMaxSize = INT32_MAX;
constexpr int32_t kMinAutomaticStep = 128;

}  // namespace

// The members' initializers have already made this buffer empty, so the assignment finds nothing
// to free.
CKV_BinaryBuffer::CKV_BinaryBuffer(CKV_BinaryBuffer&& other) noexcept { *this = std::move(other); }

CKV_BinaryBuffer& CKV_BinaryBuffer::operator=(CKV_BinaryBuffer&& other) noexcept {
  if (this == &other) return *this;
  // Must run before `allocator_` changes, because the old block goes back to the allocator it came
  // from. It also sets the capacity to the size, which is why the real capacity is copied
  // afterwards.
  AttachBuffer(other.buffer_, other.size_);
  allocator_ = other.allocator_;
  capacity_ = other.capacity_;
  step_ = other.step_;
  other.DetachBuffer();
  return *this;
}

bool CKV_BinaryBuffer::EstimateSize(int64_t size, int32_t step) {
  step_ = step;
  // Grow counts from the end of the contents, not from the capacity.
  return size <= capacity_ || Grow(size - size_);
}

bool CKV_BinaryBuffer::AppendFill(uint8_t byte, int64_t count) {
  if (!AppendBlock(nullptr, count)) return false;
  KV_MemSet(buffer_ + size_ - count, byte, static_cast<size_t>(count));
  return true;
}

bool CKV_BinaryBuffer::InsertBlock(int64_t position, const void* data, int64_t count) {
  const int32_t old_size = size_;
  if (position < 0 || position > old_size || !AppendBlock(nullptr, count)) return false;
  // Taken only after AppendBlock, which may have moved the block. Inserting 2 bytes at position 1
  // of "ABCD" then moves "BCD" to offset 3.
  uint8_t* gap = buffer_ + position;
  KV_MemMove(gap + count, gap, static_cast<size_t>(old_size - position));
  if (data) KV_MemCopy(gap, data, static_cast<size_t>(count));
  return true;
}

void CKV_BinaryBuffer::Delete(int64_t start, int64_t count) {
  if (start < 0 || count < 0 || count > size_ - start) return;
  size_ -= static_cast<int32_t>(count);
  // `size_` is already the new size. Deleting 3 of 10 bytes at 2 leaves 7, so the 5 bytes from
  // offset 5 move to 2.
  KV_MemMove(buffer_ + start, buffer_ + start + count, static_cast<size_t>(size_ - start));
}

uint8_t* CKV_BinaryBuffer::DetachBuffer() {
  size_ = capacity_ = 0;
  return std::exchange(buffer_, nullptr);
}

HeapArray<uint8_t> CKV_BinaryBuffer::DetachArray() {
  assert(!allocator_);
  // Read first, because DetachBuffer sets the size to 0.
  const auto size = static_cast<size_t>(size_);
  return HeapArray<uint8_t>::Adopt(DetachBuffer(), size);
}

void CKV_BinaryBuffer::AttachBuffer(uint8_t* buffer, int32_t size) {
  // Attaching the block already held only resets its size and must not free it.
  if (buffer_ && buffer_ != buffer) AllocatorOrDefault(allocator_).Free(buffer_);
  buffer_ = buffer;
  size_ = capacity_ = buffer ? std::max(size, 0) : 0;
}

void CKV_BinaryBuffer::TakeOver(CKV_BinaryBuffer& other) {
  assert(allocator_ == other.allocator_);
  const int32_t size = other.size_;
  AttachBuffer(other.DetachBuffer(), size);
}

bool CKV_BinaryBuffer::Grow(int64_t additional) {
  if (additional < 0 || additional > kMaxSize - size_) return false;
  // With 1000 bytes full, one more byte gives a step of 250 and a capacity of 1250. Up to a
  // capacity of 512 the automatic step is 128.
  const int64_t step = step_ > 0 ? step_ : std::max(capacity_ / 4, kMinAutomaticStep);
  const auto capacity =
      static_cast<size_t>(std::min(CeilDiv(size_ + additional, step) * step, kMaxSize));
  IKV_Allocator& allocator = AllocatorOrDefault(allocator_);
  void* grown = buffer_ ? allocator.Realloc(buffer_, capacity) : allocator.Alloc(capacity);
  if (!grown) return false;
  buffer_ = static_cast<uint8_t*>(grown);
  capacity_ = static_cast<int32_t>(capacity);
  return true;
}

bool CKV_BinaryBuffer::GrowAndAppend(const void* data, int64_t count) {
  // Data that lies in the contents moves with them.
  const uintptr_t offset = reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(buffer_);
  if (!Grow(count)) return false;
  // A null pointer or one before the block wraps to a huge offset, so one comparison finds data
  // inside the contents. Grow has made room, so AppendBlock does not call back here.
  return AppendBlock(offset < static_cast<uintptr_t>(size_) ? buffer_ + offset : data, count);
}
