/*
 * Binds each named kernel to one instantiation of CompositeGroups, the loop that does the
 * compositing. The paint, the backdrop rule and the number of channels are template arguments, so
 * they cost no tests at run time except where a paint leaves the choice to the planes. The blend
 * type is resolved once per row, by Normal, Separable, NonSeparable or Gray, before the loop
 * starts. The kernels keep no state: they read the source planes and update the destination planes
 * in place, in whole groups, so the planes must be readable and writable up to the padded width
 * rounded up to a group.
 */
#include "simd/compositors/kernels.h"

#include "simd/compositors/group_loop.h"

namespace simd {
namespace {

using enum Backdrop;
using enum Paint;

// With no colour channels the loop touches neither planes.src nor planes.dest; the mask being
// painted is planes.dest_alpha.
constexpr size_t kMaskChannels = 0;
constexpr size_t kGrayChannels = 1;
// This has to equal the size of the array that a colour blend returns.
constexpr size_t kColorChannels = 3;

template <Paint kPaint, Backdrop kBackdrop, size_t kChannels = kColorChannels>
bool Normal(const Planes& planes, int padded_width, KV_BlendType) {
  CompositeGroups<kChannels, kPaint, kBackdrop>(planes, padded_width, NormalBlend());
  return true;
}

// Normal and multiply get loops of their own, with no call through a pointer for each channel.
// Multiply of 128 and 64 gives about 32, that is 128 * 64 / 255. Other types use the mode that is
// looked up, and a null mode returns false before any plane is written.
template <Paint kPaint, Backdrop kBackdrop>
bool Separable(const Planes& planes, int padded_width, KV_BlendType type) {
  if (type == KV_BlendType::kNormal) return Normal<kPaint, kBackdrop>(planes, padded_width, type);
  if (type == KV_BlendType::kMultiply) {
    CompositeGroups<kColorChannels, kPaint, kBackdrop>(planes, padded_width, MultiplyBlend());
    return true;
  }
  const SeparableBlend blend{FindSeparableMode(type)};
  if (blend.mode) CompositeGroups<kColorChannels, kPaint, kBackdrop>(planes, padded_width, blend);
  return blend.mode != nullptr;
}

// These modes need all three channels of a pixel at once, so they cannot share the per-channel
// blend. Unlike Separable, this has no shortcut for kNormal.
template <Paint kPaint, Backdrop kBackdrop>
bool NonSeparable(const Planes& planes, int padded_width, KV_BlendType type) {
  const NonSeparableBlend blend{FindNonSeparableMode(type)};
  if (blend.mode) CompositeGroups<kColorChannels, kPaint, kBackdrop>(planes, padded_width, blend);
  return blend.mode != nullptr;
}

template <Backdrop kBackdrop>
bool MaskOntoColor(const Planes& planes, int padded_width, KV_BlendType type) {
  if (KV_IsSeparableBlend(type))
    return Separable<kMaskedColor, kBackdrop>(planes, padded_width, type);
  return NonSeparable<kMaskedColor, kBackdrop>(planes, padded_width, type);
}

// Over an opaque backdrop this leaves the gray as it is. Where the backdrop is partly transparent,
// CompositeGroups still mixes in the source's gray, and the alpha still rises.
Group KeepBackdrop(const Group&, const Group& backdrop) { return backdrop; }

// With gray 200 painted over an opaque 90 at full coverage, luminosity gives 200 and hue gives 90.
// Only the separable lookup can answer null.
SeparableMode* FindGrayMode(KV_BlendType type) {
  if (KV_IsSeparableBlend(type)) return FindSeparableMode(type);
  return type == KV_BlendType::kLuminosity ? KVHAL_SimdBlendModeNormal : KeepBackdrop;
}

// kAsGiven tests the planes for alpha and clip, so one instantiation serves all four combinations.
template <Backdrop kBackdrop>
bool Gray(const Planes& planes, int padded_width, KV_BlendType type) {
  const GrayBlend blend{FindGrayMode(type)};
  if (blend.mode) CompositeGroups<kGrayChannels, kAsGiven, kBackdrop>(planes, padded_width, blend);
  return blend.mode != nullptr;
}

}  // namespace

bool GrayOntoGray(const Planes& planes, int padded_width, KV_BlendType type) {
  return Gray<kNoAlpha>(planes, padded_width, type);
}

// Half coverage over half alpha, 128 on 128, gives a result alpha of about 192, and the source's
// share of the colour is 128 * 255 / 192, about 170.
bool GrayOntoGraya(const Planes& planes, int padded_width, KV_BlendType type) {
  return Gray<kKeepsColor>(planes, padded_width, type);
}

// The mask is OR-ed into the share at empty pixels, so it must hold only 0 or 255. A set pixel
// takes the colour there even if the clip is 0.
bool BitMaskOntoArgb(const Planes& planes, int padded_width, KV_BlendType type) {
  return MaskOntoColor<kTakesColorInMask>(planes, padded_width, type);
}

bool ByteMaskOntoArgb(const Planes& planes, int padded_width, KV_BlendType type) {
  // This choice skips a group whose coverage is all 0 unless its backdrop is all empty. The other
  // skips none, so the two differ only in the hidden colour of pixels with alpha 0.
  if (!planes.clip && KV_IsSeparableBlend(type))
    return Separable<kMaskedColor, kTakesColorByGroups>(planes, padded_width, type);
  return MaskOntoColor<kTakesColor>(planes, padded_width, type);
}

bool MaskOntoRgb(const Planes& planes, int padded_width, KV_BlendType type) {
  return MaskOntoColor<kNoAlpha>(planes, padded_width, type);
}

// Without source alpha, an empty pixel under a clip of 0 keeps its old colour; with source alpha
// it takes the source's.
bool PaletteOntoArgb(const Planes& planes, int padded_width, KV_BlendType type) {
  if (planes.src_alpha) return Normal<kAsGiven, kTakesColor>(planes, padded_width, type);
  return Normal<kAsGiven, kKeepsColor>(planes, padded_width, type);
}

bool PaletteOntoRgb(const Planes& planes, int padded_width, KV_BlendType type) {
  return Normal<kAsGiven, kNoAlpha>(planes, padded_width, type);
}

// Coverage joins the mask as a union: 100 painted on 50 gives about 130, not 150.
bool AlphaOntoMask(const Planes& planes, int padded_width, KV_BlendType type) {
  return Normal<kAsGiven, kKeepsColor, kMaskChannels>(planes, padded_width, type);
}

bool BitMaskOntoGraya(const Planes& planes, int padded_width, KV_BlendType type) {
  return Normal<kMaskedColor, kTakesColorInMask, kGrayChannels>(planes, padded_width, type);
}

bool ByteMaskOntoGraya(const Planes& planes, int padded_width, KV_BlendType type) {
  return Normal<kMaskedColor, kTakesColor, kGrayChannels>(planes, padded_width, type);
}

bool MaskOntoGray(const Planes& planes, int padded_width, KV_BlendType type) {
  return Normal<kMaskedColor, kNoAlpha, kGrayChannels>(planes, padded_width, type);
}

// The coverage is the colour's alpha times the mask, and times the clip if there is one; the
// colour itself is never read.
bool MaskOntoMask(const Planes& planes, int padded_width, KV_BlendType type) {
  return Normal<kMaskedColor, kKeepsColor, kMaskChannels>(planes, padded_width, type);
}

// The presence of dest_alpha picks the backdrop rule. Every pixel gets the same coverage,
// color_alpha, and neither mask nor clip is read.
bool ColorOntoPixels(const Planes& planes, int padded_width, KV_BlendType type) {
  if (planes.dest_alpha) return Normal<kColor, kTakesColor>(planes, padded_width, type);
  return Normal<kColor, kNoAlpha>(planes, padded_width, type);
}

bool ClippedRgbOntoRgb(const Planes& planes, int padded_width, KV_BlendType type) {
  // Only the copy is changed, so the caller's planes keep their alpha. The kernel called reads
  // src_alpha and not the clip, so the clip is applied once.
  Planes clip_as_alpha = planes;
  clip_as_alpha.src_alpha = planes.clip;
  return KVHAL_Kernel_Argb2Rgb_Separate_NoClip(clip_as_alpha, padded_width, type);
}

}  // namespace simd

