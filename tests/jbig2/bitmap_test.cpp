/*
 * Compares the packed bitmap operations with the test class Picture, which serves as the reference
 * for composing and cutting. The last test probes the limits on size and offset.
 */
#include "jbig2/bitmap.h"

#include <gtest/gtest.h>

#include "jbig2/codec_module.h"
#include "tests/support/jbig2/picture.h"

namespace jbig2_test {
namespace {

using enum JBig2_ComposeOp;

class Jbig2Bitmap : public testing::Test {
 protected:
  CPDF_Jbig2Interface module_;
};

TEST_F(Jbig2Bitmap, ComposesWithEveryOperatorAndOffsetWithinAnUnalignedBuffer) {
  const Picture source = Picture::Random(45, 7, 1), backdrop = Picture::Random(83, 9, 2);
  const CJBig2_Bitmap bitmap = source.ToBitmap(&module_);
  for (const JBig2_ComposeOp op : {kOr, kAnd, kXor, kXnor, kReplace}) {
    for (int x = -47; x <= 85; ++x) {
      // The remainder takes the sign of x, so y runs from -10 to 10. With x from -47 to 85, the 45
      // by 7 source also lies wholly outside on each side.
      const int y = x % 11;
      Bytes rows = backdrop.Packed();
      // Rows of 83 pixels take 11 bytes, with 5 bits to spare. Whole bytes are compared below, so
      // a change to those bits fails too.
      auto target = CJBig2_Bitmap::Wrap(&module_, 83, 9, 11, rows.data());
      ASSERT_TRUE(bitmap.Compose(target, x, y, op));
      ASSERT_EQ(rows, Picture(backdrop).Draw(source, x, y, op).Packed()) << "at " << x;
    }
  }
}

TEST_F(Jbig2Bitmap, CutsWhiteFromBeyondItsEdges) {
  const Picture picture = Picture::Random(70, 6, 3);
  const CJBig2_Bitmap bitmap = picture.ToBitmap(&module_);
  // The cut spans rows -1 to 6 of a picture with rows 0 to 5, so it needs a white row above and
  // below.
  for (int x = -40; x < 75; ++x)
    ASSERT_EQ(Picture::FromBitmap(*bitmap.SubBitmap(x, -1, 37, 8)), picture.Crop(x, -1, 37, 8));
}

TEST_F(Jbig2Bitmap, RefusesSizesAndOffsetsBeyondItsLimits) {
  EXPECT_FALSE(CJBig2_Bitmap::Create(&module_, -1, 0));
  // Adding 31 to round this width up to whole 32-bit words gives 0x80000000, one more than an
  // int32_t holds.
  EXPECT_FALSE(CJBig2_Bitmap::Create(&module_, 0x7FFFFFE1, 1));
  EXPECT_FALSE(CJBig2_Bitmap::Create(&module_, 70000, 70000));
  EXPECT_FALSE(CJBig2_Bitmap::Create(&module_, 1, INT32_MAX));
  EXPECT_FALSE(CJBig2_Bitmap::Create(&module_, 0, 5)->HasPixels());

  CJBig2_Bitmap bitmap = Picture(70000, 1).ToBitmap(&module_), target = *bitmap.Copy();
  EXPECT_FALSE(bitmap.SetHeight(70000, false));
  EXPECT_EQ(bitmap.height(), 1);
  // An offset at the limit is accepted though nothing overlaps; one step further is refused.
  EXPECT_TRUE(bitmap.Compose(target, 0x100000, -0x100000, kOr));
  EXPECT_FALSE(bitmap.Compose(target, 0x100001, 0, kOr));
  EXPECT_FALSE(bitmap.Compose(target, 0, -0x100001, kOr));
}

}  // namespace
}  // namespace jbig2_test
