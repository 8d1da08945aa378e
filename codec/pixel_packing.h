// Rearrangements of a row's pixels that several image formats need.

#pragma once

#include <emmintrin.h>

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

inline __m128i LoadBytes(const uint8_t* in) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
}

inline void StoreBytes(uint8_t* out, __m128i bytes) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
}

// Three-byte pixels, five to a 16-byte load: each red and blue byte trades places with the byte
// two places away. The sixteenth byte stays as it was, so a store in place changes only the five
// pixels. Two loads a turn halve the loop's own cost.
inline void SwapRedAndBlue24(const uint8_t* in, size_t pixels, uint8_t* out) {
  constexpr size_t kStep = 15, kLoad = 16;
  const __m128i first = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0);
  const auto swap = [&](__m128i v) {
    const __m128i change = _mm_and_si128(_mm_xor_si128(v, _mm_srli_si128(v, 2)), first);
    return _mm_xor_si128(_mm_xor_si128(v, change), _mm_slli_si128(change, 2));
  };
  size_t bytes = 3 * pixels;
  for (; bytes >= kStep + kLoad; bytes -= 2 * kStep, in += 2 * kStep, out += 2 * kStep) {
    const __m128i low = LoadBytes(in), high = LoadBytes(in + kStep);
    StoreBytes(out, swap(low));
    StoreBytes(out + kStep, swap(high));
  }
  for (; bytes >= kLoad; bytes -= kStep, in += kStep, out += kStep)
    StoreBytes(out, swap(LoadBytes(in)));
  SwapRedAndBluePlain<3, 3>(in, bytes / 3, out);
}

// Four-byte pixels, four to a load: the 16-bit halves that hold red and blue trade places.
inline void SwapRedAndBlue32(const uint8_t* in, size_t pixels, uint8_t* out) {
  constexpr size_t kStep = 16;
  constexpr int kSwapHalves = 0b10'11'00'01;
  const __m128i kept = _mm_set1_epi32(static_cast<int32_t>(0xFF00FF00));
  const auto swap = [&](__m128i v) {
    const __m128i green_alpha = _mm_and_si128(v, kept);
    const __m128i red_blue = _mm_xor_si128(v, green_alpha);
    return _mm_or_si128(
        green_alpha, _mm_shufflehi_epi16(_mm_shufflelo_epi16(red_blue, kSwapHalves), kSwapHalves));
  };
  size_t bytes = 4 * pixels;
  for (; bytes >= 2 * kStep; bytes -= 2 * kStep, in += 2 * kStep, out += 2 * kStep) {
    const __m128i low = LoadBytes(in), high = LoadBytes(in + kStep);
    StoreBytes(out, swap(low));
    StoreBytes(out + kStep, swap(high));
  }
  if (bytes < kStep) return SwapRedAndBluePlain<4, 4>(in, bytes / 4, out);
  StoreBytes(out, swap(LoadBytes(in)));
  SwapRedAndBluePlain<4, 4>(in + kStep, (bytes - kStep) / 4, out + kStep);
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
