// The compositors that paint one colour: through a bit mask, through a byte mask, or over a whole
// row of a rectangle. Only a mask onto colour has a blend type.

#pragma once

#include "simd/compositors/compositor.h"

namespace simd::classes {

using CKVHAL_SIMDComp_BitMask2Gray =
    Compositor<Family<MaskOntoGray>, RowKind{Source::kBitMask, Dest::kGray, Setup::kMaskRow}>;
using CKVHAL_SIMDComp_BitMask2Graya =
    Compositor<Family<BitMaskOntoGraya>, RowKind{Source::kBitMask, Dest::kGraya, Setup::kMaskRow}>;
using CKVHAL_SIMDComp_BitMask2Mask =
    Compositor<Family<MaskOntoMask>, RowKind{Source::kBitMask, Dest::kMask, Setup::kMaskRow}>;

using CKVHAL_SIMDComp_BitMask2Argb_Base = Family<BitMaskOntoArgb>;
using CKVHAL_SIMDComp_BitMask2Argb =
    Compositor<CKVHAL_SIMDComp_BitMask2Argb_Base,
               RowKind{Source::kBitMask, Dest::kArgb32, Setup::kMaskRow}>;
using CKVHAL_SIMDComp_BitMask2Argb_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_BitMask2Argb_Base,
               RowKind{Source::kBitMask, Dest::kArgb32RedFirst, Setup::kMaskRow}>;

using CKVHAL_SIMDComp_BitMask2Rgb_Base = Family<MaskOntoRgb>;
using CKVHAL_SIMDComp_BitMask2Rgb =
    Compositor<CKVHAL_SIMDComp_BitMask2Rgb_Base,
               RowKind{Source::kBitMask, Dest::kRgb, Setup::kMaskRow}>;
using CKVHAL_SIMDComp_BitMask2Rgb_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_BitMask2Rgb_Base,
               RowKind{Source::kBitMask, Dest::kRgbRedFirst, Setup::kMaskRow}>;

using CKVHAL_SIMDComp_ByteMask2Gray =
    Compositor<Family<MaskOntoGray>, RowKind{Source::kByteMask, Dest::kGray, Setup::kMaskRow}>;
using CKVHAL_SIMDComp_ByteMask2Graya =
    Compositor<Family<ByteMaskOntoGraya>,
               RowKind{Source::kByteMask, Dest::kGraya, Setup::kMaskRow}>;
using CKVHAL_SIMDComp_ByteMask2Mask =
    Compositor<Family<MaskOntoMask>, RowKind{Source::kByteMask, Dest::kMask, Setup::kMaskRow}>;

using CKVHAL_SIMDComp_ByteMask2Argb_Base = Family<ByteMaskOntoArgb>;
using CKVHAL_SIMDComp_ByteMask2Argb =
    Compositor<CKVHAL_SIMDComp_ByteMask2Argb_Base,
               RowKind{Source::kByteMask, Dest::kArgb32, Setup::kMaskRow}>;
using CKVHAL_SIMDComp_ByteMask2Argb_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_ByteMask2Argb_Base,
               RowKind{Source::kByteMask, Dest::kArgb32RedFirst, Setup::kMaskRow}>;
using CKVHAL_SIMDComp_ByteMask2Rgba =
    Compositor<CKVHAL_SIMDComp_ByteMask2Argb_Base,
               RowKind{Source::kByteMask, Dest::kRgba, Setup::kMaskRow}>;

using CKVHAL_SIMDComp_ByteMask2Rgb_Base = Family<MaskOntoRgb>;
using CKVHAL_SIMDComp_ByteMask2Rgb =
    Compositor<CKVHAL_SIMDComp_ByteMask2Rgb_Base,
               RowKind{Source::kByteMask, Dest::kRgb, Setup::kMaskRow}>;
using CKVHAL_SIMDComp_ByteMask2Rgb_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_ByteMask2Rgb_Base,
               RowKind{Source::kByteMask, Dest::kRgbRedFirst, Setup::kMaskRow}>;

using CKVHAL_SIMDComp_DIBitmapCompositeRect =
    Compositor<Family<ColorOntoPixels>,
               RowKind{Source::kColor, Dest::kRect, Setup::kCompositeRect}>;

}  // namespace simd::classes

using namespace simd::classes;
