/*
 * Builds small ICC profiles in memory with Little CMS and returns them as bytes. The RGB and gray
 * ones rest on a gamma curve, while the ink profile gets lookup tables filled by sampling plain
 * formulas. An existing profile can also be reopened to receive another pipeline tag. Every path
 * ends in SaveAndClose, which serialises the profile and gives up its handle.
 */
#include "tests/support/codec/icc_profiles.h"

namespace codec_test {
namespace {

// Takes over the handle, which is dead afterwards. The first save has no buffer and just reports
// the size; the second fills a buffer of that size.
Bytes SaveAndClose(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  Bytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// Samplers of the tables; `cargo` is the number of inks.

int InksToLab(const cmsUInt16Number inks[], cmsUInt16Number lab[], void* cargo) {
  // The divisors exceed 65535, so no factor reaches zero: ink 0 alone at full strength leaves 1 -
  // 65535/80000, a lightness of about 18. They also grow with i, so equal amounts of different
  // inks darken differently. The next line reads inks[2], so at least three inks are needed.
  double light = 1;
  for (int i = 0; i < *static_cast<int*>(cargo); ++i) light *= 1 - inks[i] / (80000.0 + 9000 * i);
  const cmsCIELab color = {100 * light, (inks[1] - inks[0]) / 2000.0, (inks[2] - inks[0]) / 2000.0};
  cmsFloat2LabEncoded(lab, &color);
  return 1;
}

template <int kThinning = 2>
int LabToInks(const cmsUInt16Number lab[], cmsUInt16Number inks[], void* cargo) {
  // Darker colours get more ink, and odd and even inks follow different Lab channels. With a
  // thinning of 2 the largest sum is 32767 + 16383 = 49150, which fits 16 bits.
  for (int i = 0; i < *static_cast<int*>(cargo); ++i)
    inks[i] =
        static_cast<cmsUInt16Number>((0xFFFF - lab[0]) / (i + kThinning) + lab[1 + i % 2] / 4);
  return 1;
}

void WriteTable(cmsHPROFILE profile, cmsTagSignature tag, int inputs, int outputs,
                cmsSAMPLER16 sampler, int inks) {
  // Three grid points per input, so four inks make 81 nodes. The sampler gets the address of the
  // local `inks`, which is enough because sampling ends within the call.
  cmsStage* table = cmsStageAllocCLut16bit(nullptr, 3, inputs, outputs, nullptr);
  cmsStageSampleCLut16bit(table, sampler, &inks, 0);
  cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, inputs, outputs);
  // Null curves are identities; they give the table the curves on both sides that a lookup tag
  // has. The pipeline owns its inserted stages, so freeing it frees them too.
  for (cmsStage* stage : {cmsStageAllocToneCurves(nullptr, inputs, nullptr), table,
                          cmsStageAllocToneCurves(nullptr, outputs, nullptr)})
    cmsPipelineInsertStage(pipeline, cmsAT_END, stage);
  cmsWriteTag(profile, tag, pipeline);
  cmsPipelineFree(pipeline);
}

}  // namespace

Bytes WithPipeline(const Bytes& profile, cmsTagSignature tag, int inputs, int outputs,
                   const std::vector<cmsStage*>& stages) {
  cmsHPROFILE opened =
      cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
  cmsSetProfileVersion(opened, 4.3);
  cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, inputs, outputs);
  // The stages now belong to the pipeline and die with it below, so a caller must not free or
  // reuse them.
  for (cmsStage* stage : stages) cmsPipelineInsertStage(pipeline, cmsAT_END, stage);
  cmsWriteTag(opened, tag, pipeline);
  cmsPipelineFree(pipeline);
  return SaveAndClose(opened);
}

Bytes WideRgbProfile() {
  const cmsCIExyYTRIPLE primaries = {{0.68, 0.31, 1}, {0.2, 0.72, 1}, {0.14, 0.05, 1}};
  cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8);
  cmsToneCurve* const curves[] = {curve, curve, curve};
  Bytes bytes = SaveAndClose(cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves));
  cmsFreeToneCurve(curve);
  return bytes;
}

Bytes GrayProfile(double gamma) {
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  Bytes bytes = SaveAndClose(cmsCreateGrayProfile(cmsD50_xyY(), curve));
  cmsFreeToneCurve(curve);
  return bytes;
}

Bytes InkProfile(cmsColorSpaceSignature space, bool distinct_intents) {
  const cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(profile, 4.3);
  cmsSetDeviceClass(profile, cmsSigOutputClass);
  cmsSetColorSpace(profile, space);
  cmsSetPCS(profile, cmsSigLabData);
  cmsMLU* description = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(description, "en", "US", "Inks");
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
  cmsMLUfree(description);
  const auto inks = static_cast<int>(cmsChannelsOf(space));
  WriteTable(profile, cmsSigAToB0Tag, inks, 3, InksToLab, inks);
  WriteTable(profile, cmsSigBToA0Tag, 3, inks, LabToInks, inks);
  // The divisor sets the intents apart: for lab[0] = 0, the first term of ink 0 is 32767 in BToA0,
  // 21845 in BToA1 and 13107 in BToA2.
  if (distinct_intents) {
    WriteTable(profile, cmsSigBToA1Tag, 3, inks, LabToInks<3>, inks);
    WriteTable(profile, cmsSigBToA2Tag, 3, inks, LabToInks<5>, inks);
    const cmsCIEXYZ paper = {0.5, 0.55, 0.4};
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, &paper);
  }
  return SaveAndClose(profile);
}

}  // namespace codec_test
