// The compositors from colour onto gray, with or without an alpha row, and onto a mask.

#pragma once

#include "simd/compositors/compositor.h"

namespace simd::classes {

using CKVHAL_SIMDComp_Context_Argb2Gray =
    Compositor<Family<GrayOntoGray>, RowKind{Source::kArgb, Dest::kGray, Setup::kArgbRow}>;
using CKVHAL_SIMDComp_Context_Rgb2Gray =
    Compositor<Family<GrayOntoGray>, RowKind{Source::kRgb, Dest::kGray, Setup::kRowWithClip}>;
using CKVHAL_SIMDComp_Cmyka2Gray =
    Compositor<Family<GrayOntoGray>, RowKind{Source::kCmyka, Dest::kGray, Setup::kArgbToRgbRow}>;

using CKVHAL_SIMDComp_Context_Argb2Graya =
    Compositor<Family<GrayOntoGraya>, RowKind{Source::kArgb, Dest::kGraya, Setup::kArgbRow}>;
using CKVHAL_SIMDComp_Context_Rgb2Graya =
    Compositor<Family<GrayOntoGraya>, RowKind{Source::kRgb, Dest::kGraya, Setup::kArgbRow}>;
using CKVHAL_SIMDComp_Cmyka2Graya =
    Compositor<Family<GrayOntoGraya>, RowKind{Source::kCmyka, Dest::kGraya, Setup::kArgbRow}>;

// Colour plays no part in these, so the first two take the alpha row as their source row.
using CKVHAL_SIMDComp_Context_Mask = Family<AlphaOntoMask>;
using CKVHAL_SIMDComp_Comtext_Cmyka2Mask =
    Compositor<CKVHAL_SIMDComp_Context_Mask,
               RowKind{Source::kAlphaRow, Dest::kMask, Setup::kRowWithClip}>;
using CKVHAL_SIMDComp_Context_Rgba2Mask =
    Compositor<CKVHAL_SIMDComp_Context_Mask,
               RowKind{Source::kAlphaRow, Dest::kMask, Setup::kRowWithClip}>;
using CKVHAL_SIMDComp_Context_Argb2Mask =
    Compositor<CKVHAL_SIMDComp_Context_Mask,
               RowKind{Source::kArgb32, Dest::kMask, Setup::kRowWithClip}>;
using CKVHAL_SIMDComp_Context_Rgb2Mask =
    Compositor<CKVHAL_SIMDComp_Context_Mask,
               RowKind{Source::kAlphaRow, Dest::kMask, Setup::kRgbToMaskRow}>;

}  // namespace simd::classes

using namespace simd::classes;
