// The plain row routines that convert an RGB source through a transform and then composite it.
//
// `scratch` has room for 4 bytes a pixel. The transform reads blue, green, red, and writes the same
// or CMYK, as the destination has it. Alpha is never converted.

#pragma once

#include <cstdint>

#include "simd/rows/color_conversion.h"
#include "simd/rows/row_loop.h"

namespace simd {

// The common end of all routines here. The colours pass through the scratch row while the
// destination stays untouched until CompositeRow runs. By default there is no clip and `empty` is
// kTakesColor, so a routine that needs anything else must say so.
inline void TranslateAndComposite(Colorants colorants, DestRow dest, SourceRow source, int width,
                                  uint8_t* scratch, void* transform, KV_BlendType blend,
                                  const uint8_t* clip = nullptr,
                                  EmptyPixel empty = EmptyPixel::kTakesColor) {
  // Must equal what the transform writes for a pixel, since it places each run of TranslateRgb and
  // is also the step at which CompositeRow reads. For 100 pixels that is 400 bytes of scratch for
  // CMYK and 300 for RGB.
  const int bytes = colorants == Colorants::kCmyk ? kCmykBytes : kRgbBytes;
  // Only the colours move to the scratch row; the alpha is still read from the source at its own
  // step. The scratch row must therefore not overlap the source's alpha, or the conversion would
  // overwrite it before it is used.
  CompositeRow(colorants, dest, TranslateRgb(transform, scratch, bytes, source, width), width,
               blend, clip, empty);
}

}  // namespace simd

// Colours and alpha may have different steps after conversion: alpha that lies every 4 bytes in
// the source is still read so, while the converted colours lie 3 bytes apart.
inline void KVDIB_CompositeRow_Argb2Argb_Transform(uint8_t* dest, const uint8_t* src, int width,
                                                   KV_BlendType blend, const uint8_t* clip,
                                                   uint8_t* dest_alpha, const uint8_t* src_alpha,
                                                   uint8_t* scratch, void* transform) {
  simd::TranslateAndComposite(simd::Colorants::kBgr, simd::Argb(dest, dest_alpha),
                              simd::Argb(src, src_alpha), width, scratch, transform, blend, clip);
}

inline void KVDIB_CompositeRow_Argb2Rgb_Blend_Transform(uint8_t* dest, const uint8_t* src,
                                                        int width, KV_BlendType blend,
                                                        int dest_bytes, const uint8_t* clip,
                                                        const uint8_t* src_alpha, uint8_t* scratch,
                                                        void* transform) {
  // The destination is given without alpha. Its `dest_bytes` sets only the step of the writes and
  // has no effect on the scratch row, which holds 3 bytes a pixel here.
  simd::TranslateAndComposite(simd::Colorants::kBgr, {dest, dest_bytes}, simd::Argb(src, src_alpha),
                              width, scratch, transform, blend, clip);
}

// Without a blend parameter, `dest_bytes` moves up to the fourth place, so the argument list is
// not that of the _Blend routine with one value fixed at the end.
inline void KVDIB_CompositeRow_Argb2Rgb_NoBlend_Transform(uint8_t* dest, const uint8_t* src,
                                                          int width, int dest_bytes,
                                                          const uint8_t* clip,
                                                          const uint8_t* src_alpha,
                                                          uint8_t* scratch, void* transform) {
  simd::TranslateAndComposite(simd::Colorants::kBgr, {dest, dest_bytes}, simd::Argb(src, src_alpha),
                              width, scratch, transform, KV_BlendType::kNormal, clip);
}

// With `src_bytes` of 3 the row is translated in a single call; with 4 it is packed in runs first.
// The fourth byte is then dropped and not taken as alpha, because the source row is built without
// any.
inline void KVDIB_CompositeRow_Rgb2Argb_Blend_Clip_Transform(uint8_t* dest, const uint8_t* src,
                                                             int width, KV_BlendType blend,
                                                             int src_bytes, const uint8_t* clip,
                                                             uint8_t* dest_alpha, uint8_t* scratch,
                                                             void* transform) {
  simd::TranslateAndComposite(simd::Colorants::kBgr, simd::Argb(dest, dest_alpha), {src, src_bytes},
                              width, scratch, transform, blend, clip);
}

inline void KVDIB_CompositeRow_Rgb2Argb_Blend_NoClip_Transform(uint8_t* dest, const uint8_t* src,
                                                               int width, KV_BlendType blend,
                                                               int src_bytes, uint8_t* dest_alpha,
                                                               uint8_t* scratch, void* transform) {
  // Leaves both defaults in place: a null clip and kTakesColor.
  simd::TranslateAndComposite(simd::Colorants::kBgr, simd::Argb(dest, dest_alpha), {src, src_bytes},
                              width, scratch, transform, blend);
}

