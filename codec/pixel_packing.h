// Rearrangements of a row's pixels that several image formats need.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/numeric.h"

namespace codec {

// The high nibble is the first.
inline void UnpackNibbles(const uint8_t* in, size_t pixels, uint8_t* out) {
  for (size_t x = 0; x < pixels; ++x) out[x] = x % 2 ? in[x / 2] & 0x0F : in[x / 2] >> 4;
}

// Works in place too. A fourth byte is kept when both sides have one.
template <size_t kInSize, size_t kOutSize>
void SwapRedAndBlue(const uint8_t* in, size_t pixels, uint8_t* out) {
  static_assert(kOutSize <= kInSize);
  for (; pixels > 0; --pixels, in += kInSize, out += kOutSize) {
    if constexpr (kOutSize == 4) {
      StoreLE<uint32_t>(out, std::rotr(LoadBE<uint32_t>(in), 8));
    } else {
      const uint8_t first = in[0];
      out[0] = in[2];
      out[1] = in[1];
      out[2] = first;
    }
  }
}

}  // namespace codec
