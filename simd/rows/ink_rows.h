// The plain row routines onto subtractive destinations: CMYK, or pixels of any number of inks.
//
// Alpha is always in a row of its own, which must be given. The _Clip routines need their clip row;
// for the others it may be null. The Ncomp routines leave the row untouched for the non-separable
// blend types.

#pragma once

#include <cstdint>

#include "simd/rows/row_loop.h"

// Runs CMYK and many-ink rows through the shared loop in simd::CompositeRow, or through
// simd::CopyRow where an opaque source meets neither blend nor clip. The arguments choose the
// behaviour: a row described without alpha counts as opaque, and a routine without a blend
// parameter fixes the normal blend. Colour and alpha are updated in place, in the same pass. Some
// routines, this one included, ask for kKeepsColor, so an empty pixel that gets no paint keeps its
// old ink bytes; the others let it take the source's.
inline void KVDIB_CompositeRow_Cmyka2Cmyka(uint8_t* dest, const uint8_t* src, int width,
                                           KV_BlendType blend, const uint8_t* clip,
                                           uint8_t* dest_alpha, const uint8_t* src_alpha) {
  simd::CompositeRow(simd::Colorants::kCmyk, {dest, simd::kCmykBytes, dest_alpha},
                     {src, simd::kCmykBytes, src_alpha}, width, blend, clip,
                     simd::EmptyPixel::kKeepsColor);
}

// The destination has no alpha and counts as opaque, so source alpha times clip is directly the
// weight of the blended colour. Non-separable types work here too, because kCmyk lets them through
// to the four-ink blend.
inline void KVDIB_CompositeRow_Cmyka2Cmyk_Blend(uint8_t* dest, const uint8_t* src, int width,
                                                KV_BlendType blend, const uint8_t* clip,
                                                const uint8_t* src_alpha) {
  simd::CompositeRow(simd::Colorants::kCmyk, {dest, simd::kCmykBytes},
                     {src, simd::kCmykBytes, src_alpha}, width, blend, clip);
}

// Source alpha 102 under clip 50 gives coverage 102 * 50 / 255 = 20, and each ink moves 20/255 of
// the way to the source. Coverage 0 skips the pixel and 255 copies it.
inline void KVDIB_CompositeRow_Cmyka2Cmyk_NoBlend(uint8_t* dest, const uint8_t* src, int width,
                                                  const uint8_t* clip, const uint8_t* src_alpha) {
  simd::CompositeRow(simd::Colorants::kCmyk, {dest, simd::kCmykBytes},
                     {src, simd::kCmykBytes, src_alpha}, width, KV_BlendType::kNormal, clip);
}

// The source is opaque, so the clip byte alone is the coverage. Where it is 0 over a pixel of
// alpha 0, the source's inks are still copied while the alpha stays 0, because the default
// kTakesColor applies.
inline void KVDIB_CompositeRow_Cmyk2Cmyka_Blend_Clip(uint8_t* dest, const uint8_t* src, int width,
                                                     KV_BlendType blend, const uint8_t* clip,
                                                     uint8_t* dest_alpha) {
  simd::CompositeRow(simd::Colorants::kCmyk, {dest, simd::kCmykBytes, dest_alpha},
                     {src, simd::kCmykBytes}, width, blend, clip);
}

// Coverage is 255 throughout, so each alpha ends at 255. The old alpha still matters for the
// colour: at 0 the source is copied unblended, at 255 the blend result is taken whole, and in
// between the two are mixed.
inline void KVDIB_CompositeRow_Cmyk2Cmyka_Blend_NoClip(uint8_t* dest, const uint8_t* src, int width,
                                                       KV_BlendType blend, uint8_t* dest_alpha) {
  simd::CompositeRow(simd::Colorants::kCmyk, {dest, simd::kCmykBytes, dest_alpha},
                     {src, simd::kCmykBytes}, width, blend);
}

// Unlike in the _Blend_Clip routine, a clip byte of 0 leaves an empty pixel's inks as they were.
// The difference shows only in the bytes under alpha 0.
inline void KVDIB_CompositeRow_Cmyk2Cmyka_NoBlend_Clip(uint8_t* dest, const uint8_t* src, int width,
                                                       const uint8_t* clip, uint8_t* dest_alpha) {
  simd::CompositeRow(simd::Colorants::kCmyk, {dest, simd::kCmykBytes, dest_alpha},
                     {src, simd::kCmykBytes}, width, KV_BlendType::kNormal, clip,
                     simd::EmptyPixel::kKeepsColor);
}

// The old inks and alpha have no say in the result, so they are not read: the inks are copied as
// one block and each alpha byte is set to 255.
inline void KVDIB_CompositeRow_Cmyk2Cmyka_NoBlend_NoClip(uint8_t* dest, const uint8_t* src,
                                                         int width, uint8_t* dest_alpha) {
  simd::CopyRow(dest, src, width, simd::kCmykBytes, dest_alpha);
}

// The clip does not change what the blend sees. It weighs the finished result against the old ink:
// 0 leaves the pixel, 255 stores the result whole.
inline void KVDIB_CompositeRow_Cmyk2Cmyk_Blend_Clip(uint8_t* dest, const uint8_t* src, int width,
                                                    KV_BlendType blend, const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kCmyk, {dest, simd::kCmykBytes}, {src, simd::kCmykBytes},
                     width, blend, clip);
}

