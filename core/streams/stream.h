// The stream interfaces, through which decoders and encoders reach files and memory alike.
// file_stream.h and memory_stream.h make the streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct KV_StreamReleaser {
  template <typename Stream>
  void operator()(Stream* stream) const {
    stream->Release();
  }
};

// Owns one reference to a stream.
template <typename Stream>
using KV_StreamPtr = std::unique_ptr<Stream, KV_StreamReleaser>;

class IKV_StreamRead {
 public:
  virtual ~IKV_StreamRead() = default;

  // Drops one reference; the last one destroys the stream.
  virtual void Release() = 0;
  virtual bool IsEOF() = 0;
  virtual int64_t GetPosition() = 0;

  // Reads up to `size` bytes at the position and answers their count: 0 at the end or on failure.
  virtual size_t ReadBlock(void* buffer, size_t size) = 0;

  // Answers the new position, or -1.
  virtual int64_t SetPosition(int64_t /*position*/) { return -1; }
};

class IKV_FileRead : public IKV_StreamRead {
 public:
  using IKV_StreamRead::ReadBlock;

  virtual int64_t GetSize() = 0;

  // Narrows the stream to a window and moves to its start. Until ClearRange, sizes, offsets and
  // positions are those of the window. A stream need not support this.
  virtual bool SetRange(int64_t /*offset*/, int64_t /*size*/) { return false; }
  virtual void ClearRange() {}

  // Reads exactly `size` bytes, at least one, and leaves the position behind them.
  virtual bool ReadBlock(void* buffer, int64_t offset, size_t size) = 0;
};

class IKV_StreamWrite {
 public:
  virtual ~IKV_StreamWrite() = default;

  virtual void Release() = 0;

  // Appends all `size` bytes, at least one.
  virtual bool WriteBlock(const void* data, size_t size) = 0;
  virtual bool Flush() { return true; }
};

class IKV_FileWrite : public IKV_StreamWrite {
 public:
  bool WriteBlock(const void* data, size_t size) override {
    return WriteBlock(data, GetSize(), size);
  }

  virtual int64_t GetSize() = 0;

  // Writes all `size` bytes, at least one. A gap between the old end and `offset` reads as zeros.
  virtual bool WriteBlock(const void* data, int64_t offset, size_t size) = 0;
};

class IKV_FileStream : public IKV_FileRead, public IKV_FileWrite {
 public:
  // The two sides share one reference count and one size.
  void Release() override = 0;
  int64_t GetSize() override = 0;

  // Adds a reference and answers the stream; null if the stream cannot be shared.
  virtual IKV_FileStream* Retain() = 0;
};

class IKV_MemoryStream : public IKV_FileStream {
 public:
  // Whether the data lies in one buffer rather than in a list of blocks.
  virtual bool IsConsecutive() = 0;

  // Lets a producer that knows its output size allocate once. Both are raised to 4096.
  virtual void EstimateSize(size_t initial_size, size_t grow_size) = 0;

  // The one buffer or the first block; null when there is none.
  virtual uint8_t* GetBuffer() = 0;

  // Replaces the data of a consecutive stream. A buffer that is taken over must come from the
  // stream's allocator.
  virtual void AttachBuffer(uint8_t* buffer, size_t size, bool take_over) = 0;

  // Leaves the buffer of a consecutive stream to the caller, who took it with GetBuffer. The
  // stream goes on empty, in block mode.
  virtual void DetachBuffer() = 0;
};

// A source that is read in place, one block at a time.
class IKV_BufferRead : public IKV_StreamRead {
 public:
  virtual bool ReadNextBlock(bool restart) = 0;
  virtual const uint8_t* GetBlockBuffer() = 0;
  virtual size_t GetBlockSize() = 0;
  virtual int64_t GetBlockOffset() = 0;
};
