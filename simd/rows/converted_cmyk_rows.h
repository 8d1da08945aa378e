// The plain row routines that convert a CMYK source and then composite it.
//
// Each takes the arguments of the routine that it ends in, then a scratch row with room for 4 bytes
// a pixel, and last, if its name ends in _Transform, the transform.

#pragma once

#include <cstdint>

#include "core/memory/memory.h"
#include "simd/rows/blend.h"
#include "simd/rows/color_conversion.h"
#include "simd/rows/ink_rows.h"
#include "simd/rows/rgb_rows.h"

namespace simd {

// Only declared, so that a routine whose parameters do not begin with destination, source and
// width fails to compile instead of being wrapped wrongly.
template <auto kRoutine>
struct Converting;

// Deduces the trailing parameter types from the routine's own type. Both wrappers therefore follow
// its signature, and a change there changes theirs too.
template <typename... Arguments, void (*kRoutine)(uint8_t*, const uint8_t*, int, Arguments...)>
struct Converting<kRoutine> {
  // The pack may stand before `scratch` because the class has already fixed it, so nothing has to
  // be deduced at the call.
  static void ByTable(uint8_t* dest, const uint8_t* src, int width, Arguments... arguments,
                      uint8_t* scratch) {
    // The conversion fills the scratch row and answers its address before the routine starts. The
    // routine must read 3-byte pixels: a width of 10 fills 30 of the 40 scratch bytes.
    kRoutine(dest, CmykRowToRgb(scratch, src, width), width, arguments...);
  }
  static void ByTransform(uint8_t* dest, const uint8_t* src, int width, Arguments... arguments,
                          uint8_t* scratch, void* transform) {
    // The transform alone decides whether the scratch row holds 3-byte or 4-byte pixels. Nothing
    // here checks that this is the layout `kRoutine` reads, so the two must be paired by the
    // caller.
    kRoutine(dest, TranslateRow(transform, scratch, src, width), width, arguments...);
  }
};

// Converted opaque pixels onto RGB. The clip row may be null.

inline void BlendOntoArgb(uint8_t* dest, const uint8_t* src, int width, KV_BlendType blend,
                          const uint8_t* clip, uint8_t* dest_alpha) {
  CompositeRow(Colorants::kBgr, Argb(dest, dest_alpha), {src, kRgbBytes}, width, blend, clip);
}

// Has no blend parameter, so the wrapped form has the clip in fourth place, where that of
// BlendOntoArgb has the blend type.
inline void PaintOntoArgb(uint8_t* dest, const uint8_t* src, int width, const uint8_t* clip,
                          uint8_t* dest_alpha) {
  // Asks for kKeepsColor explicitly, which BlendOntoArgb does not, so the two are not
  // interchangeable even when the blend type is kNormal.
  CompositeRow(Colorants::kBgr, Argb(dest, dest_alpha), {src, kRgbBytes}, width,
               KV_BlendType::kNormal, clip, EmptyPixel::kKeepsColor);
}

inline void BlendOntoRgb(uint8_t* dest, const uint8_t* src, int width, KV_BlendType blend,
                         int dest_bytes, const uint8_t* clip) {
  // `dest_bytes` is the step of the destination only. The converted source is stepped by 3
  // whatever the destination has.
  CompositeRow(Colorants::kBgr, {dest, dest_bytes}, {src, kRgbBytes}, width, blend, clip);
}

inline void PaintOntoRgb(uint8_t* dest, const uint8_t* src, int width, int dest_bytes,
                         const uint8_t* clip) {
  CompositeRow(Colorants::kBgr, {dest, dest_bytes}, {src, kRgbBytes}, width, KV_BlendType::kNormal,
               clip);
}

}  // namespace simd

// A constant function pointer, so it is called like a function and can also be a template
// argument. The converted pixels hold no alpha, so the source's alpha can reach the routine only
// through its other arguments.
inline constexpr auto KVDIB_CompositeRow_Cmyka2Argb =
    simd::Converting<KVDIB_CompositeRow_Argb2Argb>::ByTable;
inline constexpr auto KVDIB_CompositeRow_Cmyka2Rgb_Blend =
    simd::Converting<KVDIB_CompositeRow_Argb2Rgb_Blend>::ByTable;
