// Exact vector arithmetic in SSE2. Unless its name ends in 32, a primitive works on eight unsigned
// 16-bit lanes, which mostly hold values from 0 to 255. Every quotient is truncated.

#pragma once

#include <emmintrin.h>

#include <cstdint>

inline constexpr __m128i KVHAL_g_SimdZero = {0, 0};
inline constexpr __m128i KVHAL_g_Simd255 = {0x00FF00FF00FF00FF, 0x00FF00FF00FF00FF};

namespace simd {

// A step of every vector loop: one byte of each of these pixels fills a vector.
inline constexpr int kGroupPixels = 16;

// One value for each pixel of a group, widened to 16 bits.
struct Group {
  __m128i low;
  __m128i high;
};

// The colours of as many pixels as a vector has lanes.
struct Colors {
  __m128i blue;
  __m128i green;
  __m128i red;
};

inline __m128i Load(const uint8_t* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline void Store(uint8_t* bytes, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), value);
}

inline Group LoadGroup(const uint8_t* plane) {
  const __m128i bytes = Load(plane);
  return {_mm_unpacklo_epi8(bytes, KVHAL_g_SimdZero), _mm_unpackhi_epi8(bytes, KVHAL_g_SimdZero)};
}

inline void StoreGroup(uint8_t* plane, Group group) {
  Store(plane, _mm_packus_epi16(group.low, group.high));
}

inline Group Broadcast(uint8_t value) { return {_mm_set1_epi16(value), _mm_set1_epi16(value)}; }

// Applies a primitive to both halves of groups.
template <auto kPrimitive, typename... Groups>
[[gnu::always_inline]] inline Group Each(Groups... groups) {
  return {kPrimitive(groups.low...), kPrimitive(groups.high...)};
}

// `mask` has all or none of the bits of each lane.
inline __m128i Select(__m128i mask, __m128i if_set, __m128i if_clear) {
  return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, if_clear));
}

inline __m128i Complement(__m128i x) { return _mm_sub_epi16(KVHAL_g_Simd255, x); }

inline __m128i WidenLow(__m128i x) { return _mm_unpacklo_epi16(x, KVHAL_g_SimdZero); }
inline __m128i WidenHigh(__m128i x) { return _mm_unpackhi_epi16(x, KVHAL_g_SimdZero); }
inline __m128 LowFloats(__m128i x) { return _mm_cvtepi32_ps(WidenLow(x)); }
inline __m128 HighFloats(__m128i x) { return _mm_cvtepi32_ps(WidenHigh(x)); }

// With signed saturation, which makes -32768 of a division by 0.
inline __m128i Truncate(__m128 low, __m128 high) {
  return _mm_packs_epi32(_mm_cvttps_epi32(low), _mm_cvttps_epi32(high));
}

// The product of 32-bit lanes that hold signed 16-bit values.
inline __m128i Multiply32(__m128i a, __m128i b) {
  return _mm_madd_epi16(a, _mm_and_si128(b, _mm_set1_epi32(0xFFFF)));
}

// These two serve 32-bit lanes as well, if they hold signed 16-bit values.
inline __m128i Lowest(const Colors& c) {
  return _mm_min_epi16(_mm_min_epi16(c.blue, c.green), c.red);
}
inline __m128i Highest(const Colors& c) {
  return _mm_max_epi16(_mm_max_epi16(c.blue, c.green), c.red);
}

}  // namespace simd

inline bool KVHAL_SimdIsZero(__m128i v) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(v, KVHAL_g_SimdZero)) == 0xFFFF;
}

// (x * 0x8081) >> 23 is x / 255 for every 16-bit x.
inline __m128i KVHAL_SimdDiv255(__m128i x) {
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<int16_t>(0x8081))), 7);
}

// From `p` at weight 0 to `q` at weight 255.
inline __m128i KVHAL_SimdBlend(__m128i p, __m128i q, __m128i weight) {
  return KVHAL_SimdDiv255(
      _mm_adds_epu16(_mm_mullo_epi16(simd::Complement(weight), p), _mm_mullo_epi16(weight, q)));
}

// The same for a group, stored as the 16 bytes at `out`.
inline void KVHAL_SimdBlendStore(simd::Group p, simd::Group q, simd::Group weight, uint8_t* out) {
  simd::StoreGroup(out, simd::Each<KVHAL_SimdBlend>(p, q, weight));
}

namespace simd {

inline __m128i MulDiv255(__m128i p, __m128i q) { return KVHAL_SimdDiv255(_mm_mullo_epi16(p, q)); }

}  // namespace simd

