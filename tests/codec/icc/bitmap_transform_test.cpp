// Bitmap conversion through the real ICC module, which the graphics layer's own tests cannot link.

#include <gtest/gtest.h>
#include <lcms2.h>

#include <memory>

#include "codec/module_manager.h"
#include "graphics/graphics_module.h"
#include "tests/support/codec/icc_profiles.h"
#include "tests/support/graphics/bitmaps.h"

namespace {

TEST(BitmapTransform, InksBecomeTheColorsThatLittleCmsGives) {
  const codec_test::Bytes profile = codec_test::InkProfile();
  const auto size = static_cast<uint32_t>(profile.size());
  const auto source = NoiseBitmap(13, 5, {KV_DIBFormat::kCmyk});

  // Little CMS leaves the fourth byte of TYPE_BGRA_8 untouched unless told to copy alpha, so the
  // 255 stays as the opaque alpha expected of ChangeFormat.
  PixelBytes expected(13 * 5 * 4, 255);
  cmsHPROFILE inks = cmsOpenProfileFromMem(profile.data(), size);
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM direct =
      cmsCreateTransform(inks, TYPE_CMYK_8, srgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
  // Must run before ChangeFormat, which converts the bitmap in place. Rows of 13 * 4 = 52 bytes
  // need no padding, so all 65 pixels go as one run.
  cmsDoTransform(direct, source->GetBuffer(), expected.data(), 13 * 5);
  cmsDeleteTransform(direct);
  cmsCloseProfile(srgb);
  cmsCloseProfile(inks);

  const std::unique_ptr<CCodec_ModuleManager> codecs(Codec_CreateModuleManager());
  void* transform = codecs->GetIccModule()->CreateTransformToRgb(profile.data(), size, 4);
  KV_CreateGraphicsModule();
  KV_GetGraphicsModule()->SetCodecModuleManager(codecs.get());
  EXPECT_TRUE(source->ChangeFormat(KV_DIBFormat::kArgb, transform));
  // The graphics module is global and stays, so it must let go of the manager before `codecs`
  // destroys it.
  KV_GetGraphicsModule()->SetCodecModuleManager(nullptr);
  codecs->GetIccModule()->DestroyTransform(transform);
  EXPECT_EQ(PixelsOf(*source), expected);
}

}  // namespace
