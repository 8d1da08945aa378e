// The plain row routines from RGB onto RGB.
//
// Pixels are blue, green, red; an _RgbByteOrder destination has red first. An Argb side is 3-byte
// pixels beside its alpha row or, when that is null, 4-byte pixels. An Rgb side has 3 or 4 bytes a
// pixel, and its fourth byte is neither read nor written. The _Clip routines need their clip row;
// for the others it may be null.

#pragma once

#include <cstdint>

#include "simd/rows/row_loop.h"

// Lays RGB rows over RGB rows in place by describing each row and handing both to
// simd::CompositeRow; one routine can use a plain copy instead. simd::Argb supplies the alpha
// pointer and its step, which lets one loop serve both alpha layouts, while a row described by a
// byte count alone counts as opaque. The colorants value sets the channel order of the
// destination, since the source is blue first in either case. The alpha layouts of source and
// destination are chosen separately here, so a 4-byte source can go onto 3-byte pixels beside an
// alpha row.
inline void KVDIB_CompositeRow_Argb2Argb(uint8_t* dest, const uint8_t* src, int width,
                                         KV_BlendType blend, const uint8_t* clip,
                                         uint8_t* dest_alpha, const uint8_t* src_alpha) {
  simd::CompositeRow(simd::Colorants::kBgr, simd::Argb(dest, dest_alpha),
                     simd::Argb(src, src_alpha), width, blend, clip);
}

// The destination counts as opaque even with 4-byte pixels, so the blend is taken at full backdrop
// strength and then weighed by source alpha times clip.
inline void KVDIB_CompositeRow_Argb2Rgb_Blend(uint8_t* dest, const uint8_t* src, int width,
                                              KV_BlendType blend, int dest_bytes,
                                              const uint8_t* clip, const uint8_t* src_alpha) {
  simd::CompositeRow(simd::Colorants::kBgr, {dest, dest_bytes}, simd::Argb(src, src_alpha), width,
                     blend, clip);
}

// Without a clip, source alpha 0 skips the pixel and 255 copies it. Alpha 51 moves each channel a
// fifth of the way, so 200 under a source of 100 becomes 180.
inline void KVDIB_CompositeRow_Argb2Rgb_NoBlend(uint8_t* dest, const uint8_t* src, int width,
                                                int dest_bytes, const uint8_t* clip,
                                                const uint8_t* src_alpha) {
  simd::CompositeRow(simd::Colorants::kBgr, {dest, dest_bytes}, simd::Argb(src, src_alpha), width,
                     KV_BlendType::kNormal, clip);
}

// A fourth source byte is stepped over, not used as alpha: coverage is the clip byte. Under clip 0
// a pixel of alpha 0 still takes the source's colour.
inline void KVDIB_CompositeRow_Rgb2Argb_Blend_Clip(uint8_t* dest, const uint8_t* src, int width,
                                                   KV_BlendType blend, int src_bytes,
                                                   const uint8_t* clip, uint8_t* dest_alpha) {
  simd::CompositeRow(simd::Colorants::kBgr, simd::Argb(dest, dest_alpha), {src, src_bytes}, width,
                     blend, clip);
}

// Each pixel ends with alpha 255. The old alpha sets how much of the blend counts: 0 gives the
// plain source, while 51 gives one fifth blend result and four fifths source.
inline void KVDIB_CompositeRow_Rgb2Argb_Blend_NoClip(uint8_t* dest, const uint8_t* src, int width,
                                                     KV_BlendType blend, int src_bytes,
                                                     uint8_t* dest_alpha) {
  simd::CompositeRow(simd::Colorants::kBgr, simd::Argb(dest, dest_alpha), {src, src_bytes}, width,
                     blend);
}

// Under clip 0 both colour and alpha stay as they were, even when the alpha is 0; the _Blend_Clip
// routine would change the colour there.
inline void KVDIB_CompositeRow_Rgb2Argb_NoBlend_Clip(uint8_t* dest, const uint8_t* src, int width,
                                                     int src_bytes, const uint8_t* clip,
                                                     uint8_t* dest_alpha) {
  simd::CompositeRow(simd::Colorants::kBgr, simd::Argb(dest, dest_alpha), {src, src_bytes}, width,
                     KV_BlendType::kNormal, clip, simd::EmptyPixel::kKeepsColor);
}

