// Reads fields of up to 32 bits from borrowed bytes, most significant bit first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "core/numeric.h"

// Raises a bit count to a whole number of bytes.
constexpr void KV_RoundUpTo8(int32_t& bits) { bits = SaturatingAdd(bits, 7) & ~7; }

class CKV_BitStream {
 public:
  CKV_BitStream() = default;
  explicit CKV_BitStream(std::span<const uint8_t> data) : data_(data) {}

  void Init(const uint8_t* data, uint32_t size) { *this = CKV_BitStream({data, size}); }

  // Answers 0, without moving, when `count` is above 32 or fewer bits remain.
  uint32_t GetBits(uint32_t count) {
    if (count == 0 || count > 32 || count > BitsRemaining()) return 0;
    const uint64_t window = LoadWindow(position_ / 8) << (position_ % 8);
    position_ += count;
    return static_cast<uint32_t>(window >> (64 - count));
  }

  // Stops at the end.
  void SkipBits(uint64_t count) { position_ += std::min(count, BitsRemaining()); }
  void ByteAlign() { position_ = CeilDiv(position_, 8) * 8; }
  void Rewind() { position_ = 0; }

  uint64_t GetBitPosition() const { return position_; }
  uint64_t BitsRemaining() const { return uint64_t{data_.size()} * 8 - position_; }
  bool IsEOF() const { return BitsRemaining() == 0; }

 private:
  // Eight bytes, with zeros beyond the end.
  uint64_t LoadWindow(size_t offset) const {
    const std::span<const uint8_t> rest = data_.subspan(offset);
    if (rest.size() >= sizeof(uint64_t)) return LoadBE<uint64_t>(rest.data());
    uint8_t tail[sizeof(uint64_t)] = {};
    std::memcpy(tail, rest.data(), rest.size());
    return LoadBE<uint64_t>(tail);
  }

  std::span<const uint8_t> data_;
  uint64_t position_ = 0;
};
