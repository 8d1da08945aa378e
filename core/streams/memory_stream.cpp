#include "core/streams/memory_stream.h"

#include <algorithm>

#include "core/containers/typed_array.h"
#include "core/memory/allocated_object.h"
#include "core/numeric.h"
#include "core/streams/shared_stream.h"

namespace {

constexpr size_t kDefaultGrowSize = 65536;
constexpr size_t kSmallestEstimate = 4096;

class CKV_MemoryStream final : public core::SharedStream<CKV_MemoryStream, IKV_MemoryStream> {
 public:
  CKV_MemoryStream(bool consecutive, IKV_Allocator* allocator)
      : SharedStream(allocator), consecutive_(consecutive), blocks_(allocator) {}

  ~CKV_MemoryStream() override {
    FreeBuffer();
    FreeBlocksFrom(0);
  }

  bool IsConsecutive() override {
    const CKV_ScopedLock lock(mutex());
    return consecutive_;
  }

  void EstimateSize(size_t initial_size, size_t grow_size) override {
    const CKV_ScopedLock lock(mutex());
    if (consecutive_ && !buffer_) ResizeBuffer(std::max(initial_size, kSmallestEstimate));
    if (blocks_.IsEmpty()) grow_size_ = std::max(grow_size, kSmallestEstimate);
  }

  uint8_t* GetBuffer() override {
    const CKV_ScopedLock lock(mutex());
    return blocks_.IsEmpty() ? buffer_ : blocks_[0];
  }

  void AttachBuffer(uint8_t* buffer, size_t size, bool take_over) override {
    const CKV_ScopedLock lock(mutex());
    if (!consecutive_) return;
    if (buffer != buffer_) FreeBuffer();
    SetBuffer(buffer, buffer ? size : 0, take_over);
  }

  void DetachBuffer() override {
    const CKV_ScopedLock lock(mutex());
    if (!consecutive_) return;
    SetBuffer(nullptr, 0, false);
    consecutive_ = false;
  }

 private:
  int64_t DataSize() override { return static_cast<int64_t>(size_); }
  int64_t Tell() override { return static_cast<int64_t>(position_); }

  bool Seek(int64_t position) override {
    position_ = static_cast<size_t>(position);
    return true;
  }

  size_t Read(void* buffer, size_t size) override {
    size = std::min(size, size_ - position_);
    return ReadAt(buffer, Tell(), size) ? size : 0;
  }

  // Bounded by the data alone: it may run past the end of a range.
  bool ReadAt(void* buffer, int64_t position, size_t size) override {
    const size_t start = static_cast<size_t>(position), end = start + size;
    if (end > size_) return false;
    ForEachPiece(start, end, [buffer](std::span<uint8_t> piece, size_t done) {
      KV_MemCopy(static_cast<uint8_t*>(buffer) + done, piece.data(), piece.size());
    });
    position_ = end;
    return true;
  }

  bool WriteAt(const void* data, int64_t position, size_t size) override {
    const size_t start = static_cast<size_t>(position), end = start + size;
    if (end > capacity_ && !Grow(end)) return false;
    ForEachPiece(size_, start,
                 [](std::span<uint8_t> gap, size_t) { KV_MemSet(gap.data(), 0, gap.size()); });
    ForEachPiece(start, end, [data](std::span<uint8_t> piece, size_t done) {
      KV_MemCopy(piece.data(), static_cast<const uint8_t*>(data) + done, piece.size());
    });
    size_ = std::max(size_, end);
    position_ = end;
    return true;
  }

  // Visits the contiguous pieces of [start, end), each with its distance from `start`.
  template <typename Visitor>
  void ForEachPiece(size_t start, size_t end, Visitor visit) {
    for (size_t at = start; at < end;) {
      const std::span<uint8_t> room = RoomAt(at);
      const std::span<uint8_t> piece = room.first(std::min(room.size(), end - at));
      visit(piece, at - start);
      at += piece.size();
    }
  }

  std::span<uint8_t> RoomAt(size_t position) {
    if (consecutive_) return std::span(buffer_, capacity_).subspan(position);
    uint8_t* block = blocks_[static_cast<int32_t>(position / grow_size_)];
    return std::span(block, grow_size_).subspan(position % grow_size_);
  }

  bool Grow(size_t needed) {
    const size_t units = CeilDiv(needed, grow_size_);
    if (consecutive_) return ResizeBuffer(SaturatingMultiply(units, grow_size_));
    return AddBlocks(SaturatingCast<int32_t>(units));
  }

  // All of them or none, so that a write far beyond the end does not keep what memory there was.
  bool AddBlocks(int32_t total) {
    const int32_t old_count = blocks_.GetSize();
    if (!blocks_.Reserve(total)) return false;
    while (blocks_.GetSize() < total) {
      void* block = Memory().Alloc(grow_size_);
      if (!block) {
        FreeBlocksFrom(old_count);
        return false;
      }
      blocks_.Add(static_cast<uint8_t*>(block));
    }
    capacity_ = static_cast<size_t>(total) * grow_size_;
    return true;
  }

  void FreeBlocksFrom(int32_t first) {
    for (uint8_t* block : blocks_.span().subspan(static_cast<size_t>(first))) Memory().Free(block);
    blocks_.Truncate(first);
  }

  // A borrowed buffer is copied, and then left alone.
  bool ResizeBuffer(size_t capacity) {
    const bool in_place = buffer_ && owns_buffer_;
    void* resized = in_place ? Memory().Realloc(buffer_, capacity) : Memory().Alloc(capacity);
    if (!resized) return false;
    if (!in_place) KV_MemCopy(resized, buffer_, size_);
    buffer_ = static_cast<uint8_t*>(resized);
    owns_buffer_ = true;
    capacity_ = capacity;
    return true;
  }

  void SetBuffer(uint8_t* buffer, size_t size, bool owned) {
    buffer_ = buffer;
    owns_buffer_ = owned;
    size_ = capacity_ = size;
    position_ = 0;
    ClearRange();
  }

  void FreeBuffer() {
    if (buffer_ && owns_buffer_) Memory().Free(buffer_);
  }

  IKV_Allocator& Memory() const { return AllocatorOrDefault(allocator()); }

  bool consecutive_;
  uint8_t* buffer_ = nullptr;  // Consecutive mode only.
  bool owns_buffer_ = false;
  CKV_TypedArray<uint8_t*> blocks_;  // Block mode only: owned, of grow_size_ bytes each.
  size_t grow_size_ = kDefaultGrowSize;
  // position_ <= size_ <= capacity_
  size_t position_ = 0;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace

KV_StreamPtr<IKV_MemoryStream> KV_CreateMemoryStream(bool consecutive, IKV_Allocator* allocator) {
  return KV_StreamPtr<IKV_MemoryStream>(
      NewInAllocator<CKV_MemoryStream>(allocator, consecutive, allocator));
}

KV_StreamPtr<IKV_MemoryStream> KV_CreateMemoryStream(uint8_t* buffer, size_t size, bool take_over,
                                                     IKV_Allocator* allocator) {
  auto stream = KV_CreateMemoryStream(/*consecutive=*/true, allocator);
  if (stream) stream->AttachBuffer(buffer, size, take_over);
  return stream;
}

KV_StreamPtr<IKV_FileRead> KV_CreateMemoryRead(std::span<const uint8_t> data) {
  // Nothing in IKV_FileRead writes.
  return KV_CreateMemoryStream(const_cast<uint8_t*>(data.data()), data.size(), /*take_over=*/false);
}
