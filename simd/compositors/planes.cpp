#include "simd/compositors/planes.h"

#include <cstddef>
#include <cstring>

#include "simd/compositors/primitives.h"
#include "simd/rows/row_loop.h"

namespace simd {
namespace {

// Sixteen pixels of four bytes: four pixels to a vector, or a vector for each of the four bytes.
struct Block {
  __m128i a, b, c, d;
};

// A perfect shuffle of the 64 bytes. Two turn planes into pixels, and four more turn them back.
inline Block Zip(Block v) {
  return {_mm_unpacklo_epi8(v.a, v.c), _mm_unpackhi_epi8(v.a, v.c), _mm_unpacklo_epi8(v.b, v.d),
          _mm_unpackhi_epi8(v.b, v.d)};
}

// The four 3-byte pixels in the low 12 bytes, one to each 32-bit lane with a stray fourth byte.
inline __m128i Spread(__m128i v) {
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(v, _mm_srli_si128(v, 3)),
                            _mm_unpacklo_epi32(_mm_srli_si128(v, 6), _mm_srli_si128(v, 9)));
}

// The reverse, for pixels whose fourth byte is 0. The high 4 bytes are 0.
inline __m128i Squeeze(__m128i v) {
  const __m128i even = _mm_and_si128(v, _mm_set1_epi64x(0xFFFFFFFF));
  const __m128i pairs = _mm_or_si128(even, _mm_slli_epi64(_mm_srli_epi64(v, 32), 24));
  return _mm_or_si128(_mm_move_epi64(pairs), _mm_slli_si128(_mm_srli_si128(pairs, 8), 6));
}

template <int kBytes>
[[gnu::always_inline]] inline void SplitGroup(const uint8_t* in, BytePlanes planes, ptrdiff_t x) {
  Block pixels;
  if constexpr (kBytes == kArgbBytes) {
    pixels = {Load(in), Load(in + 16), Load(in + 32), Load(in + 48)};
  } else {
    // The last load ends with the group's last byte.
    pixels = {Spread(Load(in)), Spread(Load(in + 12)), Spread(Load(in + 24)),
              Spread(_mm_srli_si128(Load(in + 32), 4))};
  }
  const Block bytes = Zip(Zip(Zip(Zip(pixels))));
  if (planes[0]) Store(planes[0] + x, bytes.a);
  if (planes[1]) Store(planes[1] + x, bytes.b);
  if (planes[2]) Store(planes[2] + x, bytes.c);
  if (kBytes == kArgbBytes && planes[3]) Store(planes[3] + x, bytes.d);
}

template <int kBytes>
[[gnu::always_inline]] inline void MergeGroup(uint8_t* out, BytePlanes planes, ptrdiff_t x) {
  const __m128i fourth = kBytes == kArgbBytes ? Load(planes[3] + x) : KVHAL_g_SimdZero;
  const Block v = Zip(Zip({Load(planes[0] + x), Load(planes[1] + x), Load(planes[2] + x), fourth}));
  if constexpr (kBytes == kArgbBytes) {
    Store(out, v.a);
    Store(out + 16, v.b);
    Store(out + 32, v.c);
    Store(out + 48, v.d);
  } else {
    const __m128i a = Squeeze(v.a), b = Squeeze(v.b), c = Squeeze(v.c), d = Squeeze(v.d);
    Store(out, _mm_or_si128(a, _mm_slli_si128(b, 12)));
    Store(out + 16, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
    Store(out + 32, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
  }
}

template <int kBytes>
void Split(const uint8_t* row, int width, BytePlanes planes) {
  ptrdiff_t x = 0;
  for (; x + kGroupPixels <= width; x += kGroupPixels)
    SplitGroup<kBytes>(row + x * kBytes, planes, x);
  if (x == width) return;
  uint8_t rest[kGroupPixels * kBytes] = {};
  std::memcpy(rest, row + x * kBytes, (width - x) * kBytes);
  SplitGroup<kBytes>(rest, planes, x);
}

template <int kBytes>
void Merge(uint8_t* row, int width, BytePlanes planes) {
  ptrdiff_t x = 0;
  for (; x + kGroupPixels <= width; x += kGroupPixels)
    MergeGroup<kBytes>(row + x * kBytes, planes, x);
  if (x == width) return;
  uint8_t rest[kGroupPixels * kBytes];
  MergeGroup<kBytes>(rest, planes, x);
  std::memcpy(row + x * kBytes, rest, (width - x) * kBytes);
}

}  // namespace

void SplitPixels(const uint8_t* row, int pixel_bytes, int width, BytePlanes planes) {
  (pixel_bytes == kArgbBytes ? Split<kArgbBytes> : Split<kRgbBytes>)(row, width, planes);
}

void MergePixels(uint8_t* row, int pixel_bytes, int width, BytePlanes planes) {
  (pixel_bytes == kArgbBytes ? Merge<kArgbBytes> : Merge<kRgbBytes>)(row, width, planes);
}

void ReduceToGray(uint8_t* blue, const uint8_t* green, const uint8_t* red, int width) {
  for (ptrdiff_t x = 0; x < width; x += kGroupPixels) {
    StoreGroup(blue + x,
               Each<KVHAL_SimdGray>(LoadGroup(blue + x), LoadGroup(green + x), LoadGroup(red + x)));
  }
}

}  // namespace simd