using namespace simd;

// Both src_alpha and clip are loaded without a null test, so both must be present.
bool KVHAL_Kernel_Argb2Argb_Separate_Clip(const Planes& planes, int padded_width,
                                          KV_BlendType type) {
  return Separable<kAlphaAndClip, kTakesColor>(planes, padded_width, type);
}

// A clip, if there is one, is ignored here, so the choice between this and the clipped kernel has
// to be made beforehand, as ByClip does.
bool KVHAL_Kernel_Argb2Argb_Separate_NoClip(const Planes& planes, int padded_width,
                                            KV_BlendType type) {
  return Separable<kAlpha, kTakesColor>(planes, padded_width, type);
}

bool KVHAL_Kernel_Argb2Argb_NoneSeparate_Clip(const Planes& planes, int padded_width,
                                              KV_BlendType type) {
  return NonSeparable<kAlphaAndClip, kTakesColor>(planes, padded_width, type);
}

bool KVHAL_Kernel_Argb2Argb_NoneSeparate_NoClip(const Planes& planes, int padded_width,
                                                KV_BlendType type) {
  return NonSeparable<kAlpha, kTakesColor>(planes, padded_width, type);
}

bool KVHAL_Kernel_Argb2Rgb_NoBlend_Clip(const Planes& planes, int padded_width, KV_BlendType type) {
  return Normal<kAlphaAndClip, kNoAlpha>(planes, padded_width, type);
}