inline __m128i KVHAL_SimdUnion(__m128i p, __m128i q) {
  return _mm_sub_epi16(_mm_add_epi16(p, q), simd::MulDiv255(p, q));
}

// Exact for products up to 255 * 255 * 255.
inline __m128i KVHAL_SimdMulDiv65025(__m128i p, __m128i q) {
  const __m128 divisor = _mm_set1_ps(255 * 255);
  return simd::Truncate(_mm_div_ps(_mm_mul_ps(simd::LowFloats(p), simd::LowFloats(q)), divisor),
                        _mm_div_ps(_mm_mul_ps(simd::HighFloats(p), simd::HighFloats(q)), divisor));
}

inline __m128i KVHAL_SimdMul3Div65025(__m128i p, __m128i q, __m128i r) {
  return KVHAL_SimdMulDiv65025(_mm_mullo_epi16(p, q), r);
}

// A quotient above 32767 gives 32767, and a divisor of 0 gives -32768.
inline __m128i KVHAL_SimdDiv(__m128i p, __m128i q) {
  return simd::Truncate(_mm_div_ps(simd::LowFloats(p), simd::LowFloats(q)),
                        _mm_div_ps(simd::HighFloats(p), simd::HighFloats(q)));
}

inline void KVHAL_SimdDivTo(__m128i p, __m128i q, __m128i* out) { *out = KVHAL_SimdDiv(p, q); }

// p / r and q / s.
inline void KVHAL_SimdDiv2(__m128i p, __m128i q, __m128i r, __m128i s, __m128i* out1,
                           __m128i* out2) {
  KVHAL_SimdDivTo(p, r, out1);
  KVHAL_SimdDivTo(q, s, out2);
}

// Both halves of `p` are divided by the same four divisors.
inline __m128i KVHAL_SimdDivByFloats(__m128i p, __m128 divisors) {
  return simd::Truncate(_mm_div_ps(simd::LowFloats(p), divisors),
                        _mm_div_ps(simd::HighFloats(p), divisors));
}

// Signed. A divisor of 0 gives the lowest int32.
inline __m128i KVHAL_SimdDiv32(__m128i a, __m128i b) {
  return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(a), _mm_cvtepi32_ps(b)));
}

// (11 blue + 59 green + 30 red) / 100.
inline __m128i KVHAL_SimdGray(__m128i blue, __m128i green, __m128i red) {
  const auto weigh = [](__m128i x, int16_t by) { return _mm_mullo_epi16(x, _mm_set1_epi16(by)); };
  const __m128i sum =
      _mm_add_epi16(_mm_add_epi16(weigh(blue, 11), weigh(green, 59)), weigh(red, 30));
  // (x * 5243) >> 17 is x / 25 for every 14-bit x.
  return _mm_srli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(sum, 2), _mm_set1_epi16(5243)), 1);
}

// The same for signed 16-bit values.
inline __m128i KVHAL_SimdLum32(__m128i blue, __m128i green, __m128i red) {
  const auto weigh = [](__m128i x, int by) { return simd::Multiply32(x, _mm_set1_epi32(by)); };
  const __m128i sum =
      _mm_add_epi32(_mm_add_epi32(weigh(blue, 11), weigh(green, 59)), weigh(red, 30));
  return KVHAL_SimdDiv32(sum, _mm_set1_epi32(100));
}

// KVDIB_ClipColor for colours whose channels differ by at most 255, and so leave the range on one
// side only.
inline simd::Colors KVHAL_SimdClipColor32(const simd::Colors& color) {
  const __m128i full = _mm_set1_epi32(255);
  const __m128i l = KVHAL_SimdLum32(color.blue, color.green, color.red);
  const __m128i lowest = simd::Lowest(color), highest = simd::Highest(color);
  const __m128i under = _mm_cmplt_epi32(lowest, KVHAL_g_SimdZero);
  const __m128i outside = _mm_or_si128(under, _mm_cmpgt_epi32(highest, full));
  const __m128i room = simd::Select(under, l, _mm_sub_epi32(full, l));
  const __m128i reach = simd::Select(under, _mm_sub_epi32(l, lowest), _mm_sub_epi32(highest, l));
  const auto clip = [&](__m128i v) {
    const __m128i scaled = KVHAL_SimdDiv32(simd::Multiply32(_mm_sub_epi32(v, l), room), reach);
    return simd::Select(outside, _mm_add_epi32(l, scaled), v);
  };
  return {clip(color.blue), clip(color.green), clip(color.red)};
}
