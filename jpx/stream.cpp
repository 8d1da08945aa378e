/*
 * Serves reads from a source callback, either straight through or by way of fixed-size blocks that
 * are filled on demand and kept in memory or in a store. A cached read goes block by block: a
 * block with too few bytes is topped up from the source and then copied out. Blocks may stay
 * partial and be completed by later reads, so the source may grow between calls. The end of the
 * data shows as a short count, and both the chunked append and the field reader rely on that.
 */
#include "jpx/stream.h"

#include <algorithm>

namespace {

constexpr uint64_t kMaxInputSize = UINT32_MAX;
constexpr uint32_t kDefaultBlockSize = 1024;

using Block = JpxLib_Stream::Block;

uint64_t SlotPosition(const JpxLib_Stream& stream, const Block& block) {
  return uint64_t{block.slot} * stream.block_size;
}

// Adds `bytes` to the block's slot. A store that refuses them has, in effect, received nothing.
uint32_t StoreBytes(JpxLib_Stream& stream, Block& block, std::span<const uint8_t> bytes) {
  JpxLib_BlockStore& store = *stream.store;
  // A new block only claims its slot once the write has succeeded; after a refusal slots_used is
  // unchanged and the number stays free.
  if (block.size == 0) block.slot = store.slots_used;
  const uint64_t position = SlotPosition(stream, block) + block.size;
  const auto size = static_cast<uint32_t>(bytes.size());
  if (size == 0 || position + size > kMaxInputSize) return 0;
  if (store.write(bytes.data(), static_cast<uint32_t>(position), size, store.write_user)) return 0;
  if (block.size == 0) ++store.slots_used;
  store.high_water_mark = std::max(store.high_water_mark, position + size);
  return size;
}

// Asks the source for what the block still lacks.
int32_t FillBlock(JpxLib_Stream& stream, uint64_t index) {
  if (const int32_t error = stream.blocks.GrowTo(*stream.allocator, index + 1)) return error;
  Block& block = stream.blocks[index];
  jpx::Array<uint8_t>& buffer = stream.store ? stream.scratch : block.bytes;
  if (const int32_t error = buffer.GrowTo(*stream.allocator, stream.block_size)) return error;

  const uint64_t start = index * stream.block_size;
  // In the scratch buffer the skipped first block.size bytes have no meaning; the offset only
  // makes both kinds of storage ask for the same remainder.
  const std::span<uint8_t> missing = std::span(buffer).subspan(block.size);
  const uint32_t received = JpxLib_SourceRead(stream.source, start + block.size, missing);
  block.size += stream.store ? StoreBytes(stream, block, missing.first(received)) : received;
  // Resetting the block gives its buffer back, so that reads past the end don't each leave a block
  // of memory behind.
  if (block.size == 0) {
    block = {};
  } else {
    stream.known_size = std::max(stream.known_size, start + block.size);
  }
  return kJpxOk;
}

// With blocks of 1024 and a known_size of 2500, a request for block 5 first tops up block 2, which
// holds 452 bytes. If known_size then reaches 3072, block 5 is asked for; if it stops at 2600,
// block 5 stays unloaded and the read comes up short.
int32_t LoadBlock(JpxLib_Stream& stream, uint64_t index) {
  // The source may have grown; but while an earlier block stays partial, the data ends there.
  const uint64_t last = stream.known_size / stream.block_size;
  if (index > last && stream.known_size % stream.block_size != 0) {
    if (const int32_t error = FillBlock(stream, last)) return error;
    if (stream.known_size % stream.block_size != 0) return kJpxOk;
  }
  return FillBlock(stream, index);
}

uint32_t BytesInBlock(const JpxLib_Stream& stream, uint64_t index) {
  return index < stream.blocks.size() ? stream.blocks[index].size : 0;
}

size_t CopyFromBlock(const JpxLib_Stream& stream, uint64_t index, size_t start,
                     std::span<uint8_t> buffer) {
  const uint32_t available = BytesInBlock(stream, index);
  if (start >= available) return 0;
  const Block& block = stream.blocks[index];
  buffer = buffer.first(std::min(buffer.size(), available - start));
  if (stream.store)
    return JpxLib_SourceRead(stream.store->reader, SlotPosition(stream, block) + start, buffer);
  std::copy_n(block.bytes.data() + start, buffer.size(), buffer.data());
  return buffer.size();
}

}  // namespace

