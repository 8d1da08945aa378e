/*
 * Sends one series of reads through a stream in direct, memory-block and block-store mode, over a
 * source that grows halfway, and compares the text that comes back. Storage serves both as the
 * source and as the slots behind the block store, and its byte counter shows whether a mode
 * fetched anything twice.
 */
#include "jpx/stream.h"

#include <gtest/gtest.h>

#include "tests/support/jpx/bytes.h"
#include "tests/support/jpx/jpx_file.h"

namespace jpx_test {
namespace {

struct Storage {
  static uint32_t Read(uint8_t* buffer, uint32_t offset, uint32_t size, void* user) {
    Storage& storage = *static_cast<Storage*>(user);
    uint32_t count = 0;
    for (; count < size && offset + count < storage.bytes.size(); ++count)
      buffer[count] = storage.bytes[offset + count];
    storage.bytes_read += count;
    return count;
  }

  static int32_t Write(const uint8_t* buffer, uint32_t offset, uint32_t size, void* user) {
    Bytes& bytes = static_cast<Storage*>(user)->bytes;
    // Takes the larger size, so that writing an early slot again does not cut off the later ones.
    bytes.resize(std::max<size_t>(bytes.size(), offset + size));
    std::copy_n(buffer, size, bytes.begin() + offset);
    return 0;
  }

  Bytes bytes;
  size_t bytes_read = 0;
};

TEST(JpxStream, EveryModeFollowsAGrowingSourceAndCachesAskForNoByteTwice) {
  using enum JpxLib_StreamMode;
  for (const JpxLib_StreamMode mode : {kDirect, kMemoryBlocks, kBlockStore}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Heap heap;
    JpxLib_Allocator allocator = {Heap::Alloc, &heap, Heap::Free, &heap};
    Storage source = {Text("0123456789")};
    Storage slots;
    JpxLib_BlockStore store = {4, {Storage::Read, &slots}, Storage::Write, &slots};
    JpxLib_Stream stream;
    ASSERT_EQ(JpxLib_StreamCreate(stream, allocator, {Storage::Read, &source}, mode, 4, &store),
              kJpxOk);
    const auto read = [&](uint64_t offset, size_t size) {
      Bytes bytes(size);
      // size goes in as the room and comes back as the count read, which then cuts the string.
      EXPECT_EQ(JpxLib_StreamRead(stream, offset, bytes, size), kJpxOk);
      return std::string(bytes.begin(), bytes.begin() + size);
    };

    EXPECT_EQ(read(7, 9), "789");
    EXPECT_EQ(read(1, 8), "12345678");
    EXPECT_EQ(read(13, 1), "");
    // Cut to 32 bits, this offset would be 0 and the read would give "0".
    EXPECT_EQ(read(uint64_t{1} << 32, 1), "");
    Append(source.bytes, Text("abcdef"));
    EXPECT_EQ(read(13, 9), "def");
    EXPECT_EQ(read(0, 99), "0123456789abcdef");
    // The reads return 3 + 8 + 3 + 16 = 30 bytes from a source of 16, so a cache has to serve 14
    // of them again from its blocks.
    EXPECT_EQ(source.bytes_read == source.bytes.size(), mode != kDirect);
    EXPECT_EQ(store.high_water_mark, mode == kBlockStore ? 16u : 0u);
  }
}

}  // namespace
}  // namespace jpx_test
