// The kernels, which composite the planes of one row.

#pragma once

#include "graphics/blend_type.h"
#include "simd/compositors/planes.h"

namespace simd {

// Answers false, and writes nothing, when it has no blend mode for the type. The NoBlend kernels,
// and those below that say so, ignore the type.
using Kernel = bool(const Planes& planes, int padded_width, KV_BlendType type);

template <Kernel* kClipped, Kernel* kUnclipped>
bool ByClip(const Planes& planes, int padded_width, KV_BlendType type) {
  return (planes.clip ? kClipped : kUnclipped)(planes, padded_width, type);
}

// A negative type asks for no blending.
template <Kernel* kNoBlend, Kernel* kBlend>
bool BySign(const Planes& planes, int padded_width, KV_BlendType type) {
  return (type < KV_BlendType::kNormal ? kNoBlend : kBlend)(planes, padded_width, type);
}

// The kernels from here on take the clip and the source alpha where the row has them.

// A gray has no hue or saturation: of the types from hue up, only luminosity takes the source.
Kernel GrayOntoGray, GrayOntoGraya;
Kernel BitMaskOntoArgb, ByteMaskOntoArgb, MaskOntoRgb;

// These ignore the type.
Kernel PaletteOntoArgb, PaletteOntoRgb, AlphaOntoMask;
Kernel BitMaskOntoGraya, ByteMaskOntoGraya, MaskOntoGray, MaskOntoMask;
Kernel ColorOntoPixels;

// This one needs the clip, which stands in for the source alpha.
Kernel ClippedRgbOntoRgb;

}  // namespace simd

simd::Kernel KVHAL_Kernel_Argb2Argb_Separate_Clip;
simd::Kernel KVHAL_Kernel_Argb2Argb_Separate_NoClip;
simd::Kernel KVHAL_Kernel_Argb2Argb_NoneSeparate_Clip;
simd::Kernel KVHAL_Kernel_Argb2Argb_NoneSeparate_NoClip;

simd::Kernel KVHAL_Kernel_Argb2Rgb_NoBlend_Clip;
simd::Kernel KVHAL_Kernel_Argb2Rgb_NoBlend_NoClip;
simd::Kernel KVHAL_Kernel_Argb2Rgb_Separate_Clip;
simd::Kernel KVHAL_Kernel_Argb2Rgb_Separate_NoClip;
simd::Kernel KVHAL_Kernel_Argb2Rgb_NoneSeparate_Clip;
simd::Kernel KVHAL_Kernel_Argb2Rgb_NoneSeparate_NoClip;

simd::Kernel KVHAL_Kernel_Rgb2Argb_NoBlend_Clip;
simd::Kernel KVHAL_Kernel_Rgb2Argb_Separate_Clip;
simd::Kernel KVHAL_Kernel_Rgb2Argb_Separate_NoClip;
simd::Kernel KVHAL_Kernel_Rgb2Argb_NoneSeparate_Clip;
simd::Kernel KVHAL_Kernel_Rgb2Argb_NoneSeparate_NoClip;

simd::Kernel KVHAL_Kernel_Rgb2Rgb_NoBlend_Clip;
simd::Kernel KVHAL_Kernel_Rgb2Rgb_Separate_NoClip;
simd::Kernel KVHAL_Kernel_Rgb2Rgb_NoneSeparate_Clip;
simd::Kernel KVHAL_Kernel_Rgb2Rgb_NoneSeparate_NoClip;