uint32_t JpxLib_SourceRead(const JpxLib_Source& source, uint64_t offset,
                           std::span<uint8_t> buffer) {
  if (!source.read || buffer.empty() || offset >= kMaxInputSize) return 0;
  const auto size =
      static_cast<uint32_t>(std::min<uint64_t>(buffer.size(), kMaxInputSize - offset));
  // The callback's answer is capped at the request, because callers use it as a count of valid
  // bytes in their buffer.
  return std::min(size,
                  source.read(buffer.data(), static_cast<uint32_t>(offset), size, source.user));
}

int32_t JpxLib_StreamCreate(JpxLib_Stream& stream, JpxLib_Allocator& allocator,
                            JpxLib_Source source, JpxLib_StreamMode mode, uint32_t block_size,
                            JpxLib_BlockStore* store) {
  const bool stored = mode == JpxLib_StreamMode::kBlockStore;
  if (stored && (!store || store->slot_size == 0 || !store->write)) return kJpxInconsistent;
  stream = {};
  stream.allocator = &allocator;
  stream.source = source;
  stream.mode = mode;
  stream.block_size = stored ? store->slot_size : block_size ? block_size : kDefaultBlockSize;
  stream.store = stored ? store : nullptr;
  return kJpxOk;
}

int32_t JpxLib_StreamRead(JpxLib_Stream& stream, uint64_t offset, std::span<uint8_t> buffer,
                          size_t& got) {
  got = 0;
  if (stream.mode == JpxLib_StreamMode::kDirect) {
    got = JpxLib_SourceRead(stream.source, offset, buffer);
    return kJpxOk;
  }
  while (got < buffer.size() && offset + got < kMaxInputSize) {
    const uint64_t index = (offset + got) / stream.block_size;
    const size_t start = (offset + got) % stream.block_size;
    // Each round stays within one block: with blocks of 1024, 100 bytes at offset 1000 are 24 from
    // block 0 and 76 from block 1.
    const size_t wanted = std::min(buffer.size() - got, stream.block_size - start);
    if (BytesInBlock(stream, index) < start + wanted) {
      if (const int32_t error = LoadBlock(stream, index)) return error;
    }
    const size_t copied = CopyFromBlock(stream, index, start, buffer.subspan(got, wanted));
    got += copied;
    if (copied < wanted) break;
  }
  return kJpxOk;
}

namespace jpx {

// The array grows by one chunk at a time, and only after the previous chunk was filled. If 1000000
// bytes are claimed and 100 exist, it grows by 16384, is cut back to the 100, and the answer is
// still kJpxOk; the caller must look at the array's size.
int32_t AppendFromStream(JpxLib_Stream& stream, uint64_t offset, uint64_t size,
                         Array<uint8_t>& bytes) {
  constexpr uint64_t kChunkSize = 16384;
  for (uint64_t done = 0; done < size; done += kChunkSize) {
    const size_t start = bytes.size();
    const size_t wanted = std::min(size - done, kChunkSize);
    if (const int32_t error = bytes.Resize(*stream.allocator, start + wanted)) return error;
    size_t got = 0;
    const int32_t result =
        JpxLib_StreamRead(stream, offset + done, std::span(bytes).subspan(start), got);
    bytes.Truncate(start + got);
    if (result != kJpxOk || got < wanted) return result;
  }
  return kJpxOk;
}

// After an earlier failure neither buffer nor position changes. A read that fails here still moves
// the position by the full length, and a stream error wins over error_when_short because Check
// keeps the first.
void FieldReader::Bytes(std::span<uint8_t> bytes, int32_t error_when_short) {
  if (error_) return;
  size_t got = 0;
  Check(JpxLib_StreamRead(*stream_, position_, bytes, got));
  Require(got == bytes.size(), error_when_short);
  position_ += bytes.size();
}

// For width 3, the bytes 01 02 03 give 0x0102 and then 0x010203.
uint32_t FieldReader::UInt(int width) {
  uint32_t value = 0;
  for (int left = width; left >= 2; left -= 2) value = value << 16 | U16();
  return width % 2 ? value << 8 | U8() : value;
}

}  // namespace jpx
