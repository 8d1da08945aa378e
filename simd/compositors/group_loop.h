// The one vector loop behind every kernel: ISO 32000, 11.3.6, for sixteen pixels a step.

#pragma once

#include <array>
#include <type_traits>

#include "simd/compositors/blend_modes.h"
#include "simd/compositors/planes.h"
#include "simd/compositors/primitives.h"

namespace simd {

// What is painted, and where its alpha comes from.
enum class Paint {
  kSolid,         // The source planes, opaque.
  kClip,          // The source planes under the clip.
  kAlpha,         // The source planes with their alpha.
  kAlphaAndClip,  // Both.
  kAsGiven,       // Whichever of those four the row has the planes for.
  kColor,         // One colour with its alpha.
  kMaskedColor,   // The same through the mask, and through the clip if there is one.
};

// Whether the destination has alpha, and if so, whether a pixel of alpha 0 takes the source's
// colour even where nothing is painted. It stays invisible either way.
enum class Backdrop {
  kNoAlpha,
  kKeepsColor,
  kTakesColor,
  kTakesColorInMask,    // Where the mask, which is 0 or 255, is set.
  kTakesColorByGroups,  // Unless its group is left unpainted and is not wholly empty.
};

// Blends. Each is given functions that load a channel of the source and of the backdrop, and
// answers every channel of the result.

struct NormalBlend {};  // Leaves the source as it is, so it is never called.

// The commonest mode after normal, and so cheap that a call would cost more than the work.
struct MultiplyBlend {
  std::array<Group, 3> operator()(const auto& s, const auto& b) const {
    return {Each<MulDiv255>(s(0), b(0)), Each<MulDiv255>(s(1), b(1)), Each<MulDiv255>(s(2), b(2))};
  }
};

struct SeparableBlend {
  SeparableMode* mode;

  std::array<Group, 3> operator()(const auto& s, const auto& b) const {
    return {mode(s(0), b(0)), mode(s(1), b(1)), mode(s(2), b(2))};
  }
};

struct GrayBlend {
  SeparableMode* mode;

  std::array<Group, 1> operator()(const auto& s, const auto& b) const { return {mode(s(0), b(0))}; }
};

struct NonSeparableBlend {
  NonSeparableMode* mode;