bool KVHAL_Kernel_Argb2Rgb_NoBlend_NoClip(const Planes& planes, int padded_width,
                                          KV_BlendType type) {
  return Normal<kAlpha, kNoAlpha>(planes, padded_width, type);
}

bool KVHAL_Kernel_Argb2Rgb_Separate_Clip(const Planes& planes, int padded_width,
                                         KV_BlendType type) {
  return Separable<kAlphaAndClip, kNoAlpha>(planes, padded_width, type);
}

bool KVHAL_Kernel_Argb2Rgb_Separate_NoClip(const Planes& planes, int padded_width,
                                           KV_BlendType type) {
  return Separable<kAlpha, kNoAlpha>(planes, padded_width, type);
}

bool KVHAL_Kernel_Argb2Rgb_NoneSeparate_Clip(const Planes& planes, int padded_width,
                                             KV_BlendType type) {
  return NonSeparable<kAlphaAndClip, kNoAlpha>(planes, padded_width, type);
}

bool KVHAL_Kernel_Argb2Rgb_NoneSeparate_NoClip(const Planes& planes, int padded_width,
                                               KV_BlendType type) {
  return NonSeparable<kAlpha, kNoAlpha>(planes, padded_width, type);
}

// Unlike the blending kernels of this group, this one leaves the colour of an empty pixel alone
// where the clip is 0.
bool KVHAL_Kernel_Rgb2Argb_NoBlend_Clip(const Planes& planes, int padded_width, KV_BlendType type) {
  return Normal<kClip, kKeepsColor>(planes, padded_width, type);
}

bool KVHAL_Kernel_Rgb2Argb_Separate_Clip(const Planes& planes, int padded_width,
                                         KV_BlendType type) {
  return Separable<kClip, kTakesColor>(planes, padded_width, type);
}

// Full coverage makes each result alpha 255, so the source's share needs no division.
bool KVHAL_Kernel_Rgb2Argb_Separate_NoClip(const Planes& planes, int padded_width,
                                           KV_BlendType type) {
  return Separable<kSolid, kTakesColor>(planes, padded_width, type);
}

bool KVHAL_Kernel_Rgb2Argb_NoneSeparate_Clip(const Planes& planes, int padded_width,
                                             KV_BlendType type) {
  return NonSeparable<kClip, kTakesColor>(planes, padded_width, type);
}

bool KVHAL_Kernel_Rgb2Argb_NoneSeparate_NoClip(const Planes& planes, int padded_width,
                                               KV_BlendType type) {
  return NonSeparable<kSolid, kTakesColor>(planes, padded_width, type);
}

bool KVHAL_Kernel_Rgb2Rgb_NoBlend_Clip(const Planes& planes, int padded_width, KV_BlendType type) {
  return Normal<kClip, kNoAlpha>(planes, padded_width, type);
}

// With full coverage and no destination alpha, the blended colour replaces the old one outright.
bool KVHAL_Kernel_Rgb2Rgb_Separate_NoClip(const Planes& planes, int padded_width,
                                          KV_BlendType type) {
  return Separable<kSolid, kNoAlpha>(planes, padded_width, type);
}

bool KVHAL_Kernel_Rgb2Rgb_NoneSeparate_Clip(const Planes& planes, int padded_width,
                                            KV_BlendType type) {
  return NonSeparable<kClip, kNoAlpha>(planes, padded_width, type);
}

bool KVHAL_Kernel_Rgb2Rgb_NoneSeparate_NoClip(const Planes& planes, int padded_width,
                                              KV_BlendType type) {
  return NonSeparable<kSolid, kNoAlpha>(planes, padded_width, type);
}
