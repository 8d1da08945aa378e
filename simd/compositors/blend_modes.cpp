#include "simd/compositors/blend_modes.h"

#include <cstddef>

using simd::Colors;
using simd::Each;
using simd::Group;

namespace {

__m128i Darker(__m128i s, __m128i b) { return _mm_min_epi16(s, b); }
__m128i Lighter(__m128i s, __m128i b) { return _mm_max_epi16(s, b); }
__m128i Difference(__m128i s, __m128i b) { return _mm_sub_epi16(Lighter(s, b), Darker(s, b)); }

__m128i IsDark(__m128i s) { return _mm_cmplt_epi16(s, _mm_set1_epi16(128)); }

__m128i HardLight(__m128i s, __m128i b) {
  const __m128i twice = _mm_add_epi16(s, s);
  return simd::Select(IsDark(s), simd::MulDiv255(twice, b),
                      KVHAL_SimdUnion(_mm_subs_epu16(twice, KVHAL_g_Simd255), b));
}

// The saturating subtractions leave only one of the two terms.
__m128i SoftLight(__m128i s, __m128i b) {
  const __m128i twice = _mm_add_epi16(s, s);
  const __m128i darkening =
      KVHAL_SimdMul3Div65025(b, simd::Complement(b), _mm_subs_epu16(KVHAL_g_Simd255, twice));
  const __m128i lightening = simd::MulDiv255(_mm_subs_epu16(twice, KVHAL_g_Simd255),
                                             _mm_sub_epi16(KVHAL_SimdSoftLightLookup(b), b));
  return _mm_add_epi16(_mm_sub_epi16(b, darkening), lightening);
}

// 2 * s * b would not fit a lane, so the divisor is halved instead.
__m128i Exclusion(__m128i s, __m128i b) {
  const __m128i overlap = KVHAL_SimdDivByFloats(_mm_mullo_epi16(s, b), _mm_set1_ps(127.5f));
  return _mm_sub_epi16(_mm_add_epi16(s, b), overlap);
}

__m128i Times255(__m128i x) { return _mm_mullo_epi16(x, KVHAL_g_Simd255); }

// Unsigned, so the -32768 of a division by 0 becomes 255 too.
__m128i AtMost255(__m128i x) { return _mm_sub_epi16(x, _mm_subs_epu16(x, KVHAL_g_Simd255)); }

__m128i BlackWhereBlack(__m128i result, __m128i b) {
  return _mm_andnot_si128(_mm_cmpeq_epi16(b, KVHAL_g_SimdZero), result);
}

// Burning is dodging in the negative.
template <simd::SeparableMode* kMode>
Group InTheNegative(const Group& source, const Group& backdrop) {
  return Each<simd::Complement>(
      kMode(Each<simd::Complement>(source), Each<simd::Complement>(backdrop)));
}

__m128i Luminosity(const Colors& color) {
  return KVHAL_SimdGray(color.blue, color.green, color.red);
}

// Half of the pixels, moved from one luminosity to another and brought back into range, in 32-bit
// lanes.
template <__m128i (*kWiden)(__m128i)>
Colors ShiftAndClip(const Colors& color, __m128i from, __m128i to) {
  const __m128i shift = _mm_sub_epi32(kWiden(to), kWiden(from));
  const auto move = [shift](__m128i v) { return _mm_add_epi32(kWiden(v), shift); };
  return KVHAL_SimdClipColor32({move(color.blue), move(color.green), move(color.red)});
}

}  // namespace

__m128i KVHAL_SimdSoftLightLookup(__m128i v) {
  uint8_t bytes[sizeof v];
  simd::Store(bytes, v);
  const auto entry = [&bytes](int lane) { return KVHAL_g_SimdSoftLightTable[bytes[2 * lane]]; };
  return _mm_setr_epi16(entry(0), entry(1), entry(2), entry(3), entry(4), entry(5), entry(6),
                        entry(7));
}

Group KVHAL_SimdBlendModeNormal(const Group& source, const Group&) { return source; }

Group KVHAL_SimdBlendModeMultiply(const Group& source, const Group& backdrop) {
  return Each<simd::MulDiv255>(source, backdrop);
}

Group KVHAL_SimdBlendModeScreen(const Group& source, const Group& backdrop) {
  return Each<KVHAL_SimdUnion>(source, backdrop);
}

Group KVHAL_SimdBlendModeOverlay(const Group& source, const Group& backdrop) {
  return KVHAL_SimdBlendModeHardLight(backdrop, source);
}

Group KVHAL_SimdBlendModeDarken(const Group& source, const Group& backdrop) {
  return Each<Darker>(source, backdrop);
}

