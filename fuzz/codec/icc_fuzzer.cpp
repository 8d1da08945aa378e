// A document's ICC profile, taken through the calls that the colour spaces make.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/icc/icc_module.h"
#include "tests/support/codec/icc_profiles.h"

using namespace codec_test;

// Seeds the fuzzer with four sound profiles and sends each input through transforms to RGB and to
// CMYK. The custom mutator swaps an input shorter than a profile header for one of them, and
// leaves longer ones to libFuzzer's own mutation. The test itself compares nothing: it fails only
// when a call crashes or a sanitizer objects.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

// A floating-point pipeline of each kind of element, which the engine prefers to the matrix.
Bytes FloatPipelineProfile() {
  static const double kMatrix[] = {0.9, 0.1, 0, 0, 0.8, 0.2, 0.1, 0, 0.9};
  // Two points along each of three inputs, the last varying fastest. Each node holds its own
  // coordinates, so the table changes nothing.
  const float grid[8 * 3] = {0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1,
                             1, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1};
  // Inputs up to 0.5 pass unchanged, and larger ones are raised to the power 2.2, so 0.8 gives
  // about 0.61. The outer bounds leave no usable input without a segment.
  const cmsCurveSegment segments[] = {{-1e22f, 0.5f, 6, {1, 1, 0, 0, 0}, 0, nullptr},
                                      {0.5f, 1e22f, 6, {2.2, 1, 0, 0, 0}, 0, nullptr}};
  cmsToneCurve* curve = cmsBuildSegmentedToneCurve(nullptr, 2, segments);
  cmsToneCurve* const curves[] = {curve, curve, curve};
  Bytes profile = WithPipeline(WideRgbProfile(), cmsSigDToB0Tag, 3, 3,
                               {cmsStageAllocToneCurves(nullptr, 3, curves),
                                cmsStageAllocMatrix(nullptr, 3, 3, kMatrix, nullptr),
                                cmsStageAllocCLutFloat(nullptr, 2, 3, 3, grid)});
  // The stage holds duplicates, and all three array entries are this one curve, so it is freed
  // once.
  cmsFreeToneCurve(curve);
  return profile;
}

}  // namespace

// Random bytes are never a profile, so short inputs start over from a sound one.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned seed) {
  static const Bytes profiles[] = {GrayProfile(2.2), WideRgbProfile(), InkProfile(),
                                   FloatPipelineProfile()};
  const Bytes& profile = profiles[seed % std::size(profiles)];
  if (size >= sizeof(cmsICCHeader) || profile.size() > max_size)
    return LLVMFuzzerMutate(data, size, max_size);
  // The copy replaces the input whole, and the distance copied is the new size.
  return std::copy(profile.begin(), profile.end(), data) - data;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Bytes cmyk = InkProfile();
  const Bytes profile(data, data + size);
  CCodec_IccModule implementation;
  ICodec_IccModule& module = implementation;
  const IccColorCode code = module.GetProfileComponents(data, size);

  // Every count is tried whatever the profile declares, so an RGB profile is also opened as one of
  // 1 and of 4 components.
  for (const int32_t components : {1, 3, 4}) {
    const std::vector<float> color(components, 0.4f);
    const Bytes row = Noise(2 * components);
    // Sized for the four inks of the second transform; the first writes RGB.
    float converted[4];
    uint8_t converted_row[2 * 3];

    // The handle is passed on untested, so the calls below must accept whatever comes back for an
    // unusable profile.
    void* to_rgb = module.CreateTransformToRgb(data, size, components);
    module.Translate(to_rgb, color.data(), converted);
    module.TranslateScanline(to_rgb, converted_row, row.data(), 2);
    module.DestroyTransform(to_rgb);

    // Sampling the transform into a table would take most of the time.
    void* to_cmyk = module.CreateTransform(ProfileSpec(profile, code, components),
                                           ProfileSpec(cmyk, IccColorCode::kCmyk, 4), nullptr,
                                           kIccPerceptual, cmsFLAGS_NOOPTIMIZE);
    module.Translate(to_cmyk, color.data(), converted);
    module.DestroyTransform(to_cmyk);
  }
  return 0;
}
