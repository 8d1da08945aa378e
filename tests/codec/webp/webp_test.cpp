/*
 * Encodes generated pictures as WebP and checks how the module reads them back. A caller passes
 * the file to Start, may ask GetInfo for the dimensions, lets ReadScanline fill a buffer of its
 * own, and ends with Finish. Bad files are refused either by Start, with a null context, or later
 * by ReadScanline. Allocation scopes around these calls watch for leaks and for hidden copies of
 * the image.
 */
#include <gtest/gtest.h>

#include "codec/webp/webp_module.h"
#include "tests/support/codec/image_files.h"
#include "tests/support/core/allocation.h"

namespace {

using namespace codec_test;

TEST(Webp, CopiesRowsAtAnyPitchThatHoldsThem) {
  CCodec_WebpModule module;
  for (const KV_DIBFormat format : {KV_DIBFormat::kRgb, KV_DIBFormat::kArgb}) {
    const auto bitmap = Photograph(5, 3, format);
    const Bytes file = EncodeWebp(*bitmap);
    CCodec_WebpContext* context = module.Start(file.data(), file.size());
    ASSERT_TRUE(context);
    int32_t width = 0, height = 0, components = 0;
    EXPECT_EQ(module.GetInfo(context, &width, &height, &components), bitmap->bpp() / 8);

    const Bytes untouched(bitmap->pitch() * height, 0xEE);
    Bytes rows = untouched;
    // One byte less than a row must fail before anything is written, so the 0xEE filling has to
    // survive.
    EXPECT_FALSE(module.ReadScanline(context, rows.data(), width * components - 1));
    EXPECT_EQ(rows, untouched);
    EXPECT_TRUE(module.ReadScanline(context, rows.data(), bitmap->pitch()));
    EXPECT_EQ(rows, Bytes(bitmap->GetBuffer(), bitmap->GetBuffer() + rows.size()));
    module.Finish(context);
  }
}

TEST(Webp, RefusesAllButOneWholeStillImage) {
  CCodec_WebpModule module;
  const Bytes file = EncodeWebp(*Photograph(40, 40, KV_DIBFormat::kArgb), 80);
  const auto changed = [&](size_t offset, uint8_t bits) {
    Bytes copy = file;
    copy[offset] ^= bits;
    return copy;
  };
  // The RIFF header takes 12 bytes and the first chunk's own header 8, so the flags of an extended
  // file start at 20.
  constexpr size_t kFeatureFlags = 20;
  constexpr uint8_t kAnimation = 0x02;
  const AllocationScope scope;
  for (const Bytes& refused :
       {Bytes(file.begin(), file.begin() + 11), changed(0, 1), changed(11, 1),
        changed(kFeatureFlags, kAnimation), Join({file, {0, 0}})})
    EXPECT_EQ(module.Start(refused.data(), refused.size()), nullptr);
  // A null context leaves nothing to pass to Finish, so a refusing Start has to free what it took.
  EXPECT_EQ(scope.live_blocks(), 0u);

  // A header that promises more than the data holds is found out only by decoding.
  const Bytes cut(file.begin(), file.end() - 40);
  CCodec_WebpContext* context = module.Start(cut.data(), cut.size());
  ASSERT_TRUE(context);
  Bytes rows(40 * 40 * 4);
  EXPECT_FALSE(module.ReadScanline(context, rows.data(), 40 * 4));
  module.Finish(context);
}

// The caller can weigh the size before anything is decoded, and the image is held only in the
// caller's rows.
TEST(Webp, DecodesOnlyIntoTheCallersRows) {
  CCodec_WebpModule module;
  const Bytes file = EncodeWebp(*Photograph(300, 200, KV_DIBFormat::kArgb));
  // Made before the scope opens, so these 240000 bytes don't count towards the peak, which must
  // stay below 60000.
  Bytes rows(300 * 200 * 4);
  const AllocationScope scope;
  CCodec_WebpContext* context = module.Start(file.data(), file.size());
  ASSERT_TRUE(context);
  const size_t started = scope.peak_bytes();
  EXPECT_TRUE(module.ReadScanline(context, rows.data(), 300 * 4));
  module.Finish(context);
  EXPECT_LT(started, 1000u);
  EXPECT_LT(scope.peak_bytes(), rows.size() / 4);
}

}  // namespace
