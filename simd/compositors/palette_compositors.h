// The compositors for palette sources of 1 and 8 bits a pixel. Only those onto gray have a blend
// type, and only those of 8 bits a source alpha row.

#pragma once

#include "simd/compositors/compositor.h"

namespace simd::classes {

using CKVHAL_SIMDComp_1bppPal2Gray =
    Compositor<Family<GrayOntoGray>,
               RowKind{Source::kBitPalette, Dest::kGray, Setup::kPaletteToGrayRow}>;
using CKVHAL_SIMDComp_1bppPal2Graya =
    Compositor<Family<GrayOntoGraya>,
               RowKind{Source::kBitPalette, Dest::kGraya, Setup::kPaletteToGrayRow}>;

using CKVHAL_SIMDComp_1bppRgb2Argb_NoBlend_Base = Family<PaletteOntoArgb>;
using CKVHAL_SIMDComp_1bppRgb2Argb_NoBlend =
    Compositor<CKVHAL_SIMDComp_1bppRgb2Argb_NoBlend_Base,
               RowKind{Source::kBitPalette, Dest::kArgb32, Setup::kPaletteRow}>;
using CKVHAL_SIMDComp_1bppRgb2Rgba_NoBlend =
    Compositor<CKVHAL_SIMDComp_1bppRgb2Argb_NoBlend_Base,
               RowKind{Source::kBitPalette, Dest::kRgba, Setup::kPaletteRow}>;
using CKVHAL_SIMDComp_1bppRgb2Argb_NoBlend_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_1bppRgb2Argb_NoBlend_Base,
               RowKind{Source::kBitPalette, Dest::kArgb32RedFirst, Setup::kPaletteRowRgbByteOrder}>;

using CKVHAL_SIMDComp_1bppRgb2Rgb_NoBlend_Base = Family<PaletteOntoRgb>;
using CKVHAL_SIMDComp_1bppRgb2Rgb_NoBlend =
    Compositor<CKVHAL_SIMDComp_1bppRgb2Rgb_NoBlend_Base,
               RowKind{Source::kBitPalette, Dest::kRgb, Setup::kPaletteRow}>;
using CKVHAL_SIMDComp_1bppRgb2Rgb_NoBlend_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_1bppRgb2Rgb_NoBlend_Base,
               RowKind{Source::kBitPalette, Dest::kRgbRedFirst, Setup::kPaletteRowRgbByteOrder}>;

using CKVHAL_SIMDComp_8bppPal2Gray =
    Compositor<Family<GrayOntoGray>,
               RowKind{Source::kBytePalette, Dest::kGray, Setup::kPaletteToGrayRow}>;
using CKVHAL_SIMDComp_8bppPal2Graya =
    Compositor<Family<GrayOntoGraya>,
               RowKind{Source::kBytePalette, Dest::kGraya, Setup::kPaletteToGrayRow}>;

using CKVHAL_SIMDComp_8bppRgb2Argb_NoBlend_Base = Family<PaletteOntoArgb>;
using CKVHAL_SIMDComp_8bppRgb2Argb_NoBlend =
    Compositor<CKVHAL_SIMDComp_8bppRgb2Argb_NoBlend_Base,
               RowKind{Source::kBytePalette, Dest::kArgb32, Setup::kPaletteRow}>;
using CKVHAL_SIMDComp_8bppRgb2Rgba_NoBlend =
    Compositor<CKVHAL_SIMDComp_8bppRgb2Argb_NoBlend_Base,
               RowKind{Source::kBytePalette, Dest::kRgba, Setup::kPaletteRow}>;
using CKVHAL_SIMDComp_8bppRgb2Argb_NoBlend_RgbByteOrder =
    Compositor<CKVHAL_SIMDComp_8bppRgb2Argb_NoBlend_Base,
               RowKind{Source::kBytePalette, Dest::kArgb32RedFirst,
                       Setup::kPaletteRowRgbByteOrder}>;

using CKVHAL_SIMDComp_8bppRgb2Rgb_NoBlend =
    Compositor<Family<PaletteOntoRgb>,
               RowKind{Source::kBytePalette, Dest::kRgb, Setup::kPaletteRow}>;
using CKVHAL_SIMDComp_8bppRgb2Rgb_NoBlend_RgbByteOrder =
    Compositor<Family<PaletteOntoRgb>,
               RowKind{Source::kBytePalette, Dest::kRgbRedFirst, Setup::kPaletteRowRgbByteOrder}>;

}  // namespace simd::classes

using namespace simd::classes;
