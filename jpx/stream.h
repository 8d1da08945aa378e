// The input: ranges from the caller's read callback, cached in blocks, and the checked cursor
// through which boxes and marker segments are read.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>

#include "core/numeric.h"
#include "jpx/jpx_lib.h"
#include "jpx/memory.h"

struct JpxLib_Source {
  JpxLib_ReadFn read = nullptr;
  void* user = nullptr;
};

// Answers the bytes delivered. Positions are computed in 64 bits, but the callback's offsets have
// 32: to the decoder, the data ends there.
uint32_t JpxLib_SourceRead(const JpxLib_Source& source, uint64_t offset, std::span<uint8_t> buffer);

enum class JpxLib_StreamMode { kDirect, kMemoryBlocks, kBlockStore };

// Storage of the owner's choosing for a stream's blocks: slot s lies at s * slot_size.
struct JpxLib_BlockStore {
  using WriteFn = int32_t (*)(const uint8_t* buffer, uint32_t offset, uint32_t size, void* user);

  uint32_t slot_size = 0;
  JpxLib_Source reader;
  WriteFn write = nullptr;  // answers 0 for success
  void* write_user = nullptr;
  uint32_t slots_used = 0;
  uint64_t high_water_mark = 0;  // the end of the furthest write
};

struct JpxLib_Stream {
  struct Block {
    uint32_t size = 0;  // bytes received so far
    uint32_t slot = 0;
    jpx::Array<uint8_t> bytes;  // empty when the block lives in a store
  };

  JpxLib_Allocator* allocator = nullptr;
  JpxLib_Source source;
  JpxLib_StreamMode mode = JpxLib_StreamMode::kDirect;
  uint32_t block_size = 0;
  JpxLib_BlockStore* store = nullptr;
  uint64_t known_size = 0;  // the end of the furthest data received
  jpx::Array<Block> blocks;
  jpx::Array<uint8_t> scratch;  // a block on its way into the store
};

inline constexpr uint32_t kJpxInputBlockSize = 10240;

// Replaces `stream` and drops what it cached. With a store, the blocks are the size of its slots.
int32_t JpxLib_StreamCreate(JpxLib_Stream& stream, JpxLib_Allocator& allocator,
                            JpxLib_Source source, JpxLib_StreamMode mode, uint32_t block_size,
                            JpxLib_BlockStore* store = nullptr);

// The end of the data is no error: `got` tells it.
int32_t JpxLib_StreamRead(JpxLib_Stream& stream, uint64_t offset, std::span<uint8_t> buffer,
                          size_t& got);

namespace jpx {

// Appends as many of `size` bytes as the input has, so that a length which the input merely claims
// costs no memory.
int32_t AppendFromStream(JpxLib_Stream& stream, uint64_t offset, uint64_t size,
                         Array<uint8_t>& bytes);

// Reads big-endian fields one after the other. The first failure sticks and later fields read as 0,
// so a parser states its fields and conditions in order and looks at error() before it acts on
// them.
class FieldReader {
 public:
  FieldReader(JpxLib_Stream& stream, uint64_t position) : stream_(&stream), position_(position) {}

  JpxLib_Stream& stream() const { return *stream_; }
  JpxLib_Allocator& allocator() const { return *stream_->allocator; }
  uint64_t position() const { return position_; }
  int32_t error() const { return error_; }

  void Seek(uint64_t position) { position_ = position; }

  // Both answer whether all is still well.
  bool Check(int32_t result) {
    if (error_ == kJpxOk) error_ = result;
    return error_ == kJpxOk;
  }
  bool Require(bool condition, int32_t error) { return Check(condition ? kJpxOk : error); }

  void Bytes(std::span<uint8_t> bytes, int32_t error_when_short);

  template <std::integral T>
  T Read(int32_t error_when_short) {
    uint8_t bytes[sizeof(T)] = {};
    Bytes(bytes, error_when_short);
    return error_ ? T{0} : LoadBE<T>(bytes);
  }
  uint8_t U8() { return Read<uint8_t>(kJpxUnreadable); }
  uint16_t U16() { return Read<uint16_t>(kJpxShortField); }
  uint32_t U32() { return Read<uint32_t>(kJpxShortField); }

  // A field whose width, 0 to 4 bytes, is itself data.
  uint32_t UInt(int width);

 private:
  JpxLib_Stream* stream_;
  uint64_t position_;
  int32_t error_ = kJpxOk;
};

}  // namespace jpx
