// The byte and bit cursor over a JBIG2 stream, which every segment handler and procedure moves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <tuple>

#include "core/byte_reader.h"

// It never passes the end: a read of whole fields fails there, and a move or bit read is cut short.
class CJBig2_DataReader {
 public:
  explicit CJBig2_DataReader(std::span<const uint8_t> data) : bytes_(data) {}

  // For reading whole bytes, while the reader is aligned.
  ByteReader& bytes() { return bytes_; }

  std::span<const uint8_t> data() const { return bytes_.data(); }
  std::span<const uint8_t> Rest() const { return bytes_.Rest(); }
  size_t position() const { return bytes_.position(); }
  uint32_t bit_position() const { return bit_; }
  size_t BytesLeft() const { return bytes_.remaining(); }
  uint64_t BitsLeft() const { return uint64_t{BytesLeft()} * 8 - bit_; }

  void MoveTo(uint64_t position) {
    std::ignore = bytes_.Seek(std::min<uint64_t>(position, bytes_.size()));
    bit_ = 0;
  }
  void Skip(uint64_t count) { MoveTo(position() + count); }
  void Align() { Skip(bit_ != 0); }

  void SkipBits(uint64_t count) {
    const uint64_t bits = bit_ + std::min(count, BitsLeft());
    Skip(bits / 8);
    bit_ = bits % 8;
  }

  // The next `count` bits, at most 32, with zeros for those past the end.
  uint32_t PeekBits(uint32_t count) const {
    const auto rest = Rest();
    uint64_t window = 0;
    for (size_t i = 0; i < 5; ++i) window = window << 8 | (i < rest.size() ? rest[i] : 0);
    return static_cast<uint32_t>(window >> (40 - bit_ - count) & ((uint64_t{1} << count) - 1));
  }

 private:
  ByteReader bytes_;
  uint32_t bit_ = 0;  // bits already taken from the current byte
};

// The next `count` bits, at most 32, or as many as are left.
inline uint32_t JBig2_ReadBits(CJBig2_DataReader& reader, uint32_t count) {
  count = static_cast<uint32_t>(std::min<uint64_t>(count, reader.BitsLeft()));
  const uint32_t value = reader.PeekBits(count);
  reader.SkipBits(count);
  return value;
}

[[nodiscard]] inline bool JBig2_ReadUint16BE(CJBig2_DataReader& reader, uint16_t& value) {
  return reader.bytes().ReadBE(value);
}

[[nodiscard]] inline bool JBig2_ReadUint32BE(CJBig2_DataReader& reader, uint32_t& value) {
  return reader.bytes().ReadBE(value);
}

namespace jbig2 {

// `count` bits of a flags field, from bit `first` upwards.
constexpr uint32_t Bits(uint32_t flags, int first, int count) {
  return flags >> first & ((1u << count) - 1);
}
constexpr bool Bit(uint32_t flags, int index) { return Bits(flags, index, 1); }

}  // namespace jbig2

// What came of reading one number of a symbol dictionary or text region.
enum class JBig2_ValueResult { kNoData = -1, kValue = 0, kOutOfBand = 1 };
