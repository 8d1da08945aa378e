// The compositors from ARGB and RGB onto ARGB and RGB. A kind that blends is a wrapper around a
// Separate or a NoneSeparate delegate.

#pragma once

#include "simd/compositors/compositor.h"
#include "simd/compositors/wrapper.h"

namespace simd {

// The kinds of row that two delegates share.
inline constexpr RowKind kArgb2Argb{Source::kArgb, Dest::kArgb, Setup::kArgbRow};
inline constexpr RowKind kArgb2ArgbTransform{Source::kTranslatedArgb, Dest::kRgba, Setup::kArgbRow};
inline constexpr RowKind kArgb2ArgbRedFirst{Source::kArgb32, Dest::kArgb32RedFirst,
                                            Setup::kRowWithClip};
inline constexpr RowKind kArgb2Rgb{Source::kArgb, Dest::kRgb, Setup::kArgbToRgbRow};
inline constexpr RowKind kArgb2RgbTransform{Source::kTranslatedArgb, Dest::kRgb, Setup::kArgbRow};
inline constexpr RowKind kArgb2RgbRedFirst{Source::kArgb32, Dest::kRgbRedFirst,
                                           Setup::kRowWithClip};
inline constexpr RowKind kRgb2ArgbClip{Source::kRgb, Dest::kArgb, Setup::kRgbToArgbRow};
inline constexpr RowKind kRgb2ArgbNoClip{Source::kRgb, Dest::kArgb, Setup::kRgbToArgbRow,
                                         Ignores::kClip};
inline constexpr RowKind kRgb2ArgbClipRedFirst{Source::kRgb, Dest::kArgb32RedFirst,
                                               Setup::kRowWithClip};
inline constexpr RowKind kRgb2ArgbNoClipRedFirst{Source::kRgb, Dest::kArgb32RedFirst, Setup::kRow};
inline constexpr RowKind kRgb2RgbClip{Source::kRgb, Dest::kRgb, Setup::kRowWithClip};
inline constexpr RowKind kRgb2RgbNoClip{Source::kRgb, Dest::kRgb, Setup::kRow};
inline constexpr RowKind kRgb2RgbClipRedFirst{Source::kRgb, Dest::kRgbRedFirst,
                                              Setup::kRowWithClip};
inline constexpr RowKind kRgb2RgbNoClipRedFirst{Source::kRgb, Dest::kRgbRedFirst, Setup::kRow};

}  // namespace simd