// The weight is 255 for each pixel, so the blend result replaces the old ink, which is read first
// as the backdrop.
inline void KVDIB_CompositeRow_Cmyk2Cmyk_Blend_NoClip(uint8_t* dest, const uint8_t* src, int width,
                                                      KV_BlendType blend) {
  simd::CompositeRow(simd::Colorants::kCmyk, {dest, simd::kCmykBytes}, {src, simd::kCmykBytes},
                     width, blend);
}

// Clip 51 over ink 100 with source ink 200 gives (100 * 204 + 200 * 51) / 255 = 120.
inline void KVDIB_CompositeRow_Cmyk2Cmyk_NoBlend_Clip(uint8_t* dest, const uint8_t* src, int width,
                                                      const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kCmyk, {dest, simd::kCmykBytes}, {src, simd::kCmykBytes},
                     width, KV_BlendType::kNormal, clip);
}

// Gives the same bytes as the clipped routine would with a clip row of 255s, without visiting the
// pixels one by one.
inline void KVDIB_CompositeRow_Cmyk2Cmyk_NoBlend_NoClip(uint8_t* dest, const uint8_t* src,
                                                        int width) {
  simd::CopyRow(dest, src, width, simd::kCmykBytes);
}

// `inks` is both the step of the two rows and the number of channels blended, so the rows must
// agree on it. An empty pixel takes the source's inks even at coverage 0, unlike in
// KVDIB_CompositeRow_Cmyka2Cmyka.
inline void KVDIB_CompositeRow_Ncomp2Ncompa(uint8_t* dest, const uint8_t* src, int width, int inks,
                                            KV_BlendType blend, const uint8_t* clip,
                                            uint8_t* dest_alpha, const uint8_t* src_alpha) {
  simd::CompositeRow(simd::Colorants::kInks, {dest, inks, dest_alpha}, {src, inks, src_alpha},
                     width, blend, clip);
}

// For a non-separable blend the loop is never entered, so `dest_alpha` is not raised either. That
// holds even with 4 inks, as kInks is not treated as CMYK.
inline void KVDIB_CompositeRow_Ncomp2Ncompa_Blend_Clip(uint8_t* dest, const uint8_t* src, int width,
                                                       int inks, KV_BlendType blend,
                                                       const uint8_t* clip, uint8_t* dest_alpha) {
  simd::CompositeRow(simd::Colorants::kInks, {dest, inks, dest_alpha}, {src, inks}, width, blend,
                     clip);
}

// With a separable blend each alpha ends at 255, and an empty pixel receives the plain source
// inks.
inline void KVDIB_CompositeRow_Ncomp2Ncompa_Blend_NoClip(uint8_t* dest, const uint8_t* src,
                                                         int width, int inks, KV_BlendType blend,
                                                         uint8_t* dest_alpha) {
  simd::CompositeRow(simd::Colorants::kInks, {dest, inks, dest_alpha}, {src, inks}, width, blend);
}

// `width` and `inks` are neighbours of the same type, so swapping them compiles and walks the rows
// at the wrong step. An empty pixel under clip 0 keeps its inks.
inline void KVDIB_CompositeRow_Ncomp2Ncompa_NoBlend_Clip(uint8_t* dest, const uint8_t* src,
                                                         int width, int inks, const uint8_t* clip,
                                                         uint8_t* dest_alpha) {
  simd::CompositeRow(simd::Colorants::kInks, {dest, inks, dest_alpha}, {src, inks}, width,
                     KV_BlendType::kNormal, clip, simd::EmptyPixel::kKeepsColor);
}

// Here `blend` comes before `inks`, the reverse of the routines onto a row with alpha.
inline void KVDIB_CompositeRow_Ncomp2Ncomp_Blend_Clip(uint8_t* dest, const uint8_t* src, int width,
                                                      KV_BlendType blend, int inks,
                                                      const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kInks, {dest, inks}, {src, inks}, width, blend, clip);
}

// Each ink is blended on its own, as its complement, which is why the number of inks does not
// matter to a separable blend.
inline void KVDIB_CompositeRow_Ncomp2Ncomp_Blend_NoClip(uint8_t* dest, const uint8_t* src,
                                                        int width, KV_BlendType blend, int inks) {
  simd::CompositeRow(simd::Colorants::kInks, {dest, inks}, {src, inks}, width, blend);
}

// One clip byte weighs all the inks of its pixel, so a clip row has `width` bytes, not `width` *
// `inks`.
inline void KVDIB_CompositeRow_Ncomp2Ncomp_NoBlend_Clip(uint8_t* dest, const uint8_t* src,
                                                        int width, int inks, const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kInks, {dest, inks}, {src, inks}, width,
                     KV_BlendType::kNormal, clip);
}

// The copy takes `width` * `inks` bytes, so 10 pixels of 6 inks move 60.
inline void KVDIB_CompositeRow_Ncomp2Ncomp_NoBlend_NoClip(uint8_t* dest, const uint8_t* src,
                                                          int width, int inks) {
  simd::CopyRow(dest, src, width, inks);
}
