// What the file stream and the memory stream have in common: the lock that every operation takes,
// the reference count and the range.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/locks/mutex.h"
#include "core/memory/allocated_object.h"
#include "core/streams/stream.h"

namespace core {

// `Stream` is the final class, made with NewInAllocator. It supplies the operations on the whole
// data, which are called with the lock held and with absolute positions that do not wrap.
template <typename Stream, typename Interface>
class SharedStream : public Interface {
 public:
  IKV_FileStream* Retain() override {
    const CKV_ScopedLock lock(&mutex_);
    ++references_;
    return this;
  }

  void Release() override {
    {
      const CKV_ScopedLock lock(&mutex_);
      if (--references_ > 0) return;
    }
    DeleteFromAllocator(allocator_, static_cast<Stream*>(this));
  }

  int64_t GetSize() override {
    const CKV_ScopedLock lock(&mutex_);
    return range_ ? range_->size : DataSize();
  }

  int64_t GetPosition() override {
    const CKV_ScopedLock lock(&mutex_);
    return Tell() - Origin();
  }

  bool IsEOF() override {
    const CKV_ScopedLock lock(&mutex_);
    return GetPosition() >= GetSize();
  }

  int64_t SetPosition(int64_t position) override {
    const CKV_ScopedLock lock(&mutex_);
    return position >= 0 && position <= GetSize() && Seek(Origin() + position) ? position : -1;
  }

  bool SetRange(int64_t offset, int64_t size) override {
    const CKV_ScopedLock lock(&mutex_);
    if (offset < 0 || size < 0 || size > DataSize() - offset || !Seek(offset)) return false;
    range_ = {offset, size};
    return true;
  }

  void ClearRange() override {
    const CKV_ScopedLock lock(&mutex_);
    range_.reset();
  }

  size_t ReadBlock(void* buffer, size_t size) override {
    const CKV_ScopedLock lock(&mutex_);
    if (range_) {
      const int64_t left = range_->size - GetPosition();
      size = std::min(size, static_cast<size_t>(std::max<int64_t>(left, 0)));
    }
    return buffer && size > 0 ? Read(buffer, size) : 0;
  }

  bool ReadBlock(void* buffer, int64_t offset, size_t size) override {
    const CKV_ScopedLock lock(&mutex_);
    return IsTransfer(buffer, offset, size) && ReadAt(buffer, Origin() + offset, size);
  }

  bool WriteBlock(const void* data, size_t size) override {
    const CKV_ScopedLock lock(&mutex_);
    return WriteBlock(data, GetSize(), size);
  }

  bool WriteBlock(const void* data, int64_t offset, size_t size) override {
    const CKV_ScopedLock lock(&mutex_);
    return IsTransfer(data, offset, size) && WriteAt(data, Origin() + offset, size);
  }

 protected:
  struct Range {
    int64_t start;
    int64_t size;
  };

  explicit SharedStream(IKV_Allocator* allocator) : allocator_(allocator) {}

  virtual int64_t DataSize() = 0;
  virtual int64_t Tell() = 0;
  virtual bool Seek(int64_t position) = 0;
  virtual size_t Read(void* buffer, size_t size) = 0;
  virtual bool ReadAt(void* buffer, int64_t position, size_t size) = 0;
  virtual bool WriteAt(const void* data, int64_t position, size_t size) = 0;

  KV_Mutex* mutex() { return &mutex_; }
  IKV_Allocator* allocator() const { return allocator_; }
  const std::optional<Range>& range() const { return range_; }

 private:
  int64_t Origin() const { return range_ ? range_->start : 0; }

  // Whether there are bytes to move, and their end is a position that can be stated.
  bool IsTransfer(const void* bytes, int64_t offset, size_t size) const {
    const int64_t limit = std::numeric_limits<int64_t>::max() - Origin();
    return bytes && size > 0 && offset >= 0 && offset <= limit &&
           size <= static_cast<size_t>(limit - offset);
  }

  KV_Mutex mutex_;
  IKV_Allocator* const allocator_;
  int32_t references_ = 1;
  std::optional<Range> range_;
};

}  // namespace core
