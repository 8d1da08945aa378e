// A group of five base-85 digits, which stands for four bytes (ISO 32000-1, 7.4.3).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "core/numeric.h"

namespace pdf {

class Ascii85Group {
 public:
  // What a "z" stands for.
  static constexpr uint8_t kZeros[4] = {};

  static bool IsDigit(uint8_t byte) { return byte >= kLowestDigit && byte <= kHighestDigit; }

  bool empty() const { return digits_ == 0; }

  // Answers the four bytes when the digit completes the group, and otherwise none.
  std::span<const uint8_t> Add(uint8_t digit) {
    Shift(digit);
    return ++digits_ == kGroupDigits ? Close() : std::span<const uint8_t>();
  }

  // Answers the bytes of the digits so far, one fewer than those, and starts a new group.
  std::span<const uint8_t> Close() {
    if (empty()) return {};
    for (size_t i = digits_; i < kGroupDigits; ++i) Shift(kHighestDigit);
    StoreBE<uint32_t>(bytes_, std::exchange(value_, 0));
    return {bytes_, std::exchange(digits_, 0) - 1};
  }

 private:
  static constexpr uint8_t kLowestDigit = '!';
  static constexpr uint8_t kHighestDigit = 'u';
  static constexpr size_t kGroupDigits = 5;

  void Shift(uint8_t digit) { value_ = value_ * 85 + (digit - kLowestDigit); }

  size_t digits_ = 0;
  uint32_t value_ = 0;
  uint8_t bytes_[4] = {};
};

}  // namespace pdf
