#include "codec/icc/profile_structure.h"

#include <gmock/gmock.h>

#include "codec/icc/icc_module.h"
#include "codec/icc/icc_profile.h"
#include "core/numeric.h"
#include "tests/support/codec/icc_profiles.h"

namespace codec_test {
namespace {

// Red to green to blue to red.
cmsStage* Rotation() {
  static const double kMatrix[] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  return cmsStageAllocMatrix(nullptr, 3, 3, kMatrix, nullptr);
}

// Curves of three segments each: a line, a sampled stretch and a power.
cmsStage* SegmentedCurves(int segments_per_curve = 3) {
  std::vector<cmsCurveSegment> segments;
  static const float kSamples[] = {0.1f, 0.2f, 0.35f, 0.5f};
  for (int i = 0; i < segments_per_curve; ++i) {
    const float from = i == 0 ? -1e22f : float(i) / segments_per_curve;
    const float to = i + 1 == segments_per_curve ? 1e22f : float(i + 1) / segments_per_curve;
    cmsCurveSegment segment = {from, to, 6, {1, 1, 0, 0, 0}, 0, nullptr};
    if (i == 1 && segments_per_curve > 2)
      segment = {from, to, 0, {}, 4, const_cast<float*>(kSamples)};
    segments.push_back(segment);
  }
  cmsToneCurve* curve = cmsBuildSegmentedToneCurve(nullptr, segments_per_curve, segments.data());
  cmsToneCurve* const curves[] = {curve, curve, curve};
  cmsStage* stage = cmsStageAllocToneCurves(nullptr, 3, curves);
  cmsFreeToneCurve(curve);
  return stage;
}

cmsStage* Grid(int points) {
  std::vector<float> table(points * points * points * 3);
  for (size_t i = 0; i < table.size(); ++i) table[i] = float(i % 7) / 7;
  return cmsStageAllocCLutFloat(nullptr, points, 3, 3, table.data());
}

// What the module makes of a colour through the profile.
std::vector<float> ToRgb(const Bytes& profile, std::vector<float> color = {0.8f, 0.3f, 0.1f}) {
  CCodec_IccModule module;
  void* transform = module.CreateTransformToRgb(profile.data(),
                                                static_cast<uint32_t>(profile.size()), 3, 1, 0, 0);
  std::vector<float> rgb(3, -1);
  module.Translate(transform, color.data(), rgb.data());
  module.DestroyTransform(transform);
  return rgb;
}

bool HasTag(const Bytes& profile, cmsTagSignature tag) {
  const icc::Profile opened =
      icc::OpenProfile(profile.data(), static_cast<uint32_t>(profile.size()));
  return opened && cmsIsTag(opened.get(), tag);
}

// Pipelines as real floating-point profiles hold them stay, and keep their colours.
TEST(ProfileStructure, KeepsRealPipelinesAndProfiles) {
  const Bytes base = WideRgbProfile();
  const Bytes real = WithPipeline(base, cmsSigDToB0Tag, 3, 3,
                                  {SegmentedCurves(), Rotation(), Grid(17), SegmentedCurves()});
  for (const Bytes& profile :
       {base, real, GrayProfile(2.2), InkProfile(), InkProfile(cmsSigCmykData, true)}) {
    const icc::ScreenedProfile screened = icc::ScreenProfile(profile);
    EXPECT_EQ(screened.screen, icc::ProfileScreen::kAsIs);
    EXPECT_EQ(screened.dropped_tags, 0u);
  }
  EXPECT_TRUE(HasTag(real, cmsSigDToB0Tag));
  EXPECT_THAT(ToRgb(real),
              testing::Not(testing::Pointwise(testing::FloatNear(0.01f), ToRgb(base))));
}

// The mend: a pipeline past the bounds is left out, and the colour engine takes the profile's
// other tables, as if the tag were not there.
TEST(ProfileStructure, DropsPipelinesPastTheBounds) {
  const Bytes base = WideRgbProfile();
  auto rotations = [] {
    std::vector<cmsStage*> stages;
    for (uint32_t i = 0; i <= icc::kMaxPipelineElements; ++i) stages.push_back(Rotation());
    return stages;
  };
  std::vector<cmsStage*> curve_sets;
  for (int i = 0; i < 24; ++i) curve_sets.push_back(SegmentedCurves(4));
  const Bytes dear[] = {
      WithPipeline(base, cmsSigDToB0Tag, 3, 3, rotations()),
      WithPipeline(base, cmsSigDToB1Tag, 3, 3, {SegmentedCurves(icc::kMaxCurveSegments + 1)}),
      WithPipeline(base, cmsSigDToB0Tag, 3, 3, curve_sets),  // 288 segments in all
  };
  for (const Bytes& profile : dear) {
    const icc::ScreenedProfile screened = icc::ScreenProfile(profile);
    EXPECT_EQ(screened.screen, icc::ProfileScreen::kWithout);
    EXPECT_EQ(screened.dropped_tags, 1u);
    EXPECT_FALSE(HasTag(profile, cmsSigDToB0Tag) || HasTag(profile, cmsSigDToB1Tag));
    EXPECT_EQ(ToRgb(profile), ToRgb(base));
  }
  // Kept beside a dropped one, a sound pipeline still serves.
  const Bytes both = WithPipeline(WithPipeline(base, cmsSigDToB0Tag, 3, 3, {Rotation()}),
                                  cmsSigDToB1Tag, 3, 3, rotations());
  EXPECT_EQ(icc::ScreenProfile(both).dropped_tags, 1u);
  EXPECT_TRUE(HasTag(both, cmsSigDToB0Tag));
}

// A grid that claims more than its tag holds would have the engine take memory for the claim.
TEST(ProfileStructure, DropsTablesWhoseGridsOverclaim) {
  Bytes profile = InkProfile();
  ASSERT_EQ(icc::ScreenProfile(profile).dropped_tags, 0u);
  // The grid of every table with three inputs gets 255 points a side.
  const uint32_t tags = LoadBE<uint32_t>(&profile[128]);
  uint32_t raised = 0;
  for (uint32_t i = 0; i < tags; ++i) {
    const uint32_t offset = LoadBE<uint32_t>(&profile[132 + 12 * i + 4]);
    const uint32_t type = LoadBE<uint32_t>(&profile[offset]);
    if (profile[offset + 8] != 3) continue;
    if (type == cmsSigLut16Type || type == cmsSigLut8Type) {
      profile[offset + 10] = 255;
    } else if (type == cmsSigLutAtoBType || type == cmsSigLutBtoAType) {
      const uint32_t grid = offset + LoadBE<uint32_t>(&profile[offset + 24]);
      std::fill_n(&profile[grid], 3, 255);
    } else {
      continue;
    }
    ++raised;
  }
  ASSERT_GT(raised, 0u);
  EXPECT_GE(icc::ScreenProfile(profile).dropped_tags, 1u);
}

}  // namespace
}  // namespace codec_test
