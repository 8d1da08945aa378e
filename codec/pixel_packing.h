// Rearrangements of a row's pixels that several image formats need.

#pragma once

#include <tmmintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/numeric.h"

namespace codec {

// The high nibble is the first.
inline void UnpackNibbles(const uint8_t* in, size_t pixels, uint8_t* out) {
  for (size_t x = 0; x < pixels; ++x) out[x] = x % 2 ? in[x / 2] & 0x0F : in[x / 2] >> 4;
}

// Works in place too. A fourth byte is kept when both sides have one. The fast paths below must
// give the same bytes.
template <size_t kInSize, size_t kOutSize>
void SwapRedAndBluePlain(const uint8_t* in, size_t pixels, uint8_t* out) {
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

// Reorders the bytes of `pixels` pixels of kSize bytes by `order`, a shuffle of 16 bytes that
// moves only whole pixels' bytes among themselves and leaves the rest where they are, so that a
// store in place changes only the pixels of a load. Two loads a turn halve the loop's own cost.
template <size_t kSize>
[[gnu::target("ssse3")]] void ShufflePixels(const uint8_t* in, size_t pixels, uint8_t* out,
                                            __m128i order) {
  constexpr size_t kLoad = 16, kStep = kLoad / kSize * kSize;
  size_t bytes = kSize * pixels;
  for (; bytes >= kStep + kLoad; bytes -= 2 * kStep, in += 2 * kStep, out += 2 * kStep) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + kStep));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(low, order));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kStep), _mm_shuffle_epi8(high, order));
  }
  if (bytes < kLoad) return SwapRedAndBluePlain<kSize, kSize>(in, bytes / kSize, out);
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(v, order));
  SwapRedAndBluePlain<kSize, kSize>(in + kStep, (bytes - kStep) / kSize, out + kStep);
}

// A byte shuffle needs SSSE3, which nearly every x86-64 processor has; the rest take the loop.
inline bool HasByteShuffle() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

inline void SwapRedAndBlue24(const uint8_t* in, size_t pixels, uint8_t* out) {
  if (!HasByteShuffle()) return SwapRedAndBluePlain<3, 3>(in, pixels, out);
  ShufflePixels<3>(in, pixels, out,
                   _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15));
}

inline void SwapRedAndBlue32(const uint8_t* in, size_t pixels, uint8_t* out) {
  if (!HasByteShuffle()) return SwapRedAndBluePlain<4, 4>(in, pixels, out);
  ShufflePixels<4>(in, pixels, out,
                   _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15));
}

template <size_t kInSize, size_t kOutSize>
void SwapRedAndBlue(const uint8_t* in, size_t pixels, uint8_t* out) {
  if constexpr (kInSize == 3 && kOutSize == 3)
    SwapRedAndBlue24(in, pixels, out);
  else if constexpr (kInSize == 4 && kOutSize == 4)
    SwapRedAndBlue32(in, pixels, out);
  else
    SwapRedAndBluePlain<kInSize, kOutSize>(in, pixels, out);
}

}  // namespace codec
