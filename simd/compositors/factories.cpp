/*
 * Turns the number of a compositor kind into the function that creates it. A caller indexes the
 * table, checks the entry for null and calls it with a blend type; the entry passes that type to
 * the static Create of its class and returns the new object, owned by the caller, as a
 * CKVHAL_SIMDContext. The table is constant and filled at compile time, so it needs no set-up call
 * and can be read from several threads at once. The extern declaration in factories.h gives it
 * external linkage, which a constexpr variable would otherwise lack, so that header has to stay
 * included here.
 */
#include "simd/compositors/factories.h"

#include "simd/compositors/color_compositors.h"
#include "simd/compositors/gray_compositors.h"
#include "simd/compositors/palette_compositors.h"
#include "simd/compositors/solid_compositors.h"

// An entry's position is its number, and the counts in the comments give the number of the entry
// just below them: Argb2Rgb_Blend is 10, so Rgb2Rgb_NoBlend_Clip, three further on, is 13. The
// null keeps place 7, so that Argb2Rgb_NoBlend stays at 8. Inserting, removing or swapping entries
// renumbers kinds without a compile error, because all the entries have the same type. New kinds
// therefore belong at the end, with the size raised here and in factories.h together. Too many
// entries for the size fail to compile, but too few leave null ones at the end.
constexpr std::array<KVHAL_CompositorFactory, 62> KVHAL_g_CompositorFactories = {
    // 0
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Argb>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Comtext_Cmyka2Mask>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Mask>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgba2Mask>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Mask>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Argb_Blend_NoClip>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Argb_Blend_Clip>,
    nullptr,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Rgb_NoBlend>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Argb_NoBlend_Clip>,
    // 10
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Rgb_Blend>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Rgb_Blend_NoClip>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Rgb_Blend_Clip>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Rgb_NoBlend_Clip>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Argb_Transform>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Rgb_Blend_Transform>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Rgb_NoBlend_Transform>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Argb_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Argb_Blend_NoClip_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Rgb_Blend_RgbByteOrder>,
    // 20
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Rgb_Blend_NoClip_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Rgb_NoBlend_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Argb_Blend_Clip_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Rgb_Blend_Clip_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Argb_NoBlend_Clip_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Rgb_NoBlend_Clip_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Graya>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Argb2Gray>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Graya>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Context_Rgb2Gray>,
    // 30
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Cmyka2Graya>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_Cmyka2Gray>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_BitMask2Graya>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_BitMask2Gray>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_BitMask2Mask>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_BitMask2Argb>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_BitMask2Argb_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_BitMask2Rgb>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_BitMask2Rgb_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_ByteMask2Mask>,
    // 40
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_ByteMask2Graya>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_ByteMask2Gray>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_ByteMask2Argb>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_ByteMask2Rgba>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_ByteMask2Argb_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_ByteMask2Rgb>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_ByteMask2Rgb_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_DIBitmapCompositeRect>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_1bppPal2Graya>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_1bppPal2Gray>,
    // 50
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_1bppRgb2Argb_NoBlend>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_1bppRgb2Argb_NoBlend_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_1bppRgb2Rgba_NoBlend>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_1bppRgb2Rgb_NoBlend>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_1bppRgb2Rgb_NoBlend_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_8bppPal2Graya>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_8bppPal2Gray>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_8bppRgb2Argb_NoBlend>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_8bppRgb2Argb_NoBlend_RgbByteOrder>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_8bppRgb2Rgba_NoBlend>,
    // 60
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_8bppRgb2Rgb_NoBlend>,
    KVHAL_CreateCompositor<CKVHAL_SIMDComp_8bppRgb2Rgb_NoBlend_RgbByteOrder>,
};
