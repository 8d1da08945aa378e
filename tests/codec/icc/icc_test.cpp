/*
 * Checks the ICC module against Little CMS called directly: the same noise or colours go through
 * both and the results are compared. The fixture supplies one module, a few profiles and helpers
 * that create a transform, use it once and give it back. Further tests cover the sharing of
 * transforms between equal requests and threads, refused profiles, failed allocations, colour
 * arithmetic and the default profiles read from disk.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "codec/icc/icc_module.h"
#include "core/streams/memory_stream.h"
#include "tests/support/codec/icc_profiles.h"
#include "tests/support/core/allocation.h"

namespace codec_test {
namespace {

using enum IccColorCode;
using Color = std::vector<float>;

// Also fails when the lengths differ.
auto IsNear(const Color& expected, float tolerance = 0.01f) {
  return testing::Pointwise(testing::FloatNear(tolerance), expected);
}

CCodec_IccProfileSpec BuiltIn(IccColorCode code, int32_t components, double gamma = 0) {
  return {.color_code = code,
          .source = IccProfileSource::kBuiltIn,
          .gamma = gamma,
          .components = components};
}

icc::Profile Open(const Bytes& profile) {
  return icc::Profile(cmsOpenProfileFromMem(profile.data(), profile.size()));
}

// Transforms are counted by use, so each successful create is matched by one destroy. Row and
// Translate do that destroy themselves; a transform passed to them must not be destroyed again for
// the same create.
class Icc : public testing::Test {
 protected:
  static constexpr int32_t kPixels = 50;

  // These two use the transform up.

  Bytes Row(void* transform, size_t channels) {
    Bytes row(kPixels * channels);
    module_.TranslateScanline(transform, row.data(), pixels_.data(), kPixels);
    module_.DestroyTransform(transform);
    return row;
  }

  Color Translate(void* transform, const Color& in, size_t channels = 3) {
    // -1 is outside the range of real results, so a call that writes nothing can be told from one
    // that gives black.
    Color out(channels, -1);
    module_.Translate(transform, in.data(), out.data());
    module_.DestroyTransform(transform);
    return out;
  }

  // The yardstick for Row. Without a proof profile and the soft proofing flag, this call acts as
  // an ordinary perceptual transform.
  Bytes DirectRow(const icc::Profile& from, uint32_t from_format, const icc::Profile& to,
                  uint32_t to_format, cmsHPROFILE proof = nullptr) {
    const cmsHTRANSFORM transform =
        cmsCreateProofingTransform(from.get(), from_format, to.get(), to_format, proof, 0, 3,
                                   proof ? cmsFLAGS_SOFTPROOFING : 0);
    // Counts one byte per channel, so to_format has to be an 8-bit format.
    Bytes row(kPixels * T_CHANNELS(to_format));
    cmsDoTransform(transform, pixels_.data(), row.data(), kPixels);
    cmsDeleteTransform(transform);
    return row;
  }

  // `bits` is the sample part of a Little CMS format: 1 or 2 bytes for integers, or a value with
  // FLOAT_SH(1) for floating point.
  void* ToRgb(const Bytes& profile, int32_t components, uint32_t bits = 1, uint32_t flags = 0) {
    return module_.CreateTransformToRgb(profile.data(), profile.size(), components, bits, 0, flags);
  }

  void* ToCmyk(const Bytes& destination, uint32_t flags) {
    return module_.CreateTransformToCmyk(rgb_.data(), rgb_.size(), 3, 1, destination.data(),
                                         destination.size(), 0, 0, flags);
  }

  CCodec_IccModule implementation_;
  // Default arguments come from the static type, so the short calls in the tests go through the
  // interface.
  ICodec_IccModule& module_ = implementation_;
  // These must stay above the specs built from them, because members are initialised in the order
  // of declaration.
  const Bytes rgb_ = WideRgbProfile(), gray_ = GrayProfile(1.5), cmyk_ = InkProfile();
  const CCodec_IccProfileSpec rgb_spec_ = ProfileSpec(rgb_, kRgb, 3),
                              bgr_spec_ = ProfileSpec(rgb_, kRgb, 3, kIccSwapChannels),
                              cmyk_spec_ = ProfileSpec(cmyk_, kCmyk, 4);
  // Six bytes a pixel cover the widest input used, three samples of 16 bits. Narrower formats read
  // only the front part.
  const Bytes pixels_ = Noise(kPixels * 6);
};

TEST_F(Icc, RowsAgreeWithLittleCms) {
  const icc::Profile srgb(cmsCreate_sRGBProfile()), rgb = Open(rgb_), cmyk = Open(cmyk_);
  // The module writes RGB output blue first, hence TYPE_BGR_8 on the reference side.
  EXPECT_EQ(Row(ToRgb(rgb_, 3), 3), DirectRow(rgb, TYPE_RGB_8, srgb, TYPE_BGR_8));
  // In this call the swap flag turns the source round, while the output stays BGR.
  EXPECT_EQ(Row(ToRgb(rgb_, 3, 1, kIccSwapChannels), 3),
            DirectRow(rgb, TYPE_BGR_8, srgb, TYPE_BGR_8));
  EXPECT_EQ(Row(ToRgb(rgb_, 3, 2), 3), DirectRow(rgb, TYPE_RGB_16, srgb, TYPE_BGR_8));
  EXPECT_EQ(Row(ToRgb(gray_, 1), 3),
            DirectRow(Open(gray_), CHANNELS_SH(1) | BYTES_SH(1), srgb, TYPE_BGR_8));
  EXPECT_EQ(Row(ToRgb(cmyk_, 4), 3), DirectRow(cmyk, TYPE_CMYK_8, srgb, TYPE_BGR_8));
  // Here the same flag acts on the destination instead, so the inks come out as KYMC.
  EXPECT_EQ(Row(ToCmyk(cmyk_, kIccSwapChannels), 4), DirectRow(rgb, TYPE_RGB_8, cmyk, TYPE_KYMC_8));
  EXPECT_EQ(Row(module_.CreateTransform(bgr_spec_, cmyk_spec_), 4),
            DirectRow(rgb, TYPE_BGR_8, cmyk, TYPE_CMYK_8));

  // One profile at both ends, but no mere copy.
  EXPECT_EQ(Row(module_.CreateTransform(rgb_spec_, rgb_spec_, &cmyk_spec_), 3),
            DirectRow(rgb, TYPE_RGB_8, rgb, TYPE_RGB_8, cmyk.get()));
  EXPECT_EQ(
      Row(module_.CreateTransform(cmyk_spec_, ProfileSpec(cmyk_, kCmyk, 4, kIccSwapChannels)), 4),
      DirectRow(cmyk, TYPE_CMYK_8, cmyk, TYPE_KYMC_8));
}

TEST_F(Icc, CopiesBetweenEqualProfiles) {
  // Compared byte for byte: a trip through the ink tables and back could shift values, a copy
  // cannot.
  EXPECT_EQ(Row(module_.CreateTransform(cmyk_spec_, cmyk_spec_), 4),
            Bytes(pixels_.begin(), pixels_.begin() + kPixels * 4));
  Bytes swapped(pixels_.begin(), pixels_.begin() + kPixels * 3);
  for (size_t i = 0; i < swapped.size(); i += 3) std::swap(swapped[i], swapped[i + 2]);
  EXPECT_EQ(Row(module_.CreateTransform(rgb_spec_, bgr_spec_), 3), swapped);

  const Color color = {0.1f, 0.2f, 0.3f};
  // Translate hands out three channels last first. A BGR destination reverses them once more, so
  // the colour returns as it went in; the RGB destination below shows the single reversal.
  EXPECT_EQ(Translate(module_.CreateTransform(rgb_spec_, bgr_spec_), color), color);
  EXPECT_EQ(Translate(module_.CreateTransform(rgb_spec_, rgb_spec_), color),
            Color({0.3f, 0.2f, 0.1f}));
}

TEST_F(Icc, TranslatesColorsOfEverySampleType) {
  uint32_t size = 0;
  // With null data the call only reports the size needed, and the second call fills the buffer.
  ASSERT_TRUE(module_.SaveSrgbProfile(nullptr, size));
  Bytes srgb(size);
  ASSERT_TRUE(module_.SaveSrgbProfile(srgb.data(), size));
  // One byte, two bytes, float and double, which Little CMS marks with a byte count of 0. All four
  // must give the same colour, and NaN must count as 0.
  for (const uint32_t bits : {BYTES_SH(1), BYTES_SH(2), FLOAT_SH(1) | 4, FLOAT_SH(1)})
    EXPECT_THAT(Translate(ToRgb(srgb, 3, bits), {1, 0.6f, NAN}), IsNear({1, 0.6f, 0})) << bits;
  // Values outside 0 to 1 are clamped: -1 becomes 0, infinity and 2 become 1.
  EXPECT_THAT(Translate(ToRgb(srgb, 3), {-1, INFINITY, 2}), IsNear({0, 1, 1}));

  // The D50 white, and the same numbers in the order Translate returns them, Z first.
  const Color d50 = {0.9642f, 1, 0.8249f}, reversed = {0.8249f, 1, 0.9642f};
  const auto xyz = BuiltIn(kXyz, 0);
  EXPECT_THAT(Translate(module_.CreateTransform(rgb_spec_, xyz), {1, 1, 1}), IsNear(reversed));
  EXPECT_THAT(Translate(module_.CreateTransform(xyz, xyz), d50), IsNear(reversed));
  // Gray depends on Y alone, here 0.25. Gamma 1 keeps it and gamma 2 takes the square root, 0.5,
  // so 0.25 * gamma is right for these two values.
  for (const double gamma : {1, 2}) {
    EXPECT_THAT(
        Translate(module_.CreateTransform(xyz, BuiltIn(kGray, 1, gamma)), {0.24f, 0.25f, 0.2f}, 1),
        IsNear({0.25f * static_cast<float>(gamma)}));
  }
  EXPECT_EQ(Translate(nullptr, d50), Color(3, -1));
}

TEST_F(Icc, SixteenBitDestinationsAgreeWithLittleCms) {
  // Yxy is the one colour space whose pixels have 16-bit samples.
  const Bytes yxy = InkProfile(cmsSigYxyData);
  const icc::Profile from = Open(rgb_), to = Open(yxy);
  const cmsHTRANSFORM direct =
      cmsCreateTransform(from.get(), TYPE_RGB_8, to.get(), 0xE001A, INTENT_PERCEPTUAL, 0);
  ASSERT_TRUE(direct);
  for (const Color& color : {Color{0, 0, 0}, Color{1, 1, 1}, Color{0.2f, 0.6f, 0.9f}}) {
    uint8_t in[3];
    for (int i = 0; i < 3; ++i) in[i] = static_cast<uint8_t>(color[i] * 255);
    uint16_t out[3];
    cmsDoTransform(direct, in, out, 1);
    // Three channels come out last first.
    const Color expected = {out[2] / 65535.0f, out[1] / 65535.0f, out[0] / 65535.0f};
    // One 16-bit step is about 0.000015, so this tolerance lets not even a difference of one step
    // pass, let alone a result rounded to 8 bits.
    EXPECT_THAT(Translate(module_.CreateTransform(rgb_spec_, ProfileSpec(yxy, kYxy, 3)), color),
                IsNear(expected, 1e-6f));
  }
  cmsDeleteTransform(direct);
}

TEST_F(Icc, TheXyzProfileBelongsToItsCaller) {
  // The wrapper closes the handle at the end of the test, which is right only if the module keeps
  // no claim on it.
  const icc::Profile xyz(module_.CreateXyzProfile()), rgb = Open(rgb_);
  ASSERT_TRUE(xyz);
  EXPECT_EQ(cmsGetColorSpace(xyz.get()), cmsSigXYZData);
  const cmsHTRANSFORM white =
      cmsCreateTransform(rgb.get(), TYPE_RGB_8, xyz.get(), TYPE_XYZ_FLT, INTENT_PERCEPTUAL, 0);
  ASSERT_TRUE(white);
  const uint8_t in[3] = {255, 255, 255};
  float out[3];
  cmsDoTransform(white, in, out, 1);
  cmsDeleteTransform(white);
  // RGB white lands on D50, in X, Y, Z order this time because Little CMS writes it without
  // Translate.
  EXPECT_THAT(Color(out, out + 3), IsNear({0.9642f, 1, 0.8249f}));
}

TEST_F(Icc, EqualRequestsShareATransformUntilItsLastUse) {
  // A first round before the scope opens, so that whatever the module sets up once and keeps is
  // not counted as live below.
  module_.DestroyTransform(module_.CreateTransform(rgb_spec_, cmyk_spec_));
  const AllocationScope scope;
  const Bytes copy = rgb_;
  void* first = module_.CreateTransform(rgb_spec_, cmyk_spec_);
  // The bytes are equal but lie at another address, so requests are matched by profile content,
  // not by pointer.
  EXPECT_EQ(module_.CreateTransform(ProfileSpec(copy, kRgb, 3), cmyk_spec_), first);
  void* other = module_.CreateTransform(rgb_spec_, cmyk_spec_, nullptr, kIccSaturation);
  EXPECT_NE(other, first);
  module_.DestroyTransform(other);
  // Two uses are outstanding. The first Row gives one back and the transform must survive it; the
  // second gives back the last and has to free everything.
  const Bytes row = Row(first, 4);
  EXPECT_EQ(Row(first, 4), row);
  EXPECT_EQ(scope.live_blocks(), 0u);
}

TEST_F(Icc, ThreadsShareTheCache) {
  const auto convert = [&] { return Row(module_.CreateTransform(rgb_spec_, BuiltIn(kRgb, 3)), 3); };
  const Bytes expected = convert();
  std::thread other([&] {
    // Each round gives its use back, so the shared transform may be freed and rebuilt while the
    // other thread is asking for it.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(convert(), expected);
  });
  for (int i = 0; i < 30; ++i) EXPECT_EQ(convert(), expected);
  other.join();
}

TEST_F(Icc, RefusesProfilesThatDoNotFit) {
  const Bytes junk = Noise(300), six_inks = InkProfile(cmsSigMCH6Data);
  // Channel counts that are 0 or contradict the profile, six inks passed off as CMYK, bytes that
  // are no profile, a built-in CMYK and an empty spec.
  for (const auto& spec :
       {ProfileSpec(rgb_, kRgb, 4), ProfileSpec(rgb_, kRgb, 0), ProfileSpec(six_inks, kCmyk, 4),
        ProfileSpec(junk, kRgb, 3), BuiltIn(kCmyk, 4), CCodec_IccProfileSpec()})
    EXPECT_FALSE(module_.CreateTransform(spec, cmyk_spec_));
  // The six-ink profile itself is fine once the spec claims no colour space and gives the true
  // channel count.
  EXPECT_TRUE(module_.CreateTransform(ProfileSpec(six_inks, kUnknown, 6), rgb_spec_));
  EXPECT_FALSE(ToRgb(gray_, 3) || ToRgb(rgb_, 16) || ToRgb(junk, 3) || ToCmyk(gray_, 0));

  EXPECT_EQ(module_.GetProfileComponents(junk.data(), junk.size()), kUnknown);
  EXPECT_EQ(module_.GetProfileComponentsFromFile(KV_CreateMemoryRead(cmyk_).get()), kCmyk);
  EXPECT_EQ(module_.GetProfileComponentsFromFile(nullptr), kUnknown);
}

TEST_F(Icc, ReportsEveryAllocationFailure) {
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    {
      CCodec_IccModule module;
      // Nothing destroys this transform by hand, so the module's destructor has to free it before
      // the blocks are counted.
      const bool created = module.CreateTransform(rgb_spec_, bgr_spec_, nullptr, 0, 0, 0, 0);
      EXPECT_EQ(created, !scope.failed());
    }
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

TEST_F(Icc, Colorimetry) {
  const Color d65 = {0.95047f, 1, 1.08883f}, d50 = {0.9642f, 1, 0.8249f};
  // Two colours adapted in place from D65 to D50: the white, which must land on d50, and the red
  // primary of sRGB.
  Color colors = {0.95047f, 1, 1.08883f, 0.4124f, 0.2126f, 0.0193f};
  EXPECT_TRUE(
      module_.AdaptToIlluminantArray(d65.data(), d50.data(), colors.data(), colors.data(), 2));
  EXPECT_THAT(colors, IsNear({0.9642f, 1, 0.8249f, 0.4361f, 0.2225f, 0.0139f}, 0.0005f));
  EXPECT_FALSE(module_.AdaptToIlluminant(d65.data(), nullptr, d50.data(), colors.data()));

  Color color = {16, 0, 0};
  // A null white point means D50. For L = 16, (16 + 16) / 116 = 0.2759, cubed 0.02099, is Y; times
  // 0.9642 it gives X, times 0.8249 Z.
  module_.ConvertLabToXyz(color.data(), nullptr, color.data());
  EXPECT_THAT(color, IsNear({0.02024f, 0.02099f, 0.01732f}, 0.00002f));
  // A colour equal to its white point has L = 100 and no a or b.
  module_.ConvertXyzToLab(d65.data(), d65.data(), color.data());
  EXPECT_THAT(color, IsNear({100, 0, 0}));
}

TEST_F(Icc, SavesAndLoadsDefaultProfiles) {
  Bytes saved(1000);
  // The size goes in as the room available and comes back as the length written. 100 bytes are too
  // few, so the first save fails.
  uint32_t size = 100;
  EXPECT_FALSE(module_.SaveGrayProfile(saved.data(), size, 2.2f));
  ASSERT_TRUE(module_.SaveGrayProfile(saved.data(), size = 1000, 2.2f));
  saved.resize(size);
  EXPECT_EQ(module_.GetProfileComponents(saved.data(), size), kGray);

  const auto path = std::filesystem::path(testing::TempDir()) /
                    ("profile-" + std::to_string(std::random_device()()));
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the module reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(saved.data()), size);
  const CKV_WideString name(path.filename().u16string().c_str());
  module_.SetProfileDirectory(path.parent_path().u16string().c_str());
  // -1 and 3 are out of range and change nothing. The answer stays false until 0, 1 and 2 all have
  // a profile, so it is still false just before the last one is set.
  for (const int32_t index : {-1, 3, 0, 1, 2}) {
    EXPECT_FALSE(module_.HasDefaultProfiles());
    module_.SetDefaultProfile(index, name);
  }
  EXPECT_TRUE(module_.HasDefaultProfiles());
  EXPECT_EQ(Output([&](uint8_t** data, uint32_t* size) {
              return module_.LoadProfileFile(path.u16string().c_str(), *data, *size);
            }),
            saved);

  std::filesystem::remove(path);
  // The file is gone, so setting this default again leaves it without a profile. Gray still
  // answers below, because its bytes were read before the removal.
  module_.SetDefaultProfile(kIccDefaultCmyk, name);
  const uint8_t* data = nullptr;
  for (const int32_t index : {-1, 3, kIccDefaultCmyk})
    EXPECT_FALSE(module_.GetDefaultProfile(index, data, size));
  ASSERT_TRUE(module_.GetDefaultProfile(kIccDefaultGray, data, size));
  EXPECT_EQ(Bytes(data, data + size), saved);
}

}  // namespace
}  // namespace codec_test