// A block copy won't do, even between 4-byte pixels: the source's fourth byte is not alpha here,
// and the loop stores 255 in the destination's instead.
inline void KVDIB_CompositeRow_Rgb2Argb_NoBlend_NoClip(uint8_t* dest, const uint8_t* src, int width,
                                                       int src_bytes, uint8_t* dest_alpha) {
  simd::CompositeRow(simd::Colorants::kBgr, simd::Argb(dest, dest_alpha), {src, src_bytes}, width,
                     KV_BlendType::kNormal);
}

// The two steps are independent, so 4-byte pixels can go onto 3-byte ones. `dest_bytes` comes
// before `src_bytes`, and swapping them compiles but walks both rows wrongly.
inline void KVDIB_CompositeRow_Rgb2Rgb_Blend_Clip(uint8_t* dest, const uint8_t* src, int width,
                                                  KV_BlendType blend, int dest_bytes, int src_bytes,
                                                  const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kBgr, {dest, dest_bytes}, {src, src_bytes}, width, blend,
                     clip);
}

// The weight is 255 for each pixel, so what is stored is the blend result itself, with nothing of
// the old channel mixed in afterwards.
inline void KVDIB_CompositeRow_Rgb2Rgb_Blend_NoClip(uint8_t* dest, const uint8_t* src, int width,
                                                    KV_BlendType blend, int dest_bytes,
                                                    int src_bytes) {
  simd::CompositeRow(simd::Colorants::kBgr, {dest, dest_bytes}, {src, src_bytes}, width, blend);
}

// A 4-byte destination keeps its fourth byte even under clip 255, unlike in the unclipped routine
// between 4-byte pixels.
inline void KVDIB_CompositeRow_Rgb2Rgb_NoBlend_Clip(uint8_t* dest, const uint8_t* src, int width,
                                                    int dest_bytes, int src_bytes,
                                                    const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kBgr, {dest, dest_bytes}, {src, src_bytes}, width,
                     KV_BlendType::kNormal, clip);
}

// Between pixels of 4 bytes, this one copies the fourth byte too.
inline void KVDIB_CompositeRow_Rgb2Rgb_NoBlend_NoClip(uint8_t* dest, const uint8_t* src, int width,
                                                      int dest_bytes, int src_bytes) {
  // Equal steps and the same channel order mean that both rows have one layout, so a block copy
  // can replace the loop.
  if (dest_bytes == src_bytes) return simd::CopyRow(dest, src, width, src_bytes);
  // The steps differ here, so pixels move one at a time, and onto 4-byte pixels only bytes 0 to 2
  // are written.
  simd::CompositeRow(simd::Colorants::kBgr, {dest, dest_bytes}, {src, src_bytes}, width,
                     KV_BlendType::kNormal);
}

// Both rows are 4-byte pixels with alpha in byte 3, as no alpha row can be passed. Only the
// destination is reversed: a copied source pixel 10, 20, 30 lands as 30, 20, 10.
inline void KVDIB_CompositeRow_Argb2Argb_RgbByteOrder(uint8_t* dest, const uint8_t* src, int width,
                                                      KV_BlendType blend, const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kRgb, simd::Argb(dest), simd::Argb(src), width, blend, clip);
}

// Channels are paired by colour, not by byte: the source's blue in byte 0 is blended with the
// destination's blue in byte 2, and the result goes back to byte 2.
inline void KVDIB_CompositeRow_Argb2Rgb_Blend_RgbByteOrder(uint8_t* dest, const uint8_t* src,
                                                           int width, KV_BlendType blend,
                                                           int dest_bytes, const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kRgb, {dest, dest_bytes}, simd::Argb(src), width, blend,
                     clip);
}

// Source alpha, scaled by the clip if there is one, is the weight. Green stays in byte 1 while
// blue and red change places.
inline void KVDIB_CompositeRow_Argb2Rgb_NoBlend_RgbByteOrder(uint8_t* dest, const uint8_t* src,
                                                             int width, int dest_bytes,
                                                             const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kRgb, {dest, dest_bytes}, simd::Argb(src), width,
                     KV_BlendType::kNormal, clip);
}

