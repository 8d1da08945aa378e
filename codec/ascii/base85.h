// The groups of the ASCII base-85 coding (ISO 32000-1, 7.4.3).

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "codec/output_buffer.h"
#include "core/numeric.h"

namespace base85 {

inline constexpr uint32_t kBase = 85;
inline constexpr size_t kGroupBytes = 4;
inline constexpr size_t kGroupDigits = 5;
inline constexpr uint8_t kFirstDigit = '!';
inline constexpr uint8_t kLastDigit = 'u';
inline constexpr uint8_t kZeroGroup = 'z';
inline constexpr uint8_t kEndMarker[] = {'~', '>'};

// Gathers the digits of one group, which stand for four bytes.
class Ascii85Group {
 public:
  // What a "z" stands for.
  static constexpr uint8_t kZeros[kGroupBytes] = {};

  static constexpr bool IsDigit(uint8_t byte) { return byte >= kFirstDigit && byte <= kLastDigit; }

  bool empty() const { return digits_ == 0; }

  // Answers the four bytes when the digit completes the group, and otherwise none.
  std::span<const uint8_t> Add(uint8_t digit) {
    Shift(digit);
    return ++digits_ == kGroupDigits ? Close() : std::span<const uint8_t>();
  }

  // Answers the bytes of the digits so far, one fewer than those, and starts a new group. The
  // missing digits count as the highest.
  std::span<const uint8_t> Close() {
    if (empty()) return {};
    for (size_t i = digits_; i < kGroupDigits; ++i) Shift(kLastDigit);
    StoreBE<uint32_t>(bytes_, std::exchange(value_, 0));
    return {bytes_, std::exchange(digits_, 0) - 1};
  }

 private:
  void Shift(uint8_t digit) { value_ = value_ * kBase + (digit - kFirstDigit); }

  size_t digits_ = 0;
  uint32_t value_ = 0;
  uint8_t bytes_[kGroupBytes] = {};
};

// Writes one to four bytes as one digit more than there are bytes.
inline void AppendDigits(codec::OutputBuffer& out, std::span<const uint8_t> bytes) {
  std::array<uint8_t, kGroupBytes> padded = {};
  std::copy(bytes.begin(), bytes.end(), padded.begin());
  uint32_t value = LoadBE<uint32_t>(padded.data());
  std::array<uint8_t, kGroupDigits> digits;
  for (size_t i = kGroupDigits; i-- > 0; value /= kBase)
    digits[i] = static_cast<uint8_t>(kFirstDigit + value % kBase);
  out.Append(std::span(digits).first(bytes.size() + 1));
}

// Writes a whole group, in the short form if it is zero.
inline void AppendGroup(codec::OutputBuffer& out, std::span<const uint8_t, kGroupBytes> bytes) {
  if (LoadBE<uint32_t>(bytes.data()) == 0)
    out.Append(kZeroGroup);
  else
    AppendDigits(out, bytes);
}

}  // namespace base85