  std::array<Group, 3> operator()(const auto& s, const auto& b) const {
    const Colors low = mode({s(0).low, s(1).low, s(2).low}, {b(0).low, b(1).low, b(2).low});
    const Colors high = mode({s(0).high, s(1).high, s(2).high}, {b(0).high, b(1).high, b(2).high});
    return {{{low.blue, high.blue}, {low.green, high.green}, {low.red, high.red}}};
  }
};

inline bool IsZero(Group group) { return KVHAL_SimdIsZero(_mm_or_si128(group.low, group.high)); }

template <Paint kPaint>
[[gnu::always_inline]] inline Group CoverageAt(const Planes& planes, int x) {
  using enum Paint;
  if constexpr (kPaint == kColor) {
    return Broadcast(planes.color_alpha);
  } else if constexpr (kPaint == kMaskedColor) {
    const Group alpha = Broadcast(planes.color_alpha), mask = LoadGroup(planes.src_alpha + x);
    if (!planes.clip) return Each<MulDiv255>(alpha, mask);
    return Each<KVHAL_SimdMul3Div65025>(alpha, mask, LoadGroup(planes.clip + x));
  } else {
    const bool alpha = kPaint == kAsGiven ? planes.src_alpha != nullptr
                                          : kPaint == kAlpha || kPaint == kAlphaAndClip;
    const bool clip =
        kPaint == kAsGiven ? planes.clip != nullptr : kPaint == kClip || kPaint == kAlphaAndClip;
    if (!alpha) return clip ? LoadGroup(planes.clip + x) : Broadcast(kOpaque);
    const Group coverage = LoadGroup(planes.src_alpha + x);
    return clip ? Each<MulDiv255>(coverage, LoadGroup(planes.clip + x)) : coverage;
  }
}

// The source's share of the result. It is 0 where the result has no alpha at all.
inline __m128i SourceShare(__m128i coverage, __m128i result_alpha) {
  return KVHAL_SimdDiv(_mm_mullo_epi16(coverage, KVHAL_g_Simd255),
                       _mm_max_epi16(result_alpha, _mm_set1_epi16(1)));
}

inline __m128i RaiseWhereEmpty(__m128i share, __m128i backdrop_alpha, __m128i to) {
  return _mm_or_si128(share, _mm_and_si128(_mm_cmpeq_epi16(backdrop_alpha, KVHAL_g_SimdZero), to));
}

// Stores the group's new alpha, and answers the source's share of its colour.
template <Paint kPaint, Backdrop kBackdrop>
[[gnu::always_inline]] inline Group CompositeAlpha(const Planes& planes, int x, Group coverage,
                                                   Group backdrop_alpha) {
  if constexpr (kBackdrop == Backdrop::kNoAlpha) return coverage;
  const Group result_alpha = Each<KVHAL_SimdUnion>(backdrop_alpha, coverage);
  StoreGroup(planes.dest_alpha + x, result_alpha);
  if constexpr (kPaint == Paint::kSolid) return coverage;
  const Group share = Each<SourceShare>(coverage, result_alpha);
  if constexpr (kBackdrop == Backdrop::kKeepsColor) return share;
  const Group taken = kBackdrop == Backdrop::kTakesColorInMask ? LoadGroup(planes.src_alpha + x)
                                                               : Broadcast(kOpaque);
  return Each<RaiseWhereEmpty>(share, backdrop_alpha, taken);
}

template <size_t kChannels, Paint kPaint, Backdrop kBackdrop, typename Blend>
void CompositeGroups(const Planes planes, int padded_width, [[maybe_unused]] Blend blend) {
  using enum Backdrop;
  constexpr bool kOneColor = kPaint == Paint::kColor || kPaint == Paint::kMaskedColor;
  constexpr bool kReplacesEmpty = kBackdrop == kTakesColor || kBackdrop == kTakesColorByGroups;
  constexpr bool kSkipsUnpainted = kBackdrop != kTakesColor && kBackdrop != kTakesColorInMask;

  for (int x = 0; x < padded_width; x += kGroupPixels) {
    const auto source = [&planes, x](size_t c) {
      return kOneColor ? Broadcast(planes.color[c]) : LoadGroup(planes.src[c] + x);
    };
    const auto backdrop = [&planes, x](size_t c) { return LoadGroup(planes.dest[c] + x); };
    const Group coverage = CoverageAt<kPaint>(planes, x);
    const Group backdrop_alpha =
        kBackdrop == kNoAlpha ? Broadcast(kOpaque) : LoadGroup(planes.dest_alpha + x);
    if (kReplacesEmpty && IsZero(backdrop_alpha)) {
      for (size_t c = 0; c != kChannels; ++c) StoreGroup(planes.dest[c] + x, source(c));
      StoreGroup(planes.dest_alpha + x, coverage);
      continue;
    }
    if (kSkipsUnpainted && IsZero(coverage)) continue;

    const Group share = CompositeAlpha<kPaint, kBackdrop>(planes, x, coverage, backdrop_alpha);
    if constexpr (std::is_same_v<Blend, NormalBlend>) {
#pragma GCC unroll 3
      for (size_t c = 0; c != kChannels; ++c)
        KVHAL_SimdBlendStore(backdrop(c), source(c), share, planes.dest[c] + x);
    } else {
      const std::array<Group, kChannels> blended = blend(source, backdrop);
#pragma GCC unroll 3
      for (size_t c = 0; c != kChannels; ++c) {
        const Group color = kBackdrop == kNoAlpha
                                ? blended[c]
                                : Each<KVHAL_SimdBlend>(source(c), blended[c], backdrop_alpha);
        KVHAL_SimdBlendStore(backdrop(c), color, share, planes.dest[c] + x);
      }
    }
  }
}

}  // namespace simd