namespace simd::classes {

// ARGB onto ARGB.

using CKVHAL_SIMDComp_Context_Separate_Argb2Argb_Base =
    Family<ByClip<KVHAL_Kernel_Argb2Argb_Separate_Clip, KVHAL_Kernel_Argb2Argb_Separate_NoClip>>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Argb_Base = Family<
    ByClip<KVHAL_Kernel_Argb2Argb_NoneSeparate_Clip, KVHAL_Kernel_Argb2Argb_NoneSeparate_NoClip>>;

using CKVHAL_SIMDComp_Context_Separate_Argb2Argb =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Argb2Argb_Base, kArgb2Argb>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Argb =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Argb_Base, kArgb2Argb>;
using CKVHAL_SIMDComp_Context_Argb2Argb = Wrapper<CKVHAL_SIMDComp_Context_Separate_Argb2Argb,
                                                  CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Argb>;

using CKVHAL_SIMDComp_Context_Separate_Argb2Argb_Transform =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Argb2Argb_Base, kArgb2ArgbTransform>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Argb_Transform =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Argb_Base, kArgb2ArgbTransform>;
using CKVHAL_SIMDComp_Context_Argb2Argb_Transform =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Argb2Argb_Transform,
            CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Argb_Transform>;

using CKVHAL_SIMDComp_Context_Separate_Argb2Argb_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Argb2Argb_Base, kArgb2ArgbRedFirst>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Argb_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Argb_Base, kArgb2ArgbRedFirst>;
using CKVHAL_SIMDComp_Context_Argb2Argb_RgbByteOrder =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Argb2Argb_RgbByteOrder,
            CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Argb_RgbByteOrder>;

// ARGB onto RGB.

using CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Base = Family<
    BySign<ByClip<KVHAL_Kernel_Argb2Rgb_NoBlend_Clip, KVHAL_Kernel_Argb2Rgb_NoBlend_NoClip>,
           ByClip<KVHAL_Kernel_Argb2Rgb_Separate_Clip, KVHAL_Kernel_Argb2Rgb_Separate_NoClip>>>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Rgb_Base = Family<
    ByClip<KVHAL_Kernel_Argb2Rgb_NoneSeparate_Clip, KVHAL_Kernel_Argb2Rgb_NoneSeparate_NoClip>>;

using CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Blend =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Base, kArgb2Rgb>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Rgb_Blend =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Rgb_Base, kArgb2Rgb>;
using CKVHAL_SIMDComp_Context_Argb2Rgb_Blend =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Blend,
            CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Rgb_Blend>;

using CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Blend_Transform =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Base, kArgb2RgbTransform>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Rgb_Blend_Transform =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Rgb_Base, kArgb2RgbTransform>;
using CKVHAL_SIMDComp_Context_Argb2Rgb_Blend_Transform =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Blend_Transform,
            CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Rgb_Blend_Transform>;

using CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Blend_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Base, kArgb2RgbRedFirst>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Rgb_Blend_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Rgb_Base, kArgb2RgbRedFirst>;
using CKVHAL_SIMDComp_Context_Argb2Rgb_Blend_RgbByteOrder =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Blend_RgbByteOrder,
            CKVHAL_SIMDComp_Context_NoneSeparate_Argb2Rgb_Blend_RgbByteOrder>;

using CKVHAL_SIMDComp_Context_Argb2Rgb_NoBlend =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Base,
               RowKind{Source::kArgb, Dest::kRgb, Setup::kArgbToRgbRow, Ignores::kBlendType}>;
using CKVHAL_SIMDComp_Context_Argb2Rgb_NoBlend_Transform =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Base,
               RowKind{Source::kTranslatedArgb, Dest::kRgb, Setup::kArgbRow, Ignores::kBlendType}>;
using CKVHAL_SIMDComp_Context_Argb2Rgb_NoBlend_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Argb2Rgb_Base,
               RowKind{Source::kArgb32, Dest::kRgbRedFirst, Setup::kRowWithClip,
                       Ignores::kBlendType}>;

// RGB onto ARGB.

using CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Basse =
    Family<ByClip<BySign<KVHAL_Kernel_Rgb2Argb_NoBlend_Clip, KVHAL_Kernel_Rgb2Argb_Separate_Clip>,
                  KVHAL_Kernel_Rgb2Argb_Separate_NoClip>>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Base = Family<
    ByClip<KVHAL_Kernel_Rgb2Argb_NoneSeparate_Clip, KVHAL_Kernel_Rgb2Argb_NoneSeparate_NoClip>>;

using CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Blend_Clip =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Basse, kRgb2ArgbClip>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Blend_Clip =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Base, kRgb2ArgbClip>;
using CKVHAL_SIMDComp_Context_Rgb2Argb_Blend_Clip =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Blend_Clip,
            CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Blend_Clip>;

using CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Blend_NoClip =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Basse, kRgb2ArgbNoClip>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Blend_NoClip =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Base, kRgb2ArgbNoClip>;
using CKVHAL_SIMDComp_Context_Rgb2Argb_Blend_NoClip =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Blend_NoClip,
            CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Blend_NoClip>;

using CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Blend_Clip_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Basse, kRgb2ArgbClipRedFirst>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Blend_Clip_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Base, kRgb2ArgbClipRedFirst>;
using CKVHAL_SIMDComp_Context_Rgb2Argb_Blend_Clip_RgbByteOrder =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Blend_Clip_RgbByteOrder,
            CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Blend_Clip_RgbByteOrder>;

using CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Blend_NoClip_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Basse, kRgb2ArgbNoClipRedFirst>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Blend_NoClip_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Base, kRgb2ArgbNoClipRedFirst>;
using CKVHAL_SIMDComp_Context_Rgb2Argb_Blend_NoClip_RgbByteOrder =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Blend_NoClip_RgbByteOrder,
            CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Argb_Blend_NoClip_RgbByteOrder>;

using CKVHAL_SIMDComp_Context_Rgb2Argb_NoBlend_Clip =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Basse,
               RowKind{Source::kRgb, Dest::kArgb, Setup::kRgbToArgbRow, Ignores::kBlendType}>;
using CKVHAL_SIMDComp_Context_Rgb2Argb_NoBlend_Clip_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Argb_Basse,
               RowKind{Source::kRgb, Dest::kArgb32RedFirst, Setup::kRowWithClip,
                       Ignores::kBlendType}>;

// RGB onto RGB.

using CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Base =
    Family<ByClip<BySign<KVHAL_Kernel_Rgb2Rgb_NoBlend_Clip, ClippedRgbOntoRgb>,
                  KVHAL_Kernel_Rgb2Rgb_Separate_NoClip>>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Base = Family<
    ByClip<KVHAL_Kernel_Rgb2Rgb_NoneSeparate_Clip, KVHAL_Kernel_Rgb2Rgb_NoneSeparate_NoClip>>;

using CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Blend_Clip =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Base, kRgb2RgbClip>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Blend_Clip =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Base, kRgb2RgbClip>;
using CKVHAL_SIMDComp_Context_Rgb2Rgb_Blend_Clip =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Blend_Clip,
            CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Blend_Clip>;

using CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Blend_NoClip =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Base, kRgb2RgbNoClip>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Blend_NoClip =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Base, kRgb2RgbNoClip>;
using CKVHAL_SIMDComp_Context_Rgb2Rgb_Blend_NoClip =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Blend_NoClip,
            CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Blend_NoClip>;

using CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Blend_Clip_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Base, kRgb2RgbClipRedFirst>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Blend_Clip_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Base, kRgb2RgbClipRedFirst>;
using CKVHAL_SIMDComp_Context_Rgb2Rgb_Blend_Clip_RgbByteOrder =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Blend_Clip_RgbByteOrder,
            CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Blend_Clip_RgbByteOrder>;

using CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Blend_NoClip_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Base, kRgb2RgbNoClipRedFirst>;
using CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Blend_NoClip_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Base, kRgb2RgbNoClipRedFirst>;
using CKVHAL_SIMDComp_Context_Rgb2Rgb_Blend_NoClip_RgbByteOrder =
    Wrapper<CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Blend_NoClip_RgbByteOrder,
            CKVHAL_SIMDComp_Context_NoneSeparate_Rgb2Rgb_Blend_NoClip_RgbByteOrder>;

using CKVHAL_SIMDComp_Context_Rgb2Rgb_NoBlend_Clip =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Base,
               RowKind{Source::kRgb, Dest::kRgb, Setup::kRowWithClip, Ignores::kBlendType}>;
using CKVHAL_SIMDComp_Context_Rgb2Rgb_NoBlend_Clip_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_Context_Separate_Rgb2Rgb_Base,
               RowKind{Source::kRgb, Dest::kRgbRedFirst, Setup::kRowWithClip, Ignores::kBlendType}>;

}  // namespace simd::classes

using namespace simd::classes;
