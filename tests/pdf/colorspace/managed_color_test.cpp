// The CIE-based and ICC-based spaces, beside Little CMS and the formulas of the standards.
#include <lcms2.h>

#include <algorithm>
#include <cmath>

#include "pdf/colorspace/cie_spaces.h"
#include "pdf/colorspace/icc_profile_record.h"
#include "pdf/colorspace/srgb.h"
#include "pdf/module_manager.h"
#include "tests/pdf/colorspace/color_fixture.h"
#include "tests/support/codec/icc_profiles.h"
#include "tests/support/pdf/default_profiles.h"

namespace {

using codec_test::GrayProfile;
using codec_test::InkProfile;
using codec_test::WideRgbProfile;
using testing::ElementsAre;

constexpr float kLevel = 1 / 255.0f;

cmsHPROFILE Open(const codec_test::Bytes& profile) {
  return cmsOpenProfileFromMem(profile.data(), profile.size());
}

// One colour to 8-bit channels, scaled to 0..1. Closes both profiles.
std::vector<float> Transform(cmsHPROFILE from, uint32_t format, const void* color, cmsHPROFILE to,
                             int intent = INTENT_PERCEPTUAL) {
  const uint32_t out_format = cmsFormatterForColorspaceOfProfile(to, 1, false);
  cmsHTRANSFORM transform = cmsCreateTransform(from, format, to, out_format, intent, 0);
  std::vector<uint8_t> bytes(T_CHANNELS(out_format));
  cmsDoTransform(transform, color, bytes.data(), 1);
  cmsDeleteTransform(transform);
  cmsCloseProfile(from);
  cmsCloseProfile(to);
  std::vector<float> channels;
  for (const uint8_t byte : bytes) channels.push_back(byte * kLevel);
  return channels;
}

// Little CMS takes XYZ relative to D50, so the colour is first adapted from its own white.
std::vector<float> XyzToSrgb(const cmsCIEXYZ& color, const cmsCIEXYZ& white) {
  cmsCIEXYZ adapted;
  cmsAdaptToIlluminant(&adapted, &white, cmsD50_XYZ(), &color);
  return Transform(cmsCreateXYZProfile(), TYPE_XYZ_DBL, &adapted, cmsCreate_sRGBProfile());
}

class ManagedColorTest : public ColorFixture {
 protected:
  CPDF_ColorSpace* IccSpace(const std::string& entries, const Bytes& profile) {
    return Space("[/ICCBased " + Reference(pdf_.AddStream("<<" + entries + ">>", profile)) + "]");
  }
  // The cast is not checked: the text must name a CalGray, CalRGB or Lab space that loads.
  CPDF_CIEXYZ* CieSpace(const std::string& text) { return static_cast<CPDF_CIEXYZ*>(Space(text)); }
};

TEST(SrgbTest, GammaTableFollowsTheStandard) {
  for (int level = 0; level < 1024; ++level) {
    // The table is fine for dark colours and coarse above: below 192 a level is a step of 1/1023,
    // from there on four levels share one value, as 192 to 195 share 48/255.
    const double x = level < 192 ? level / 1023.0 : level / 4 / 255.0;
    const double encoded = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
    ASSERT_FLOAT_EQ(PDF_SrgbGammaLookup((level + 0.5f) / 1023), std::round(255 * encoded) / 255)
        << level;
  }
  // Negative input and NaN both give 0, so neither may reach the table as an index.
  for (const float dark : {-3.0f, NAN}) EXPECT_EQ(PDF_SrgbGammaLookup(dark), 0);
}

TEST_F(ManagedColorTest, CalibratedSpacesAdaptWithAndWithoutTheIccModule) {
  CPDF_ColorSpace* rgb = Space(
      "[/CalRGB <</WhitePoint [0.9642 1 0.8249] /Gamma [2 0 -1] "
      "/Matrix [0.44 0.22 0.01 0.38 0.72 0.10 0.14 0.06 0.71]>>]");
  CPDF_ColorSpace* gray = Space("[/CalGray <</WhitePoint [1.0985 1 0.3558] /Gamma 2>>]");
  for (const double b : {0.3, 0.5}) {
    // Only red is squared, 0.8² = 0.64: gammas of 0 and −1 act as 1. The matrix is written by
    // columns, so X is 0.44 A + 0.38 B + 0.14 C.
    const cmsCIEXYZ xyz = {0.44 * 0.64 + 0.38 * b + 0.14 * 0.2, 0.22 * 0.64 + 0.72 * b + 0.06 * 0.2,
                           0.01 * 0.64 + 0.10 * b + 0.71 * 0.2};
    EXPECT_THAT(Rgb(rgb, {0.8f, static_cast<float>(b), 0.2f}),
                IsColor(XyzToSrgb(xyz, *cmsD50_XYZ()), 1.1f * kLevel));
    // 0.5² is 0.25 of the light, which sRGB encodes as 1.055 × 0.25^(1/2.4) − 0.055 = 0.537; the
    // white point is adapted away, so the channels are equal.
    EXPECT_THAT(Rgb(gray, {0.5}), IsColor({0.537, 0.537, 0.537}, 1.1f * kLevel));
    // Without a white point, the components are XYZ under D65.
    EXPECT_THAT(Rgb(Space("[/CalRGB <<>>]"), {0.4, 0.3, 0.2}),
                IsColor(XyzToSrgb({0.4, 0.3, 0.2}, {0.9504, 1, 1.0889}), 1.1f * kLevel));
    // The first round ran with the ICC module; the second must meet the same tolerances without
    // it.
    PDF_GetModuleManager()->SetCodecModuleManager(nullptr);
  }
}

TEST_F(ManagedColorTest, LabHasAFixedWhiteAndItsOwnRanges) {
  CPDF_CIEXYZ* lab = CieSpace("[/Lab <</WhitePoint [1 1 1] /Range [10 40 -30 30]>>]");
  // The expected white stays the same though the dictionary says 1 1 1, because a Lab space here
  // does not use its /WhitePoint.
  const cmsCIEXYZ white = {0.957, 1, 1.0889};
  // The last case is out of range and is held to it: 120 down to 100, 0 up to 10, 99 down to 30.
  // Lightness 5 lies on the straight part of the Lab curve.
  for (const auto& [given, meant] : {std::pair<Floats, cmsCIELab>{{60, 25, -20}, {60, 25, -20}},
                                     {{5, 10, 2}, {5, 10, 2}},
                                     {{120, 0, 99}, {100, 10, 30}}}) {
    cmsCIEXYZ xyz;
    cmsLab2XYZ(&white, &xyz, &meant);
    EXPECT_THAT(Rgb(lab, given), IsColor(XyzToSrgb(xyz, {0.9504, 1, 1.0889}), 3 * kLevel));
  }
  Floats initial(3, -1);
  lab->FillDefaultValues(initial.data());
  EXPECT_THAT(initial, ElementsAre(0, 10, 0));
}

TEST_F(ManagedColorTest, GrayIsEstimatedUntilThereIsAProfile) {
  const auto gray_row = [](CPDF_CIEXYZ* space, const Bytes& pixel) {
    uint8_t gray = 0;
    space->RowToGray(&gray, pixel.data(), 1, PDF_RenderIntent::kPerceptual);
    return gray;
  };
  CPDF_CIEXYZ* linear = CieSpace("[/CalGray <</WhitePoint [0.9642 1 0.82491]>>]");
  // With no profile a linear gray byte is passed on as its own estimate, and RGB is weighted: 100
  // × 0.30 + 200 × 0.59 = 148.
  EXPECT_EQ(gray_row(linear, {64}), 64);
  EXPECT_EQ(gray_row(CieSpace("[/CalRGB <<>>]"), {100, 200, 0}), 148);
  EXPECT_NEAR(gray_row(CieSpace("[/Lab <<>>]"), {128, 128, 128}), 119, 1);
  EXPECT_FALSE(Cmyk(linear, {0.5}));

  ASSERT_TRUE(InstallDefaultProfiles());
  EXPECT_NEAR(gray_row(linear, {64}), 255 * std::pow(64 / 255.0, 1 / kDefaultGrayGamma), 1);
}

TEST_F(ManagedColorTest, CieToCmykUsesTheIntentAndItsBlackPoint) {
  ASSERT_TRUE(InstallDefaultProfiles());
  CPDF_ColorSpace* space = Space("[/CalRGB <</WhitePoint [0.9642 1 0.82491]>>]");
  using enum PDF_RenderIntent;
  for (const auto& [intent, icc_intent] :
       {std::pair{kRelativeColorimetric, INTENT_RELATIVE_COLORIMETRIC},
        {kAbsoluteColorimetric, INTENT_ABSOLUTE_COLORIMETRIC},
        {kSaturation, INTENT_SATURATION},
        {kPerceptual, INTENT_PERCEPTUAL}}) {
    // Except for perceptual, the colour is expected to be lifted towards white by (32/116)³ =
    // 0.021: a Y of 0.08 becomes 0.08 + 0.92 × 0.021 = 0.099.
    const double black = intent == kPerceptual ? 0 : std::pow(32 / 116.0, 3);
    const cmsCIEXYZ xyz = {std::lerp(0.1, 0.9642, black), std::lerp(0.08, 1, black),
                           std::lerp(0.04, 0.82491, black)};
    EXPECT_THAT(Cmyk(space, {0.1, 0.08, 0.04}, intent),
                IsColor(Transform(cmsCreateXYZProfile(), TYPE_XYZ_DBL, &xyz,
                                  Open(DefaultCmykProfile()), icc_intent),
                        1.1f * kLevel))
        << icc_intent;
  }
}

TEST_F(ManagedColorTest, ProfilesConvertAsLittleCmsDoes) {
  // The bytes and the floats are the same colour, 51 / 255 being 0.2, so Little CMS and the space
  // start from equal input. Profiles with fewer channels read the leading ones.
  const Bytes bytes = {51, 204, 102, 0};
  const Floats values = {0.2, 0.8, 0.4, 0};
  EXPECT_FALSE(Cmyk(IccSpace("/N 3", WideRgbProfile()), values));
  ASSERT_TRUE(InstallDefaultProfiles());

  for (const auto& [profile, format] : {std::pair<Bytes, uint32_t>{GrayProfile(1.4), TYPE_GRAY_8},
                                        {WideRgbProfile(), TYPE_RGB_8},
                                        {InkProfile(), TYPE_CMYK_8}}) {
    CPDF_ColorSpace* space = IccSpace("/N " + std::to_string(T_CHANNELS(format)), profile);
    EXPECT_FALSE(space->GetUnderlyingSpace());
    EXPECT_THAT(Rgb(space, values),
                IsColor(Transform(Open(profile), format, bytes.data(), cmsCreate_sRGBProfile())));
    if (format == TYPE_CMYK_8) continue;
    EXPECT_THAT(Cmyk(space, values), IsColor(Transform(Open(profile), format, bytes.data(),
                                                       Open(DefaultCmykProfile()))));
  }
  // Installing the default profiles also gives device RGB a profile, the wide one expected here.
  EXPECT_THAT(Cmyk(Space("/RGB"), values),
              IsColor(Transform(Open(WideRgbProfile()), TYPE_RGB_8, bytes.data(),
                                Open(DefaultCmykProfile()))));
}

// The profile's header tells its size: what follows it is neither decoded nor part of the profile.
// RunLength refuses the whole stream, of 21 MiB, while the profile decodes.
TEST_F(ManagedColorTest, ProfilesEndWhereTheirHeaderSays) {
  const Bytes profile = WideRgbProfile();
  std::string runs;
  for (size_t i = 0; i < profile.size(); i += 128) {
    const size_t count = std::min<size_t>(128, profile.size() - i);
    // Packs the profile as literal runs: a length byte of count − 1, then up to 128 bytes as they
    // are.
    runs += static_cast<char>(count - 1);
    runs.append(profile.begin() + i, profile.begin() + i + count);
  }
  for (int i = 0; i < (21 << 20) / 128; ++i) runs += "\x81\x33";
  const CPDF_Stream* padded = pdf_.AddStream("<</N 3 /Filter /RL>>", runs);
  const CPDF_Stream* plain = pdf_.AddStream("<</N 3>>", profile);
  const PDF_IccProfileRecord* record = PDF_GetIccProfile(pdf_.get(), padded, 3);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->to_rgb);
  // Cut to the size in the header, both streams hold the same profile, so they must share one
  // record.
  EXPECT_EQ(PDF_GetIccProfile(pdf_.get(), plain, 3), record);

