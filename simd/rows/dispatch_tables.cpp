#include "simd/rows/dispatch_tables.h"

#include "simd/rows/dispatchers.h"

namespace {

// The table of a family from its dispatchers: one for alpha onto alpha, and for each of the other
// pairs its variants. A list of two serves with and without a clip row.
template <typename Dispatcher, size_t kOntoAlphaCount, size_t kOpaqueCount>
constexpr KVDIB_RowTable<Dispatcher> Table(Dispatcher alpha_onto_alpha,
                                           const Dispatcher (&opaque_onto_alpha)[kOntoAlphaCount],
                                           const Dispatcher (&alpha_onto_opaque)[2],
                                           const Dispatcher (&opaque_onto_opaque)[kOpaqueCount]) {
  KVDIB_RowTable<Dispatcher> table = {};
  auto entry = table.begin();
  for (size_t variant = 0; variant < kRowVariants; ++variant) {
    *entry++ = alpha_onto_alpha;
    *entry++ = opaque_onto_alpha[variant % kOntoAlphaCount];
    *entry++ = alpha_onto_opaque[variant % 2];
    *entry++ = opaque_onto_opaque[variant % kOpaqueCount];
  }
  return table;
}

}  // namespace

constexpr KVDIB_RowTable<KVDIB_RowDispatchFnByteOrder> KVDIB_RowTable_RgbByteOrder =
    Table(KVDIB_DispatchRow_Argb2Argb_RgbByteOrder,
          {KVDIB_DispatchRow_Rgb2Argb_Blend_NoClip_RgbByteOrder,
           KVDIB_DispatchRow_Rgb2Argb_NoBlend_NoClip_RgbByteOrder,
           KVDIB_DispatchRow_Rgb2Argb_Blend_Clip_RgbByteOrder,
           KVDIB_DispatchRow_Rgb2Argb_NoBlend_Clip_RgbByteOrder},
          {KVDIB_DispatchRow_Argb2Rgb_Blend_RgbByteOrder,
           KVDIB_DispatchRow_Argb2Rgb_NoBlend_RgbByteOrder},
          {KVDIB_DispatchRow_Rgb2Rgb_Blend_NoClip_RgbByteOrder,
           KVDIB_DispatchRow_Rgb2Rgb_NoBlend_NoClip_RgbByteOrder,
           KVDIB_DispatchRow_Rgb2Rgb_Blend_Clip_RgbByteOrder,
           KVDIB_DispatchRow_Rgb2Rgb_NoBlend_Clip_RgbByteOrder});

constexpr KVDIB_RowTable<KVDIB_RowDispatchFn> KVDIB_RowTable_Rgb =
    Table(KVDIB_DispatchRow_Argb2Argb,
          {KVDIB_DispatchRow_Rgb2Argb_Blend_NoClip, KVDIB_DispatchRow_Rgb2Argb_NoBlend_NoClip,
           KVDIB_DispatchRow_Rgb2Argb_Blend_Clip, KVDIB_DispatchRow_Rgb2Argb_NoBlend_Clip},
          {KVDIB_DispatchRow_Argb2Rgb_Blend, KVDIB_DispatchRow_Argb2Rgb_NoBlend},
          {KVDIB_DispatchRow_Rgb2Rgb_Blend_NoClip, KVDIB_DispatchRow_Rgb2Rgb_NoBlend_NoClip,
           KVDIB_DispatchRow_Rgb2Rgb_Blend_Clip, KVDIB_DispatchRow_Rgb2Rgb_NoBlend_Clip});

