#include "jpx/mq_decoder.h"

namespace {

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kLastStuffedByte = 0x8F;

constexpr bool HasMarkerPrefix(uint32_t bytes) {
  return ((~bytes - 0x01010101) & bytes & 0x80808080) != 0;
}

}  // namespace

jpx::SegmentBytes::Register jpx::SegmentBytes::Fill(Register bits, int capacity, bool carries) {
  if (end_ - next_ >= 4 && !stuffed_ && bits.reserve + 32 <= capacity) {
    if (const uint32_t word = LoadBE<uint32_t>(next_); !HasMarkerPrefix(word)) {
      next_ += 4;
      bits.reserve += 32;
      bits.value += uint64_t{word} << (capacity - bits.reserve);
      return bits;
    }
  }
  while (bits.reserve + 8 <= capacity) {
    uint64_t byte = kMarkerPrefix;
    int width = 8;
    if (next_ == end_ || (stuffed_ && *next_ > kLastStuffedByte)) {
      // The data is read as if a marker followed it, whose first byte still counts as data.
      if (stuffed_) filler_bits_ += width;
    } else {
      byte = *next_++;
      if (stuffed_) width = 7;
      if (stuffed_ && !carries) byte &= 0x7F;
    }
    stuffed_ = byte == kMarkerPrefix;
    bits.reserve += width;
    bits.value += byte << (capacity - bits.reserve);
  }
  return bits;
}

void JpxLib_MqResetContexts(jpx::MqContexts& contexts) {
  // T.800 Table D.7.
  contexts.fill(jpx::kMqTable[0]);
  contexts[jpx::kRunLengthContext] = jpx::kMqTable[2 * 3];
  contexts[jpx::kFirstZeroContext] = jpx::kMqTable[2 * 4];
  contexts[jpx::kUniformContext] = jpx::kMqTable[2 * 46];
}

JpxLib_MqDecoder JpxLib_MqInitDec(jpx::SegmentBytes& bytes) {
  // A starts as 0x8000, and the first 15 bits of the code stand below its set bit.
  const jpx::SegmentBytes::Register empty = {.reserve = -15};
  return {uint64_t{1} << 63, bytes.Fill(empty, JpxLib_MqDecoder::kReserveCapacity, true), &bytes};
}