  const Bytes bytes = {51, 204, 102};
  CPDF_ColorSpace* space = Space("[/ICCBased " + Reference(padded) + "]");
  EXPECT_THAT(Rgb(space, {0.2, 0.8, 0.4}),
              IsColor(Transform(Open(profile), TYPE_RGB_8, bytes.data(), cmsCreate_sRGBProfile())));
}

TEST_F(ManagedColorTest, LargeImagesUseTheLattice) {
  for (CPDF_ColorSpace* space :
       {IccSpace("/N 1", GrayProfile(1.4)), IccSpace("/N 3", WideRgbProfile())}) {
    const Bytes row = codec_test::Noise(300);
    Bytes on_lattice = row;
    // Rounds down to a multiple of 5, which leaves 52 levels from 0 to 255: 13 becomes 10.
    for (uint8_t& byte : on_lattice) byte -= byte % 5;
    // 65536 × 65536 is 2³², which does not fit 32 bits; computed there it would wrap to 0 and the
    // image would pass for a small one.
    EXPECT_EQ(BgrRow(space, row, false, /*image_side=*/65536), BgrRow(space, on_lattice));
    EXPECT_NE(BgrRow(space, row), BgrRow(space, on_lattice));
  }
}

TEST_F(ManagedColorTest, UnusableProfilesGiveWayToAnAlternate) {
  using enum PDF_ColorSpaceFamily;
  // A space falls back when the profile's channels do not match /N or there is no profile at all.
  // Lab is taken as the alternate because its three components fit /N 3; /CMYK does not fit, and
  // /Pattern is refused though it too has one component. Then the device space of /N components
  // steps in.
  const std::tuple<const char*, Bytes, PDF_ColorSpaceFamily> cases[] = {
      {"/N 1", WideRgbProfile(), kDeviceGray},   {"/N 3", GrayProfile(2), kDeviceRgb},
      {"/N 4", WideRgbProfile(), kDeviceCmyk},   {"/N 3 /Alternate [/Lab <<>>]", {}, kLab},
      {"/N 3 /Alternate /CMYK", {}, kDeviceRgb}, {"/N 1 /Alternate /Pattern", {}, kDeviceGray},
  };
  for (const auto& [entries, profile, family] : cases)
    EXPECT_EQ(IccSpace(entries, profile)->GetUnderlyingSpace()->family(), family) << entries;
  EXPECT_FALSE(IccSpace("/N 2", {}));
}

