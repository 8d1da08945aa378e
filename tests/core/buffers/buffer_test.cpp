/*
 * Tests the byte buffer, the text buffer, the small buffer and the bit reader. The byte buffer is
 * compared with a std::vector that receives the same edits, and the bit reader with a sum over
 * single bits. Allocation scopes and a counting allocator show where blocks come from and whether
 * they go back. Failed calls count as much as successful ones: they must report failure and leave
 * the contents and the position as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "core/buffers/binary_buffer.h"
#include "core/buffers/bit_stream.h"
#include "core/buffers/small_buffer.h"
#include "core/buffers/text_buffer.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/string_printers.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Contents(const CKV_BinaryBuffer& buffer) {
  return {buffer.span().begin(), buffer.span().end()};
}

// Tells a test how many blocks are still out. Realloc leaves the count alone because it trades one
// block for another, so a fresh block has to come through Alloc to be counted.
struct CountingAllocator final : IKV_Allocator {
  void* Alloc(size_t size) override {
    ++live_blocks;
    return std::malloc(size);
  }
  void* Realloc(void* block, size_t size) override { return std::realloc(block, size); }
  void Free(void* block) override {
    --live_blocks;
    std::free(block);
  }

  int live_blocks = 0;
};

TEST(BinaryBufferTest, EditsMatchTheStandardVectorWhicheverGrowthFails) {
  ForEachAllocationFailure([](const AllocationScope&) {
    // The generator is created inside the callback with its default seed, so each run repeats the
    // same sequence of edits.
    std::mt19937 random;
    CKV_BinaryBuffer buffer;
    Bytes expected;
    for (int step = 0; step < 300; ++step) {
      const auto byte = static_cast<uint8_t>(step);
      // The position may equal the size, which makes an insertion there an append. The count is
      // then cut to what remains: with 10 bytes and position 8, at most 2.
      const size_t position = random() % (expected.size() + 1);
      const size_t count = std::min<size_t>(random() % 40, expected.size() - position);
      const auto at = expected.begin() + position;
      // Copied before the edit, since a vector can't insert a range of its own elements and its
      // iterators may die when it grows.
      const Bytes piece(at, at + count);
      switch (random() % 5) {
        case 0:
          if (buffer.AppendByte(byte)) expected.push_back(byte);
          break;
        case 1:
          if (buffer.AppendFill(byte, 9)) expected.insert(expected.end(), 9, byte);
          break;
        case 2:
          // The source lies in the buffer itself, so growing must not lose these bytes before they
          // are copied.
          if (buffer.Append(buffer.span().subspan(position, count)))
            expected.insert(expected.end(), piece.begin(), piece.end());
          break;
        case 3:
          if (buffer.InsertBlock(position, piece.data(), count))
            expected.insert(at, piece.begin(), piece.end());
          break;
        default: buffer.Delete(position, count); expected.erase(at, at + count);
      }
      ASSERT_EQ(Contents(buffer), expected) << "step " << step;
    }
  });
}

// A size that is negative or too large must be turned down before memory is requested or a byte is
// moved.
TEST(BinaryBufferTest, NegativeAndWrappingRangesChangeNothing) {
  CKV_BinaryBuffer buffer;
  ASSERT_TRUE(buffer.AppendFill(1, 10));
  const AllocationScope scope;
  // Added to the 10 bytes held, INT32_MAX overflows 32 bits, and 1 << 32 would become 0 if it were
  // cut to 32 bits.
  for (const int64_t count : {int64_t{-1}, int64_t{INT32_MAX}, int64_t{1} << 32, INT64_MAX}) {
    // The chain goes on only while calls return false, so a passing check has tried all five.
    EXPECT_FALSE(buffer.ExpandBuf(count) || buffer.AppendBlock(nullptr, count) ||
                 buffer.AppendFill(2, count) || buffer.InsertBlock(0, nullptr, count) ||
                 buffer.InsertBlock(count, nullptr, 1))
        << count;
    buffer.Delete(5, count);
    buffer.Delete(count, 5);
  }
  // Starts inside the contents but ends at 11, one past the 10 bytes. The range is ignored as a
  // whole, not clipped.
  buffer.Delete(8, 3);
  EXPECT_EQ(Contents(buffer), Bytes(10, 1));
  EXPECT_EQ(scope.requests(), 0u);
}

// Without a given step the step depends on the size: 129 bytes round up to 256, and 1025 bytes to
// 1280, which is five times 256. With a step of 4096, a request for 1000 gives 4096, and 4097
// bytes need a second step.
TEST(BinaryBufferTest, RoomGrowsInMultiplesOfTheStep) {
  const std::pair<int32_t, int32_t> automatic[] = {{0, 128}, {128, 256}, {1024, 1280}};
  for (const auto& [full_size, next_capacity] : automatic) {
    CKV_BinaryBuffer buffer;
    buffer.AppendFill(0, full_size);
    buffer.AppendByte(0);
    EXPECT_EQ(buffer.GetCapacity(), next_capacity);
  }
  CKV_BinaryBuffer buffer;
  ASSERT_TRUE(buffer.EstimateSize(1000, 4096));
  EXPECT_EQ(buffer.GetCapacity(), 4096);
  ASSERT_TRUE(buffer.AppendBlock(nullptr, 4097));
  EXPECT_EQ(buffer.GetCapacity(), 8192);
}

TEST(BinaryBufferTest, BlocksChangeHandsWithinTheirAllocator) {
  CountingAllocator allocator;
  const AllocationScope scope;
  {
    CKV_BinaryBuffer first(&allocator), second(&allocator);
    ASSERT_TRUE(first.AppendByte(1) && second.AppendByte(2));
    first.TakeOver(second);
    // The room taken over counts as the one byte held, although an empty buffer normally makes
    // room for 128 at its first byte. The append to third below therefore has to grow the block.
    EXPECT_EQ(first.GetCapacity(), 1);
    EXPECT_EQ(second.GetBuffer(), nullptr);
    CKV_BinaryBuffer third = std::move(first);
    ASSERT_TRUE(third.AppendByte(3));
    EXPECT_EQ(Contents(third), Bytes({2, 3}));
    // The block that first held before the takeover is already freed, and the other one has passed
    // from second through first to third.
    EXPECT_EQ(allocator.live_blocks, 1);
  }
  EXPECT_EQ(allocator.live_blocks, 0);
  EXPECT_EQ(scope.requests(), 0u);
}

TEST(TextBufferTest, CopiesItsUnitsWithItsOwnAllocator) {
  CountingAllocator allocator;
  CKV_WideTextBuffer buffer(&allocator);
  buffer << CKV_WideString(u"ab") << u"" << u"\u20AC";
  buffer.AppendChar(u'd');
  // The size is in bytes: four UTF-16 units of two bytes, the empty string adding none.
  EXPECT_EQ(buffer.GetSize(), 8);
  CKV_AllocWideString text;
  ASSERT_TRUE(buffer.CopyTo(text));
  EXPECT_EQ(text.view(), u"ab\u20ACd");
  EXPECT_EQ(allocator.live_blocks, 2);
  // The copy came from the buffer's allocator, the second live block above, so it must go back to
  // that same allocator.
  text.Empty(&allocator);
}

TEST(SmallBufferTest, UsesTheHeapOnlyBeyondItsInlineStorage) {
  const AllocationScope scope;
  CKV_SmallBuffer buffer;
  // 33 floats take 132 bytes and go to the heap, while 32 take 128 and fit inline. The next
  // Allocate also releases the earlier heap block. The last element is read to show that the
  // memory is zeroed to its end.
  EXPECT_EQ(buffer.Allocate<float>(33)[32], 0);
  EXPECT_EQ(scope.live_blocks(), 1u);
  EXPECT_EQ(buffer.Allocate<float>(32)[31], 0);
  EXPECT_EQ(scope.live_blocks(), 0u);
  // Four times this count wraps round to 4 bytes on a 64-bit system, which would seem to fit
  // inline, so the multiplication has to be checked.
  EXPECT_EQ(buffer.Allocate<float>(SIZE_MAX / 4 + 2), nullptr);
}

// Bits are numbered from the high end of each byte: 8 bits at position 4 take the 5 of 0xA5 and
// the 3 of 0x3C and give 0x53.
TEST(BitStreamTest, EveryFieldMatchesItsSingleBits) {
  const Bytes data = {0xA5, 0x3C, 0xFF, 0x01, 0x80, 0x7E, 0x99, 0x42, 0xC3, 0x18, 0xE7};
  const uint32_t size = static_cast<uint32_t>(data.size()) * 8;
  for (uint32_t start = 0; start <= size; ++start) {
    for (uint32_t count = 0; count <= 33; ++count) {
      // A field of more than 32 bits, or one that runs past the 88 bits of data, reads as 0 and
      // leaves the position at its start.
      const uint32_t end = count <= 32 && start + count <= size ? start + count : start;
      uint32_t expected = 0;
      for (uint32_t bit = start; bit < end; ++bit)
        expected = expected << 1 | (data[bit / 8] >> (7 - bit % 8) & 1);
      CKV_BitStream stream(data);
      stream.SkipBits(start);
      ASSERT_EQ(stream.GetBits(count), expected) << count << " bits at " << start;
      ASSERT_EQ(stream.GetBitPosition(), end);
    }
  }
}

}  // namespace
