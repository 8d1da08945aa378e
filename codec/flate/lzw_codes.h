// The codes of LZW data (ISO 32000-1, 7.4.4.2), shared by the one-pass and the progressive decoder.
#pragma once

#include <cstdint>

namespace lzw {

inline constexpr uint32_t kClearCode = 256;
inline constexpr uint32_t kEndCode = 257;
inline constexpr uint32_t kFirstTableCode = 258;
inline constexpr uint32_t kMinCodeWidth = 9;
inline constexpr uint32_t kMaxCodeWidth = 12;
inline constexpr uint32_t kCodeCount = 1 << kMaxCodeWidth;
inline constexpr uint32_t kNoCode = kCodeCount;

// Sound data stays below this. Damaged data can make a string its own prefix, which is cut here.
inline constexpr uint32_t kMaxStringLength = 4000;

// The width of the codes that follow once the table's next free code is `next_code`. With early
// change, the width grows one code sooner.
constexpr uint32_t NextCodeWidth(uint32_t next_code, uint32_t width, bool early_change) {
  return next_code + early_change == 1u << width && width < kMaxCodeWidth ? width + 1 : width;
}

}  // namespace lzw