TEST_F(ManagedColorTest, UnusableProfilesGoToCmykThroughTheAlternate) {
  ASSERT_TRUE(InstallDefaultProfiles());
  const Bytes unusable = {'n', 'o', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e'};
  CPDF_ColorSpace* lab = Space("[/Lab <<>>]");
  CPDF_ColorSpace* icc_lab = IccSpace("/N 3 /Alternate [/Lab <<>>]", unusable);
  const Bytes row = codec_test::Noise(3 * 40);
  EXPECT_EQ(CmykRow(icc_lab, row), CmykRow(lab, row));
  // Lab values run past 0..1 and below zero, so clamping them to that range on the way to the
  // alternate would change the colour.
  for (const Floats& values : {Floats{50, 20, -30}, Floats{90, -60, 10}})
    EXPECT_EQ(Cmyk(icc_lab, values), Cmyk(lab, values)) << values[0];

  // The caller's choice for a gray alternate is passed on, while the ICC module is there.
  CPDF_ColorSpace* separation = Space("[/Separation /A /G]");
  CPDF_ColorSpace* icc_gray = IccSpace("/N 1 /Alternate [/Separation /A /G]", unusable);
  for (const bool convert_gray : {true, false}) {
    EXPECT_EQ(Cmyk(icc_gray, {0.25}, kIntent, convert_gray),
              Cmyk(separation, {0.25}, kIntent, convert_gray));
  }
  EXPECT_EQ(CmykRow(icc_gray, {0, 64, 255}), CmykRow(separation, {0, 64, 255}));

  PDF_GetModuleManager()->SetCodecModuleManager(nullptr);
  // Without the ICC module the choice is not passed on: asking for false gives what true gives,
  // black 0.75 instead of 0.25.
  EXPECT_EQ(Cmyk(icc_gray, {0.25}, kIntent, /*convert_gray=*/false),
            Cmyk(separation, {0.25}, kIntent, /*convert_gray=*/true));
  EXPECT_EQ(CmykRow(icc_lab, row), CmykRow(lab, row));
  EXPECT_EQ(Cmyk(icc_lab, {50, 20, -30}), Cmyk(lab, {50, 20, -30}));
}

TEST_F(ManagedColorTest, LabProfileReadsRowsAsBytes) {
  Bytes profile(4096);
  cmsUInt32Number size = profile.size();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsSaveProfileToMem(lab, profile.data(), &size);
  cmsCloseProfile(lab);
  CPDF_ColorSpace* space =
      IccSpace("/N 3 /Range [0 100 -128 127 -128 127] /Alternate [/Lab <<>>]", profile);
  EXPECT_THAT(Rgb(space, {50, 0, 0}), IsColor({0.466, 0.466, 0.466}, 2 * kLevel));
  // Byte 128 is lightness 50.2 and close to 0 on the other axes, so the row gives the same mid
  // gray, about 119, as the single colour.
  EXPECT_THAT(BgrRow(space, Bytes(3 * 20, 128)),
              testing::Each(testing::AllOf(testing::Ge(117), testing::Le(121))));
}

TEST_F(ManagedColorTest, WellKnownProfilesPassColorsThrough) {
  // The buffer is zeros but for the text, so it holds no usable profile: a space that passes
  // colours through can have known it just by its size and by the text at that offset.
  const auto look_alike = [](size_t size, size_t offset, std::string_view text) {
    Bytes profile(size);
    std::ranges::copy(text, profile.begin() + offset);
    return profile;
  };
  CPDF_ColorSpace* srgb = IccSpace("/N 3 /Range [0 0.5 0 1 0.25 1] /Alternate [/Lab <<>>]",
                                   look_alike(3144, 400, "sRGB IEC61966-2.1"));
  // Values are held to /Range and otherwise unchanged: the first 0.75 falls to 0.5 and 0 rises to
  // 0.25.
  EXPECT_THAT(Rgb(srgb, {0.75, 0.75, 0}), IsColor({0.5, 0.75, 0.25}));
  // Row bytes are just reversed; byte 3, far below 0.25, shows that /Range is not applied to rows.
  EXPECT_THAT(BgrRow(srgb, {1, 2, 3}), ElementsAre(3, 2, 1));

  CPDF_ColorSpace* swop =
      IccSpace("/N 4 /Alternate /G", look_alike(557168, 264, "U.S. Web Coated (SWOP) v2"));
  EXPECT_THAT(Cmyk(swop, {0.1, 0.2, 0.3, 0.4}), IsColor({0.1, 0.2, 0.3, 0.4}));
  EXPECT_THAT(CmykRow(swop, {1, 2, 3, 4}), ElementsAre(1, 2, 3, 4));
}

}  // namespace