Group KVHAL_SimdBlendModeLighten(const Group& source, const Group& backdrop) {
  return Each<Lighter>(source, backdrop);
}

Group KVHAL_SimdBlendModeColorDodge(const Group& source, const Group& backdrop) {
  const Group dividend = Each<Times255>(backdrop), divisor = Each<simd::Complement>(source);
  Group quotient;
  KVHAL_SimdDiv2(dividend.low, dividend.high, divisor.low, divisor.high, &quotient.low,
                 &quotient.high);
  return Each<AtMost255>(quotient);
}

Group KVHAL_SimdBlendModeColorBurn(const Group& source, const Group& backdrop) {
  return InTheNegative<KVHAL_SimdBlendModeColorDodge>(source, backdrop);
}

Group KVHAL_SimdBlendModeHardLight(const Group& source, const Group& backdrop) {
  return Each<HardLight>(source, backdrop);
}

Group KVHAL_SimdBlendModeSoftLight(const Group& source, const Group& backdrop) {
  return Each<SoftLight>(source, backdrop);
}

Group KVHAL_SimdBlendModeDifference(const Group& source, const Group& backdrop) {
  return Each<Difference>(source, backdrop);
}

Group KVHAL_SimdBlendModeExclusion(const Group& source, const Group& backdrop) {
  return Each<Exclusion>(source, backdrop);
}

Group KVHAL_SimdBlendModeDodgeVariant(const Group& source, const Group& backdrop) {
  return Each<BlackWhereBlack>(KVHAL_SimdBlendModeColorDodge(source, backdrop), backdrop);
}

Group KVHAL_SimdBlendModeBurnVariant(const Group& source, const Group& backdrop) {
  return InTheNegative<KVHAL_SimdBlendModeDodgeVariant>(source, backdrop);
}

__m128i KVHAL_SimdSat(const Colors& color) {
  return _mm_sub_epi16(simd::Highest(color), simd::Lowest(color));
}

Colors KVHAL_SimdSetSat(const Colors& color, __m128i saturation) {
  const __m128i lowest = simd::Lowest(color);
  // A gray has nothing above its lowest channel, so any divisor makes it black.
  const __m128i range = _mm_max_epi16(KVHAL_SimdSat(color), _mm_set1_epi16(1));
  const auto stretch = [&](__m128i v) {
    return KVHAL_SimdDiv(_mm_mullo_epi16(_mm_sub_epi16(v, lowest), saturation), range);
  };
  return {stretch(color.blue), stretch(color.green), stretch(color.red)};
}

Colors KVHAL_SimdSetLum(const Colors& color, __m128i luminosity) {
  const __m128i own = Luminosity(color);
  const Colors low = ShiftAndClip<simd::WidenLow>(color, own, luminosity);
  const Colors high = ShiftAndClip<simd::WidenHigh>(color, own, luminosity);
  return {_mm_packs_epi32(low.blue, high.blue), _mm_packs_epi32(low.green, high.green),
          _mm_packs_epi32(low.red, high.red)};
}

Colors KVHAL_SimdBlendModeHue(const Colors& source, const Colors& backdrop) {
  return KVHAL_SimdSetLum(KVHAL_SimdSetSat(source, KVHAL_SimdSat(backdrop)), Luminosity(backdrop));
}

Colors KVHAL_SimdBlendModeSaturation(const Colors& source, const Colors& backdrop) {
  return KVHAL_SimdSetLum(KVHAL_SimdSetSat(backdrop, KVHAL_SimdSat(source)), Luminosity(backdrop));
}

Colors KVHAL_SimdBlendModeColor(const Colors& source, const Colors& backdrop) {
  return KVHAL_SimdSetLum(source, Luminosity(backdrop));
}

Colors KVHAL_SimdBlendModeLuminosity(const Colors& source, const Colors& backdrop) {
  return KVHAL_SimdSetLum(backdrop, Luminosity(source));
}

namespace simd {

SeparableMode* FindSeparableMode(KV_BlendType type) {
  if (type < KV_BlendType::kNormal || type > KV_BlendType::kBurnVariant) return nullptr;
  return KVHAL_g_SimdSeparableBlendTable[static_cast<size_t>(type)];
}

NonSeparableMode* FindNonSeparableMode(KV_BlendType type) {
  if (type < KV_BlendType::kHue || type > KV_BlendType::kLuminosity) return nullptr;
  return KVHAL_g_SimdNonSeparableBlendTable[static_cast<size_t>(type) -
                                            static_cast<size_t>(KV_BlendType::kHue)];
}

}  // namespace simd
