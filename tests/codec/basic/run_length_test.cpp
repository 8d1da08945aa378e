/*
 * Checks run-length coding against hand-worked bytes and against PackBits data from libtiff.
 * Encode and Decoder wrap the calls on a buffer with one 8-bit component, so that the width is
 * also the number of bytes in a row. The decoder over a stream has to give the same rows, even
 * where a block of the stream ends inside a run.
 */
#include <gtest/gtest.h>

#include "codec/basic/basic_module.h"
#include "core/streams/memory_stream.h"
#include "tests/support/codec/tiff_strip.h"

namespace codec_test {
namespace {

Bytes Encode(const Bytes& data) {
  return *Output([&](auto... out) {
    return CCodec_BasicModule().EncodeRunLength(data.data(), data.size(), out...);
  });
}

std::unique_ptr<ICodec_ScanlineDecoder> Decoder(const Bytes& data, int32_t width, int32_t height) {
  return CCodec_BasicModule().CreateRunLengthDecoder(data.data(), data.size(), width, height, 1, 8);
}

TEST(RunLength, EncodesEveryPairAsARepeat) {
  EXPECT_EQ(Encode({}), Bytes({128}));
  EXPECT_EQ(Encode(ToBytes("ab")), Bytes({1, 'a', 'b', 128}));
  // A length byte n above 128 repeats the next byte 257 - n times, so 254 means three and 255 two;
  // one below 128 copies the n + 1 bytes behind it.
  EXPECT_EQ(Encode(ToBytes("aaabccd")), Bytes({254, 'a', 0, 'b', 255, 'c', 0, 'd', 128}));
  EXPECT_EQ(Encode(Bytes(129, 7)), Bytes({129, 7, 0, 7, 128}));
}

TEST(RunLength, BuffersAndStreamsAgreeWithLibtiff) {
  constexpr int32_t kWidth = 37, kHeight = 2000;
  const Bytes plain = CompressibleData(kWidth * kHeight);
  const Bytes packed = TiffStrip({COMPRESSION_PACKBITS, kWidth * kHeight, 1}, plain).Encoded();
  for (const Bytes& data : {packed, Encode(plain)}) {
    EXPECT_TRUE(ReadRows(*Decoder(data, kWidth, kHeight), kHeight, kWidth) == plain);
    const auto stream = KV_CreateMemoryRead(data);
    const auto decoder =
        CCodec_BasicModule().CreateRunLengthDecoderFromStream(stream.get(), kWidth, kHeight, 1, 8);
    for (int pass = 0; pass < 2; ++pass) EXPECT_TRUE(ReadRows(*decoder, kHeight, kWidth) == plain);
  }
}

TEST(RunLength, AnyRunMayCrossABlockOfTheStream) {
  constexpr size_t kBlockSize = 20480;
  const Bytes runs = {0, 1, 254, 2, 2, 3, 4, 5, 0, 6, 128};
  for (size_t shift = 0; shift <= runs.size(); ++shift) {
    // Each pair of zeros is a literal of one 0, and an odd length opens with a literal of two. The
    // runs thus start shift bytes before the block ends, and each cut through them is tried.
    Bytes data = shift % 2 ? Bytes({1, 0, 0}) : Bytes();
    data.resize(kBlockSize - shift);
    const auto first_row = static_cast<int32_t>(data.size() + 1) / 2;
    data.insert(data.end(), runs.begin(), runs.end());
    const auto stream = KV_CreateMemoryRead(data);
    const auto decoder =
        CCodec_BasicModule().CreateRunLengthDecoderFromStream(stream.get(), 1, 1, 1, 8);
    const Bytes rows = ReadRows(*decoder, first_row + 11, 1);
    EXPECT_EQ(Bytes(rows.begin() + first_row, rows.end()),
              Bytes({1, 2, 2, 2, 3, 4, 5, 6, 0, 0, 0}));
  }
}

TEST(RunLength, TheRowThatMeetsTheEndIsTheLast) {
  for (const Bytes& data : {Bytes{254, 9, 128, 0, 1}, Bytes{255, 9, 4, 9}})
    EXPECT_EQ(ReadRows(*Decoder(data, 2, 1), 5, 2), Bytes({9, 9, 9, 0}));
}

TEST(RunLength, CountsTheBytesBehindTheRowsRead) {
  // A repeat of three 9s, a literal "ab", the end and a stray byte. A run that is used up also
  // uses up the length byte after it.
  const Bytes data = {254, 9, 1, 'a', 'b', 128, 'x'};
  // At 2x1 one 9 is still owed, so only the length byte 254 counts. At 3x1 the run is used up, and
  // 254, 9 and the next length byte make three.
  const struct {
    int32_t width, height, consumed;
  } cases[] = {{2, 1, 1}, {3, 1, 3}, {4, 1, 4}, {5, 1, 6}, {2, 2, 4}};
  for (const auto& [width, height, consumed] : cases) {
    const auto decoder = Decoder(data, width, height);
    ReadRows(*decoder, height, width);
    EXPECT_EQ(decoder->GetInputBytesConsumed(), consumed) << width << 'x' << height;
  }
}

TEST(RunLength, RefusesDataTooShortForTheImage) {
  const Bytes data = {251, 9, 128, 251, 9};
  EXPECT_TRUE(Decoder(data, 2, 3));
  // Seven bytes are one more than the six in front of 128. 0x10000 squared is 0 in 32 bits and -2
  // times -3 is 6, so a bare product would let both pass.
  for (const auto& [width, height] : {std::pair(7, 1), {0x10000, 0x10000}, {-2, -3}, {2, -3}})
    EXPECT_FALSE(Decoder(data, width, height)) << width << 'x' << height;
  EXPECT_FALSE(CCodec_BasicModule().CreateRunLengthDecoderFromStream(nullptr, 1, 1, 1, 8));
}

}  // namespace
}  // namespace codec_test