inline constexpr auto KVDIB_CompositeRow_Cmyka2Rgb_NoBlend =
    simd::Converting<KVDIB_CompositeRow_Argb2Rgb_NoBlend>::ByTable;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Argb_Blend =
    simd::Converting<simd::BlendOntoArgb>::ByTable;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Argb_NoBlend =
    simd::Converting<simd::PaintOntoArgb>::ByTable;
// Called as dest, src, width, blend, dest_bytes, clip, scratch. The _Transform form adds the
// transform after these.
inline constexpr auto KVDIB_CompositeRow_Cmyk2Rgb_Blend =
    simd::Converting<simd::BlendOntoRgb>::ByTable;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Rgb_NoBlend =
    simd::Converting<simd::PaintOntoRgb>::ByTable;

// For these seven the transform must write blue, green, red, as the routines behind them are the
// same as in the table forms.
inline constexpr auto KVDIB_CompositeRow_Cmyka2Argb_Transform =
    simd::Converting<KVDIB_CompositeRow_Argb2Argb>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyka2Rgb_Blend_Transform =
    simd::Converting<KVDIB_CompositeRow_Argb2Rgb_Blend>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyka2Rgb_NoBlend_Transform =
    simd::Converting<KVDIB_CompositeRow_Argb2Rgb_NoBlend>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Argb_Blend_Transform =
    simd::Converting<simd::BlendOntoArgb>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Argb_NoBlend_Transform =
    simd::Converting<simd::PaintOntoArgb>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Rgb_Blend_Transform =
    simd::Converting<simd::BlendOntoRgb>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Rgb_NoBlend_Transform =
    simd::Converting<simd::PaintOntoRgb>::ByTransform;

// Here the transform must write CMYK, which fills all 4 scratch bytes of each pixel. There is no
// table form, because CmykRowToRgb yields only RGB.
inline constexpr auto KVDIB_CompositeRow_Cmyka2Cmyka_Transform =
    simd::Converting<KVDIB_CompositeRow_Cmyka2Cmyka>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyka2Cmyk_Blend_Transform =
    simd::Converting<KVDIB_CompositeRow_Cmyka2Cmyk_Blend>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyka2Cmyk_NoBlend_Transform =
    simd::Converting<KVDIB_CompositeRow_Cmyka2Cmyk_NoBlend>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Cmyka_Blend_Clip_Transform =
    simd::Converting<KVDIB_CompositeRow_Cmyk2Cmyka_Blend_Clip>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Cmyka_Blend_NoClip_Transform =
    simd::Converting<KVDIB_CompositeRow_Cmyk2Cmyka_Blend_NoClip>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Cmyka_NoBlend_Clip_Transform =
    simd::Converting<KVDIB_CompositeRow_Cmyk2Cmyka_NoBlend_Clip>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Cmyk_Blend_Clip_Transform =
    simd::Converting<KVDIB_CompositeRow_Cmyk2Cmyk_Blend_Clip>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Cmyk_Blend_NoClip_Transform =
    simd::Converting<KVDIB_CompositeRow_Cmyk2Cmyk_Blend_NoClip>::ByTransform;
inline constexpr auto KVDIB_CompositeRow_Cmyk2Cmyk_NoBlend_Clip_Transform =
    simd::Converting<KVDIB_CompositeRow_Cmyk2Cmyk_NoBlend_Clip>::ByTransform;

// These two convert straight into the destination.

inline void KVDIB_CompositeRow_Cmyk2Cmyka_NoBlend_NoClip_Transform(uint8_t* dest,
                                                                   const uint8_t* src, int width,
                                                                   uint8_t* dest_alpha,
                                                                   void* transform) {
  // With no blend, clip or source alpha, nothing of the old row is needed, so the transform's
  // output can be the final row.
  simd::TranslateRow(transform, dest, src, width);
  // Every pixel has been replaced by an opaque one. A width of zero or less leaves the alpha row
  // untouched.
  if (width > 0) KV_MemSetByte(dest_alpha, simd::kOpaque, width);
}

// Takes a scratch row and ignores it, but callers must still pass one before the transform. The
// routine above has no such parameter.
inline void KVDIB_CompositeRow_Cmyk2Cmyk_NoBlend_NoClip_Transform(uint8_t* dest, const uint8_t* src,
                                                                  int width, uint8_t* /*scratch*/,
                                                                  void* transform) {
  simd::TranslateRow(transform, dest, src, width);
}
