// Each of these drives one row through an initialised compositor: set-up, Run and output. It stops
// and answers false at the first that fails, and for a null `context`.

#pragma once

#include <cstdint>

#include "simd/compositors/context.h"

namespace simd {

// Passed as the bit offset by the two 8-bit entries, whose pixels start on whole bytes, because
// they share SetupPaletteRow with the 1-bit entries.
inline constexpr int32_t kNoBitOffset = -1;

// Needs a successful set-up first, which the entries below ensure by putting this last in their &&
// chain. Output depends on Run in the same way: after a failed Run, OutputRow is not called.
inline bool FinishRow(CKVHAL_SIMDContext& context, uint8_t* dest) {
  return context.Run() && context.OutputRow(dest);
}

// Hands `dest_alpha` on without a test, so a null one still goes to OutputRowWithAlpha and does
// not fall back to OutputRow.
inline bool FinishRow(CKVHAL_SIMDContext& context, uint8_t* dest, uint8_t* dest_alpha) {
  return context.Run() && context.OutputRowWithAlpha(dest, dest_alpha);
}

}  // namespace simd

// The two nulls stand for the destination alpha row and then the source alpha row, the order in
// which SetupPaletteRow takes them.
inline bool KVHAL_Composite1bppRow(CKVHAL_SIMDContext* context, const uint8_t* src, uint8_t* dest,
                                   const uint8_t* clip, const uint32_t* palette,
                                   int32_t bit_offset) {
  return context &&
         context->SetupPaletteRow(src, dest, clip, nullptr, nullptr, palette, bit_offset) &&
         simd::FinishRow(*context, dest);
}

// Takes the palette before `dest_alpha`, while SetupPaletteRow wants it after both alpha rows, so
// the arguments are reordered here. Set-up and output must get the same `dest_alpha`.
inline bool KVHAL_Composite1bppRowAlphaPlane(CKVHAL_SIMDContext* context, const uint8_t* src,
                                             uint8_t* dest, const uint8_t* clip,
                                             const uint32_t* palette, uint8_t* dest_alpha,
                                             int32_t bit_offset) {
  return context &&
         context->SetupPaletteRow(src, dest, clip, dest_alpha, nullptr, palette, bit_offset) &&
         simd::FinishRow(*context, dest, dest_alpha);
}

// A source alpha row affects the set-up alone. The pixels are still written by the output without
// an alpha row, since the destination's is null.
inline bool KVHAL_Composite8bppRow(CKVHAL_SIMDContext* context, const uint8_t* src, uint8_t* dest,
                                   const uint8_t* clip, const uint32_t* palette,
                                   const uint8_t* src_alpha) {
  return context &&
         context->SetupPaletteRow(src, dest, clip, nullptr, src_alpha, palette,
                                  simd::kNoBitOffset) &&
         simd::FinishRow(*context, dest);
}

// The one palette entry that hands over both alpha rows. In the set-up call the destination's
// comes first.
inline bool KVHAL_Composite8bppRowAlphaPlane(CKVHAL_SIMDContext* context, const uint8_t* src,
                                             uint8_t* dest, const uint8_t* clip,
                                             const uint32_t* palette, uint8_t* dest_alpha,
                                             const uint8_t* src_alpha) {
  return context &&
         context->SetupPaletteRow(src, dest, clip, dest_alpha, src_alpha, palette,
                                  simd::kNoBitOffset) &&
         simd::FinishRow(*context, dest, dest_alpha);
}

inline bool KVHAL_CompositeArgbRowAlphaPlane(CKVHAL_SIMDContext* context, const uint8_t* src,
                                             uint8_t* dest, const uint8_t* clip,
                                             uint8_t* dest_alpha, const uint8_t* src_alpha) {
  return context && context->SetupArgbRow(src, dest, clip, dest_alpha, src_alpha) &&
         simd::FinishRow(*context, dest, dest_alpha);
}

// Shares SetupArgbRow with the entry above. The null destination alpha row has to go together with
// the output that takes none.
inline bool KVHAL_CompositeArgbRow(CKVHAL_SIMDContext* context, const uint8_t* src, uint8_t* dest,
                                   const uint8_t* clip, const uint8_t* src_alpha) {
  return context && context->SetupArgbRow(src, dest, clip, nullptr, src_alpha) &&
         simd::FinishRow(*context, dest);
}

inline bool KVHAL_CompositeArgbToRgbRow(CKVHAL_SIMDContext* context, const uint8_t* src,
                                        uint8_t* dest, const uint8_t* clip,
                                        const uint8_t* src_alpha) {
  return context && context->SetupArgbToRgbRow(src, dest, clip, src_alpha) &&
         simd::FinishRow(*context, dest);
}

// Takes `dest_alpha` before `clip`, the reverse of KVHAL_CompositeRgbToArgbRowNoBlendClip. Both
// are byte pointers, so a caller holding two non-const ones gets no compile error for swapping
// them.
inline bool KVHAL_CompositeRgbToArgbRowBlendClip(CKVHAL_SIMDContext* context, const uint8_t* src,
                                                 uint8_t* dest, uint8_t* dest_alpha,
                                                 const uint8_t* clip) {
  return context && context->SetupRgbToArgbRow(src, dest, clip, dest_alpha) &&
         simd::FinishRow(*context, dest, dest_alpha);
}

// Equals the entry above with a null clip.
inline bool KVHAL_CompositeRgbToArgbRowBlend(CKVHAL_SIMDContext* context, const uint8_t* src,
                                             uint8_t* dest, uint8_t* dest_alpha) {
  return context && context->SetupRgbToArgbRow(src, dest, nullptr, dest_alpha) &&
         simd::FinishRow(*context, dest, dest_alpha);
}

// Makes the same calls as KVHAL_CompositeRgbToArgbRowBlendClip. Whether the row is blended
// therefore depends on the compositor and the blend type its Init was given, not on the entry
// chosen.
inline bool KVHAL_CompositeRgbToArgbRowNoBlendClip(CKVHAL_SIMDContext* context, const uint8_t* src,
                                                   uint8_t* dest, const uint8_t* clip,
                                                   uint8_t* dest_alpha) {
  return context && context->SetupRgbToArgbRow(src, dest, clip, dest_alpha) &&
         simd::FinishRow(*context, dest, dest_alpha);
}

inline bool KVHAL_CompositeRowClip(CKVHAL_SIMDContext* context, const uint8_t* src, uint8_t* dest,
                                   const uint8_t* clip) {
  return context && context->SetupRowWithClip(src, dest, clip) && simd::FinishRow(*context, dest);
}

// Uses a different set-up operation from KVHAL_CompositeRowClip, not the same one with a null
// clip. A RowKind names a single set-up, so the entry has to suit the compositor.
inline bool KVHAL_CompositeRowNoClip(CKVHAL_SIMDContext* context, const uint8_t* src,
                                     uint8_t* dest) {
  return context && context->SetupRow(src, dest) && simd::FinishRow(*context, dest);
}
