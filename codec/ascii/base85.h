// The groups of the ASCII base-85 coding (ISO 32000-1, 7.4.3).

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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