inline void KVDIB_CompositeRow_Rgb2Argb_NoBlend_Clip_Transform(uint8_t* dest, const uint8_t* src,
                                                               int width, int src_bytes,
                                                               const uint8_t* clip,
                                                               uint8_t* dest_alpha,
                                                               uint8_t* scratch, void* transform) {
  // Asks for kKeepsColor, while the _NoClip routine below leaves kTakesColor. Calling this one
  // with a null clip is therefore not the same request, and the two cannot simply be merged.
  simd::TranslateAndComposite(simd::Colorants::kBgr, simd::Argb(dest, dest_alpha), {src, src_bytes},
                              width, scratch, transform, KV_BlendType::kNormal, clip,
                              simd::EmptyPixel::kKeepsColor);
}

inline void KVDIB_CompositeRow_Rgb2Argb_NoBlend_NoClip_Transform(uint8_t* dest, const uint8_t* src,
                                                                 int width, int src_bytes,
                                                                 uint8_t* dest_alpha,
                                                                 uint8_t* scratch,
                                                                 void* transform) {
  // The default kTakesColor matters here: it is the one thing besides the clip that sets this call
  // apart from the _Clip routine.
  simd::TranslateAndComposite(simd::Colorants::kBgr, simd::Argb(dest, dest_alpha), {src, src_bytes},
                              width, scratch, transform, KV_BlendType::kNormal);
}

// `dest_bytes` comes before `src_bytes`. Both are plain integers, so swapping them compiles and
// makes both rows step wrongly.
inline void KVDIB_CompositeRow_Rgb2Rgb_Blend_Clip_Transform(uint8_t* dest, const uint8_t* src,
                                                            int width, KV_BlendType blend,
                                                            int dest_bytes, int src_bytes,
                                                            const uint8_t* clip, uint8_t* scratch,
                                                            void* transform) {
  simd::TranslateAndComposite(simd::Colorants::kBgr, {dest, dest_bytes}, {src, src_bytes}, width,
                              scratch, transform, blend, clip);
}

inline void KVDIB_CompositeRow_Rgb2Rgb_Blend_NoClip_Transform(uint8_t* dest, const uint8_t* src,
                                                              int width, KV_BlendType blend,
                                                              int dest_bytes, int src_bytes,
                                                              uint8_t* scratch, void* transform) {
  // The two steps are independent, so a 4-byte source can go onto a 3-byte destination and the
  // reverse.
  simd::TranslateAndComposite(simd::Colorants::kBgr, {dest, dest_bytes}, {src, src_bytes}, width,
                              scratch, transform, blend);
}

inline void KVDIB_CompositeRow_Rgb2Rgb_NoBlend_Clip_Transform(uint8_t* dest, const uint8_t* src,
                                                              int width, int dest_bytes,
                                                              int src_bytes, const uint8_t* clip,
                                                              uint8_t* scratch, void* transform) {
  // No choice of empty pixel is made for a destination without alpha, unlike in the Rgb2Argb
  // routine with the same clip and no blend.
  simd::TranslateAndComposite(simd::Colorants::kBgr, {dest, dest_bytes}, {src, src_bytes}, width,
                              scratch, transform, KV_BlendType::kNormal, clip);
}

inline void KVDIB_CompositeRow_Rgb2Rgb_NoBlend_NoClip_Transform(uint8_t* dest, const uint8_t* src,
                                                                int width, int dest_bytes,
                                                                int src_bytes, uint8_t* scratch,
                                                                void* transform) {
  // Still goes through the scratch row, although nothing is blended or clipped. The transform
  // writes packed pixels, and the destination may have a step of 4: pixel 5 starts at byte 15 of
  // the scratch row but at byte 20 of such a destination.
  simd::TranslateAndComposite(simd::Colorants::kBgr, {dest, dest_bytes}, {src, src_bytes}, width,
                              scratch, transform, KV_BlendType::kNormal);
}

