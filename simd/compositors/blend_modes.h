// The blend functions on vectors, with exactly the results of simd/rows/blend.h.

#pragma once

#include <array>

#include "simd/compositors/primitives.h"
#include "simd/rows/blend.h"

namespace simd {

// One channel of sixteen pixels.
using SeparableMode = Group(const Group& source, const Group& backdrop);

// The colours of eight pixels.
using NonSeparableMode = Colors(const Colors& source, const Colors& backdrop);

}  // namespace simd

simd::SeparableMode KVHAL_SimdBlendModeNormal;
simd::SeparableMode KVHAL_SimdBlendModeMultiply;
simd::SeparableMode KVHAL_SimdBlendModeScreen;
simd::SeparableMode KVHAL_SimdBlendModeOverlay;
simd::SeparableMode KVHAL_SimdBlendModeDarken;
simd::SeparableMode KVHAL_SimdBlendModeLighten;
simd::SeparableMode KVHAL_SimdBlendModeColorDodge;
simd::SeparableMode KVHAL_SimdBlendModeColorBurn;
simd::SeparableMode KVHAL_SimdBlendModeHardLight;
simd::SeparableMode KVHAL_SimdBlendModeSoftLight;
simd::SeparableMode KVHAL_SimdBlendModeDifference;
simd::SeparableMode KVHAL_SimdBlendModeExclusion;
simd::SeparableMode KVHAL_SimdBlendModeDodgeVariant;
simd::SeparableMode KVHAL_SimdBlendModeBurnVariant;

simd::NonSeparableMode KVHAL_SimdBlendModeHue;
simd::NonSeparableMode KVHAL_SimdBlendModeSaturation;
simd::NonSeparableMode KVHAL_SimdBlendModeColor;
simd::NonSeparableMode KVHAL_SimdBlendModeLuminosity;

// Indexed by the blend type.
inline constexpr std::array<simd::SeparableMode*, simd::kSeparableBlendCount>
    KVHAL_g_SimdSeparableBlendTable = {
        KVHAL_SimdBlendModeNormal,       KVHAL_SimdBlendModeMultiply,
        KVHAL_SimdBlendModeScreen,       KVHAL_SimdBlendModeOverlay,
        KVHAL_SimdBlendModeDarken,       KVHAL_SimdBlendModeLighten,
        KVHAL_SimdBlendModeColorDodge,   KVHAL_SimdBlendModeColorBurn,
        KVHAL_SimdBlendModeHardLight,    KVHAL_SimdBlendModeSoftLight,
        KVHAL_SimdBlendModeDifference,   KVHAL_SimdBlendModeExclusion,
        KVHAL_SimdBlendModeDodgeVariant, KVHAL_SimdBlendModeBurnVariant,
};

// Indexed by the blend type's distance from hue.
inline constexpr std::array KVHAL_g_SimdNonSeparableBlendTable = {
    KVHAL_SimdBlendModeHue,
    KVHAL_SimdBlendModeSaturation,
    KVHAL_SimdBlendModeColor,
    KVHAL_SimdBlendModeLuminosity,
};

inline constexpr const auto& KVHAL_g_SimdSoftLightTable = KVDIB_SoftLightTable;

__m128i KVHAL_SimdSoftLightLookup(__m128i v);
__m128i KVHAL_SimdSat(const simd::Colors& color);
simd::Colors KVHAL_SimdSetSat(const simd::Colors& color, __m128i saturation);
simd::Colors KVHAL_SimdSetLum(const simd::Colors& color, __m128i luminosity);

namespace simd {

// Null for a type that is not in the table.
SeparableMode* FindSeparableMode(KV_BlendType type);
NonSeparableMode* FindNonSeparableMode(KV_BlendType type);

}  // namespace simd
