/*
 * Reads a nine-byte array through a cursor in both byte orders, and checks that failed reads leave
 * the cursor and the outputs alone.
 */
#include "core/byte_reader.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kBytes[] = {0x01, 0x02, 0xFF, 0xFE, 0x05, 0x06, 0x07, 0x08, 0x09};

TEST(ByteReaderTest, ReadsBothByteOrders) {
  ByteReader in(kBytes);
  // Reads through a copy, so the cursor of the original stays at the start.
  EXPECT_EQ(ByteReader(in).U64BE(), 0x0102FFFE05060708u);
  EXPECT_EQ(ByteReader(in).U32LE(), 0xFEFF0201u);
  uint16_t first = 0;
  int16_t second = 0;
  ASSERT_TRUE(in.ReadBE(first, second));
  EXPECT_EQ(first, 0x0102);
  EXPECT_EQ(second, -2);
  EXPECT_EQ(in.UIntBE(3), 0x050607u);
  EXPECT_EQ(in.PeekU8(), 0x08);
  EXPECT_EQ(in.U16LE(), 0x0908);
  EXPECT_TRUE(in.AtEnd());
}

TEST(ByteReaderTest, FailureMovesNothingAndNoCountWraps) {
  ByteReader in(kBytes);
  ASSERT_TRUE(in.Seek(6));
  uint16_t first = 0, second = 0;
  // Three bytes remain and the two values need four, so not even the first may be stored.
  EXPECT_FALSE(in.ReadLE(first, second));
  EXPECT_EQ(first, 0);
  EXPECT_FALSE(in.U32BE() || in.U32LE() || in.UIntBE(4) || in.Bytes(4) || in.SubReader(4));
  EXPECT_FALSE(in.Skip(SIZE_MAX) || in.Seek(10));
  // Offset 2 plus SIZE_MAX wraps to 1, which a plain sum would accept.
  EXPECT_FALSE(in.BytesAt(2, SIZE_MAX) || in.BytesAt(SIZE_MAX, 2));
  EXPECT_EQ(in.position(), 6u);
}

TEST(ByteReaderTest, SubReaderIsConfinedToItsBytes) {
  ByteReader in(kBytes);
  auto segment = in.SubReader(3);
  ASSERT_TRUE(segment);
  EXPECT_EQ(segment->U16BE(), 0x0102);
  EXPECT_FALSE(segment->U16BE());
  // Taking the segment moved the parent past its three bytes, whatever is read from the segment.
  EXPECT_EQ(in.U8(), 0xFE);
}

}  // namespace
