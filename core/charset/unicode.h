// The rules of UTF-16 and UTF-8 that the core's converters share.
#pragma once

#include <bit>
#include <cstdint>

inline constexpr char32_t kFirstSupplementary = 0x10000;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;
inline constexpr char16_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

constexpr char16_t HighSurrogate(char32_t code_point) {
  return static_cast<char16_t>(0xD800 | (code_point - kFirstSupplementary) >> 10);
}
constexpr char16_t LowSurrogate(char32_t code_point) {
  return static_cast<char16_t>(0xDC00 | (code_point & 0x3FF));
}
constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
  return kFirstSupplementary + ((high & 0x3FFu) << 10 | (low & 0x3FFu));
}

// Assembles UTF-8 a byte at a time. It is lenient: the five- and six-byte forms of RFC 2279,
// overlong forms and surrogates all pass, and a new character drops an unfinished one.
class Utf8Sequence {
 public:
  enum class Status {
    kPending,
    kComplete,
    kInvalid,  // FE, FF or a continuation of nothing. Nothing has changed.
  };

  constexpr Status Feed(uint8_t byte) {
    const int leading_ones = std::countl_one(byte);
    if (leading_ones > 6 || (leading_ones == 1 && pending_ == 0)) return Status::kInvalid;
    if (leading_ones == 1) {
      code_point_ = code_point_ << 6 | (byte & 0x3F);
      --pending_;
    } else {
      code_point_ = byte & (0x7F >> leading_ones);
      length_ = leading_ones == 0 ? 1 : leading_ones;
      pending_ = length_ - 1;
    }
    return pending_ == 0 ? Status::kComplete : Status::kPending;
  }

  // The character just completed, and the number of its bytes.
  constexpr char32_t code_point() const { return code_point_; }
  constexpr int length() const { return length_; }

 private:
  char32_t code_point_ = 0;
  int length_ = 0;
  int pending_ = 0;
};