// The clip byte is united into byte 3 of the destination. An empty pixel takes the source's
// colour, reversed, even where the clip is 0.
inline void KVDIB_CompositeRow_Rgb2Argb_Blend_Clip_RgbByteOrder(uint8_t* dest, const uint8_t* src,
                                                                int width, KV_BlendType blend,
                                                                int src_bytes,
                                                                const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kRgb, simd::Argb(dest), {src, src_bytes}, width, blend, clip);
}

// Byte 3 becomes 255 for each pixel, but its old value is read first, since it sets the share of
// the blend result against the plain source.
inline void KVDIB_CompositeRow_Rgb2Argb_Blend_NoClip_RgbByteOrder(uint8_t* dest, const uint8_t* src,
                                                                  int width, KV_BlendType blend,
                                                                  int src_bytes) {
  simd::CompositeRow(simd::Colorants::kRgb, simd::Argb(dest), {src, src_bytes}, width, blend);
}

// An empty pixel keeps its bytes under clip 0. Under a higher clip it takes the source's colour
// whole, and the clip byte becomes its alpha.
inline void KVDIB_CompositeRow_Rgb2Argb_NoBlend_Clip_RgbByteOrder(uint8_t* dest, const uint8_t* src,
                                                                  int width, int src_bytes,
                                                                  const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kRgb, simd::Argb(dest), {src, src_bytes}, width,
                     KV_BlendType::kNormal, clip, simd::EmptyPixel::kKeepsColor);
}

// Each pixel is overwritten, with red first and alpha 255. A fourth source byte is not carried
// over.
inline void KVDIB_CompositeRow_Rgb2Argb_NoBlend_NoClip_RgbByteOrder(uint8_t* dest,
                                                                    const uint8_t* src, int width,
                                                                    int src_bytes) {
  simd::CompositeRow(simd::Colorants::kRgb, simd::Argb(dest), {src, src_bytes}, width,
                     KV_BlendType::kNormal);
}

// Clip 51 keeps four fifths of the old channel and takes one fifth of the blend result.
inline void KVDIB_CompositeRow_Rgb2Rgb_Blend_Clip_RgbByteOrder(uint8_t* dest, const uint8_t* src,
                                                               int width, KV_BlendType blend,
                                                               int dest_bytes, int src_bytes,
                                                               const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kRgb, {dest, dest_bytes}, {src, src_bytes}, width, blend,
                     clip);
}

// For a non-separable type the backdrop is first gathered as blue, green, red, so both colours
// reach the blend in the same order.
inline void KVDIB_CompositeRow_Rgb2Rgb_Blend_NoClip_RgbByteOrder(uint8_t* dest, const uint8_t* src,
                                                                 int width, KV_BlendType blend,
                                                                 int dest_bytes, int src_bytes) {
  simd::CompositeRow(simd::Colorants::kRgb, {dest, dest_bytes}, {src, src_bytes}, width, blend);
}

// Clip 0 leaves the pixel alone, and 255 copies its three channels in reverse order.
inline void KVDIB_CompositeRow_Rgb2Rgb_NoBlend_Clip_RgbByteOrder(uint8_t* dest, const uint8_t* src,
                                                                 int width, int dest_bytes,
                                                                 int src_bytes,
                                                                 const uint8_t* clip) {
  simd::CompositeRow(simd::Colorants::kRgb, {dest, dest_bytes}, {src, src_bytes}, width,
                     KV_BlendType::kNormal, clip);
}

// Equal steps allow no shortcut here, as they do in the blue-first routine: a block copy would
// leave red and blue in each other's place. A 4-byte destination therefore keeps its fourth byte.
inline void KVDIB_CompositeRow_Rgb2Rgb_NoBlend_NoClip_RgbByteOrder(uint8_t* dest,
                                                                   const uint8_t* src, int width,
                                                                   int dest_bytes, int src_bytes) {
  simd::CompositeRow(simd::Colorants::kRgb, {dest, dest_bytes}, {src, src_bytes}, width,
                     KV_BlendType::kNormal);
}