constexpr KVDIB_RowTable<KVDIB_RowDispatchFn> KVDIB_RowTable_Rgb_Transform = Table(
    KVDIB_DispatchRow_Argb2Argb_Transform,
    {KVDIB_DispatchRow_Rgb2Argb_Blend_NoClip_Transform,
     KVDIB_DispatchRow_Rgb2Argb_NoBlend_NoClip_Transform,
     KVDIB_DispatchRow_Rgb2Argb_Blend_Clip_Transform,
     KVDIB_DispatchRow_Rgb2Argb_NoBlend_Clip_Transform},
    {KVDIB_DispatchRow_Argb2Rgb_Blend_Transform, KVDIB_DispatchRow_Argb2Rgb_NoBlend_Transform},
    {KVDIB_DispatchRow_Rgb2Rgb_Blend_NoClip_Transform,
     KVDIB_DispatchRow_Rgb2Rgb_NoBlend_NoClip_Transform,
     KVDIB_DispatchRow_Rgb2Rgb_Blend_Clip_Transform,
     KVDIB_DispatchRow_Rgb2Rgb_NoBlend_Clip_Transform});

constexpr KVDIB_RowTable<KVDIB_RowDispatchFn> KVDIB_RowTable_Rgb2Cmyk_Transform = Table(
    KVDIB_DispatchRow_Argb2Cmyka_Transform,
    {KVDIB_DispatchRow_Rgb2Cmyka_Blend_Transform, KVDIB_DispatchRow_Rgb2Cmyka_NoBlend_Transform},
    {KVDIB_DispatchRow_Argb2Cmyk_Blend_Transform, KVDIB_DispatchRow_Argb2Cmyk_NoBlend_Transform},
    {KVDIB_DispatchRow_Rgb2Cmyk_Blend_Transform, KVDIB_DispatchRow_Rgb2Cmyk_NoBlend_Transform});

constexpr KVDIB_RowTable<KVDIB_RowDispatchFnSubtractive> KVDIB_RowTable_Cmyk2Rgb =
    Table(KVDIB_DispatchRow_Cmyka2Argb,
          {KVDIB_DispatchRow_Cmyk2Argb_Blend, KVDIB_DispatchRow_Cmyk2Argb_NoBlend},
          {KVDIB_DispatchRow_Cmyka2Rgb_Blend, KVDIB_DispatchRow_Cmyka2Rgb_NoBlend},
          {KVDIB_DispatchRow_Cmyk2Rgb_Blend, KVDIB_DispatchRow_Cmyk2Rgb_NoBlend});

constexpr KVDIB_RowTable<KVDIB_RowDispatchFnSubtractive> KVDIB_RowTable_Cmyk =
    Table(KVDIB_DispatchRow_Cmyka2Cmyka,
          {KVDIB_DispatchRow_Cmyk2Cmyka_Blend_NoClip, KVDIB_DispatchRow_Cmyk2Cmyka_NoBlend_NoClip,
           KVDIB_DispatchRow_Cmyk2Cmyka_Blend_Clip, KVDIB_DispatchRow_Cmyk2Cmyka_NoBlend_Clip},
          {KVDIB_DispatchRow_Cmyka2Cmyk_Blend, KVDIB_DispatchRow_Cmyka2Cmyk_NoBlend},
          {KVDIB_DispatchRow_Cmyk2Cmyk_Blend_NoClip, KVDIB_DispatchRow_Cmyk2Cmyk_NoBlend_NoClip,
           KVDIB_DispatchRow_Cmyk2Cmyk_Blend_Clip, KVDIB_DispatchRow_Cmyk2Cmyk_NoBlend_Clip});

constexpr KVDIB_RowTable<KVDIB_RowDispatchFnSubtractive> KVDIB_RowTable_Cmyk2Rgb_Transform = Table(
    KVDIB_DispatchRow_Cmyka2Argb_Transform,
    {KVDIB_DispatchRow_Cmyk2Argb_Blend_Transform, KVDIB_DispatchRow_Cmyk2Argb_NoBlend_Transform},
    {KVDIB_DispatchRow_Cmyka2Rgb_Blend_Transform, KVDIB_DispatchRow_Cmyka2Rgb_NoBlend_Transform},
    {KVDIB_DispatchRow_Cmyk2Rgb_Blend_Transform, KVDIB_DispatchRow_Cmyk2Rgb_NoBlend_Transform});