// From here on the transform must write CMYK, and both the scratch row and the destination have 4
// bytes a pixel.
inline void KVDIB_CompositeRow_Argb2Cmyka_Transform(uint8_t* dest, const uint8_t* src, int width,
                                                    KV_BlendType blend, const uint8_t* clip,
                                                    uint8_t* dest_alpha, const uint8_t* src_alpha,
                                                    uint8_t* scratch, void* transform) {
  // The only routine here that picks this at run time: a separate alpha row gives kKeepsColor, a
  // null `src_alpha` gives kTakesColor. Passing the same alpha in another form can thus change the
  // request.
  const auto empty = src_alpha ? simd::EmptyPixel::kKeepsColor : simd::EmptyPixel::kTakesColor;
  simd::TranslateAndComposite(simd::Colorants::kCmyk, {dest, simd::kCmykBytes, dest_alpha},
                              simd::Argb(src, src_alpha), width, scratch, transform, blend, clip,
                              empty);
}

inline void KVDIB_CompositeRow_Argb2Cmyk_Blend_Transform(uint8_t* dest, const uint8_t* src,
                                                         int width, KV_BlendType blend,
                                                         const uint8_t* clip,
                                                         const uint8_t* src_alpha, uint8_t* scratch,
                                                         void* transform) {
  // The destination has no alpha row, and its step is fixed, which is why there is no `dest_bytes`
  // parameter as in the Argb2Rgb routines.
  simd::TranslateAndComposite(simd::Colorants::kCmyk, {dest, simd::kCmykBytes},
                              simd::Argb(src, src_alpha), width, scratch, transform, blend, clip);
}

// The clip takes the fourth place, straight after the width, as there is no blend type to pass.
inline void KVDIB_CompositeRow_Argb2Cmyk_NoBlend_Transform(uint8_t* dest, const uint8_t* src,
                                                           int width, const uint8_t* clip,
                                                           const uint8_t* src_alpha,
                                                           uint8_t* scratch, void* transform) {
  simd::TranslateAndComposite(simd::Colorants::kCmyk, {dest, simd::kCmykBytes},
                              simd::Argb(src, src_alpha), width, scratch, transform,
                              KV_BlendType::kNormal, clip);
}

// The clip comes before `src_bytes` here, the reverse of the order in the Rgb2Argb routines, so a
// call copied from one family to the other needs its arguments rearranged.
inline void KVDIB_CompositeRow_Rgb2Cmyka_Blend_Transform(uint8_t* dest, const uint8_t* src,
                                                         int width, KV_BlendType blend,
                                                         const uint8_t* clip, int src_bytes,
                                                         uint8_t* dest_alpha, uint8_t* scratch,
                                                         void* transform) {
  // Only the source's step varies. A null `clip` is the same as the default, so one routine serves
  // rows with and without a clip.
  simd::TranslateAndComposite(simd::Colorants::kCmyk, {dest, simd::kCmykBytes, dest_alpha},
                              {src, src_bytes}, width, scratch, transform, blend, clip);
}

inline void KVDIB_CompositeRow_Rgb2Cmyka_NoBlend_Transform(uint8_t* dest, const uint8_t* src,
                                                           int width, const uint8_t* clip,
                                                           int src_bytes, uint8_t* dest_alpha,
                                                           uint8_t* scratch, void* transform) {
  // Asks for kKeepsColor even when the clip is null, whereas Rgb2Argb without blend or clip asks
  // for kTakesColor.
  simd::TranslateAndComposite(simd::Colorants::kCmyk, {dest, simd::kCmykBytes, dest_alpha},
                              {src, src_bytes}, width, scratch, transform, KV_BlendType::kNormal,
                              clip, simd::EmptyPixel::kKeepsColor);
}

inline void KVDIB_CompositeRow_Rgb2Cmyk_Blend_Transform(uint8_t* dest, const uint8_t* src,
                                                        int width, KV_BlendType blend,
                                                        const uint8_t* clip, int src_bytes,
                                                        uint8_t* scratch, void* transform) {
  // For 300 pixels of 4 bytes, the conversion makes runs of 256 and 44, and the second starts at
  // byte 1024 of the scratch row.
  simd::TranslateAndComposite(simd::Colorants::kCmyk, {dest, simd::kCmykBytes}, {src, src_bytes},
                              width, scratch, transform, blend, clip);
}

inline void KVDIB_CompositeRow_Rgb2Cmyk_NoBlend_Transform(uint8_t* dest, const uint8_t* src,
                                                          int width, const uint8_t* clip,
                                                          int src_bytes, uint8_t* scratch,
                                                          void* transform) {
  // The row is composited as kNormal, and the clip, if there is one, is applied to colours already
  // converted, not before the transform.
  simd::TranslateAndComposite(simd::Colorants::kCmyk, {dest, simd::kCmykBytes}, {src, src_bytes},
                              width, scratch, transform, KV_BlendType::kNormal, clip);
}