constexpr KVDIB_RowTable<KVDIB_RowDispatchFnSubtractive> KVDIB_RowTable_Cmyk_Transform = Table(
    KVDIB_DispatchRow_Cmyka2Cmyka_Transform,
    {KVDIB_DispatchRow_Cmyk2Cmyka_Blend_NoClip_Transform,
     KVDIB_DispatchRow_Cmyk2Cmyka_NoBlend_NoClip_Transform,
     KVDIB_DispatchRow_Cmyk2Cmyka_Blend_Clip_Transform,
     KVDIB_DispatchRow_Cmyk2Cmyka_NoBlend_Clip_Transform},
    {KVDIB_DispatchRow_Cmyka2Cmyk_Blend_Transform, KVDIB_DispatchRow_Cmyka2Cmyk_NoBlend_Transform},
    {KVDIB_DispatchRow_Cmyk2Cmyk_Blend_NoClip_Transform,
     KVDIB_DispatchRow_Cmyk2Cmyk_NoBlend_NoClip_Transform,
     KVDIB_DispatchRow_Cmyk2Cmyk_Blend_Clip_Transform,
     KVDIB_DispatchRow_Cmyk2Cmyk_NoBlend_Clip_Transform});

constexpr KVDIB_RowTable<KVDIB_RowDispatchFnSubtractive> KVDIB_RowTable_Ncomp = {
    // Normal.
    KVDIB_DispatchRow_Ncomp2Ncompa,
    nullptr,
    nullptr,
    KVDIB_DispatchRow_Ncomp2Ncomp_NoBlend_NoClip,
    // Blended.
    KVDIB_DispatchRow_Ncomp2Ncompa,
    KVDIB_DispatchRow_Ncomp2Ncompa_Blend_NoClip,
    nullptr,
    KVDIB_DispatchRow_Ncomp2Ncomp_Blend_NoClip,
    // Normal, clipped.
    KVDIB_DispatchRow_Ncomp2Ncompa,
    KVDIB_DispatchRow_Ncomp2Ncompa_NoBlend_Clip,
    nullptr,
    KVDIB_DispatchRow_Ncomp2Ncomp_NoBlend_Clip,
    // Blended, clipped.
    KVDIB_DispatchRow_Ncomp2Ncompa,
    KVDIB_DispatchRow_Ncomp2Ncompa_Blend_Clip,
    nullptr,
    KVDIB_DispatchRow_Ncomp2Ncomp_Blend_Clip,
};

constexpr KVDIB_RowTable<KVDIB_RowDispatchFnPalette> KVDIB_RowTable_Palette = {
    // 8 bpp, RGB.
    KVDIB_DispatchRow_8bppRgb2Rgb_NoBlend,
    nullptr,
    KVDIB_DispatchRow_8bppRgb2Rgba_NoBlend,
    KVDIB_DispatchRow_8bppRgb2Argb_NoBlend,
    // 8 bpp, CMYK.
    KVDIB_DispatchRow_8bppCmyk2Cmyk_NoBlend,
    nullptr,
    KVDIB_DispatchRow_8bppCmyk2Cmyka_NoBlend,
    nullptr,
    // 1 bpp, RGB.
    KVDIB_DispatchRow_1bppRgb2Rgb_NoBlend,
    nullptr,
    KVDIB_DispatchRow_1bppRgb2Rgba_NoBlend,
    KVDIB_DispatchRow_1bppRgb2Argb_NoBlend,
    // 1 bpp, CMYK.
    KVDIB_DispatchRow_1bppCmyk2Cmyk_NoBlend,
    nullptr,
    KVDIB_DispatchRow_1bppCmyk2Cmyka_NoBlend,
    nullptr,
};
