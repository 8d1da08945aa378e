// Colour spaces, patterns, profiles and transfer functions in the document's caches.
#include "pdf/colorspace/color_value.h"

#include <cmath>

#include "pdf/colorspace/icc_profile_record.h"
#include "pdf/colorspace/pattern.h"
#include "pdf/doc_render_data.h"
#include "pdf/page/image.h"
#include "pdf/transfer_func.h"
#include "tests/pdf/colorspace/color_fixture.h"
#include "tests/support/core/allocation.h"

namespace {

using testing::Each;
using testing::ElementsAre;

// Counts uses through the entries of the document's cache. An object in the cache has one use for
// the cache itself, and each Take call adds one that the receiver has to give back, so a count of
// 1 means that nobody outside holds it.
class ColorCacheTest : public ColorFixture {
 protected:
  ColorCacheTest()
      : ColorFixture(R"(
          1 0 obj [/Separation /All] endobj
          2 0 obj [/Pattern 1 0 R] endobj
          3 0 obj <</PatternType 1>> endobj
          4 0 obj [/Lab <<>>] endobj
          5 0 obj <</FunctionType 2 /Domain [0 1] /N 1 /C0 [-0.2] /C1 [1.2]>> endobj
          6 0 obj <</FunctionType 2 /Domain [0 1] /N 1>> endobj)") {}

  CPDF_ColorSpace* TakeSpace(uint32_t number) { return cache_.GetColorSpace(pdf_.Object(number)); }
  CPDF_Pattern* TakePattern() { return cache_.GetPattern(pdf_.Object(3), false, nullptr); }
  int32_t SpaceUses(uint32_t number) {
    // Looking up an entry takes no use, so reading the count does not change it. The object must
    // have been requested before, or there is no entry to read.
    return cache_.FindColorSpaceEntry(pdf_.Object(number))->use_count;
  }
  int32_t PatternUses() { return cache_.FindPatternEntry(pdf_.Object(3))->use_count; }

  static std::vector<int32_t> RgbInt(CPDF_ColorValue& color) {
    std::vector<int32_t> rgb(3);
    // An empty vector stands for a colour that cannot be converted.
    return color.ToRgbInt(rgb[0], rgb[1], rgb[2]) ? rgb : std::vector<int32_t>();
  }

  // Refers into the document of the base class, which is built before this member and destroyed
  // after it.
  CPDF_DocPageData& cache_ = *pdf_->GetPageData();
};

TEST_F(ColorCacheTest, ResourcesNameSpacesAndReplaceDeviceSpaces) {
  const auto get = [&](const char* name, const std::string& spaces) {
    return cache_.GetColorSpace(pdf_.Parse(name), pdf_.ParseDict("<</ColorSpace " + spaces + ">>"));
  };
  EXPECT_EQ(get("/RGB", "<</DefaultRGB 1 0 R>>"), Space("/RGB"));
  // The Separation space is refused as a default. The remaining 1 is the cache's, so the use taken
  // while looking at it has been given back.
  EXPECT_EQ(SpaceUses(1), 1);
  EXPECT_EQ(get("[/RGB]", "<</DefaultRGB 4 0 R>>"), TakeSpace(4));
  // A default may also be a dictionary that holds the space under ColorSpace. The empty dictionary
  // in the next case gives no space, and the device space stays.
  EXPECT_EQ(get("/CMYK", "<</DefaultCMYK <</ColorSpace 4 0 R>> >>"), TakeSpace(4));
  EXPECT_EQ(get("/G", "<</DefaultGray <<>> >>"), Space("/G"));
  EXPECT_EQ(get("/Mine", "<</Mine 4 0 R>>"), TakeSpace(4));
  // A name defined as itself must end without a space and not in endless recursion.
  EXPECT_FALSE(get("/Mine", "<</Mine /Mine>>"));
}

TEST_F(ColorCacheTest, ColorValueStartsAtTheInitialColorAndHoldsOneUse) {
  CPDF_ColorValue color;
  EXPECT_THAT(RgbInt(color), ElementsAre());
  color.SetColorSpace(Space("/CMYK"));
  EXPECT_THAT(color.values(), ElementsAre(0, 0, 0, 1));
  // The conversion clamps a copy, and leaves the colour as it was set.
  color.SetValue(Floats{1, 0, 0, 0});
  const std::vector<int32_t> clamped = RgbInt(color);
  // 1.5 clamps to 1 and -0.5 to 0, which gives the same colour as {1, 0, 0, 0}.
  color.SetValue(Floats{1.5, -0.5, 0, 0});
  EXPECT_EQ(RgbInt(color), clamped);
  EXPECT_THAT(color.values(), ElementsAre(1.5, -0.5, 0, 0));

  color.SetColorSpace(TakeSpace(1));
  color.SetValue(Floats{2});
  // Setting the space that is already set keeps the value 2 and gives back the extra use: of the
  // two uses taken, one is left beside the cache's, hence the 2 below.
  color.SetColorSpace(TakeSpace(1));
  EXPECT_THAT(color.values(), ElementsAre(2));
  // The tint 2 clamps to 1, full ink, which is black; NaN ends there too.
  EXPECT_THAT(RgbInt(color), ElementsAre(0, 0, 0));
  color.SetValue(Floats{NAN});
  EXPECT_THAT(RgbInt(color), ElementsAre(0, 0, 0));
  EXPECT_EQ(SpaceUses(1), 2);

  // One component too many: the pattern is refused, and its use is returned even though the colour
  // never held it.
  color.SetPatternValue(TakePattern(), Floats(kMaxPatternComponents + 1));
  EXPECT_FALSE(color.pattern());
  EXPECT_EQ(PatternUses(), 1);
  color.SetPatternValue(TakePattern(), {});
  EXPECT_EQ(color.color_space(), Space("/Pattern"));
  EXPECT_THAT(RgbInt(color), ElementsAre());
  // Taking a pattern has moved the colour to the Pattern space, so it no longer holds space 1.
  EXPECT_EQ(SpaceUses(1), 1);
}

TEST_F(ColorCacheTest, ReleasesBringUsesBackForTheClearToFree) {
  const CPDF_Stream* image_stream = pdf_.AddStream(
      "<</Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /G>>", "\x80");
  const CPDF_Object *space = pdf_.Object(1), *pattern = pdf_.Object(3);
  // GetCopiedColorSpace hands out what is loaded but loads nothing itself, and it leaves no entry
  // behind either.
  EXPECT_FALSE(cache_.GetCopiedColorSpace(space));
  EXPECT_FALSE(cache_.FindColorSpaceEntry(space));

  // The first round leaves the entries, which the cache keeps; the second must build all anew.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const AllocationScope scope;
    EXPECT_EQ(PDF_GetImage(pdf_.get(), image_stream), cache_.GetImage(image_stream));
    EXPECT_GT(scope.live_blocks(), 0u);
    CPDF_ColorSpace* taken = TakeSpace(1);
    EXPECT_EQ(PDF_GetColorSpace(pdf_.get(), space), taken);
    EXPECT_EQ(cache_.GetCopiedColorSpace(space), taken);
    EXPECT_EQ(TakePattern(), TakePattern());
    // One use for the cache and one for each of the three calls above, GetCopiedColorSpace
    // included.
    EXPECT_EQ(SpaceUses(1), 4);
    EXPECT_EQ(PatternUses(), 3);

    for (int i = 0; i < 3; ++i) PDF_ReleaseDocColorSpace(pdf_.get(), space);
    for (int i = 0; i < 2; ++i) cache_.ReleasePattern(pattern);
    for (int i = 0; i < 2; ++i) cache_.ReleaseImage(image_stream);
    EXPECT_EQ(SpaceUses(1), 1);
    EXPECT_EQ(PatternUses(), 1);
    // Giving back the last outside use does not free the object; that is left to Clear.
    EXPECT_EQ(cache_.FindColorSpaceEntry(space)->object, taken);
    EXPECT_EQ(cache_.GetImage(image_stream)->stream(), image_stream);
    // The check above took a use of its own. Unreturned, it would keep the image alive through
    // Clear and spoil the block count of the second round.
    cache_.ReleaseImage(image_stream);

    cache_.Clear(/*force=*/false);
    // The entry itself remains and is merely emptied.
    EXPECT_FALSE(cache_.FindColorSpaceEntry(space)->object);
    EXPECT_FALSE(cache_.FindPatternEntry(pattern)->object);
    EXPECT_FALSE(cache_.GetCopiedColorSpace(space));
    if (round == 1) {
      EXPECT_EQ(scope.live_blocks(), 0u);
    }
  }
}

// Setting a space and all its values at once equals setting the space and then the values, with too
// few values too, and holds the same uses.
TEST_F(ColorCacheTest, NewValueEqualsSpaceThenValue) {
  const Floats values = {0.5f, 2, 0.25f, 0.75f, 1, 0.125f};
  for (const char* name :
       {"/G", "/RGB", "/CMYK", "/Pattern", "[/DeviceN [/A /B /C /D /E] /G 6 0 R]"}) {
    // Covers none, too few and the exact number for the spaces of 1, 3, 4 and 5 components; 6 is
    // more than any of them has.
    for (const size_t count : {0, 1, 3, 4, 5, 6}) {
      const std::span<const float> given = std::span(values).first(count);
      CPDF_ColorValue stepwise, at_once;
      stepwise.SetColorSpace(Space(name));
      stepwise.SetValue(given);
      at_once.SetNewValue(Space(name), given);
      ASSERT_TRUE(at_once.HasValue()) << name << ' ' << count;
      EXPECT_EQ(at_once.color_space()->family(), stepwise.color_space()->family());
      EXPECT_THAT(at_once.values(), testing::ElementsAreArray(stepwise.values()))
          << name << ' ' << count;
      EXPECT_EQ(RgbInt(at_once), RgbInt(stepwise));
    }
  }
  CPDF_ColorValue color;
  color.SetNewValue(TakeSpace(1), Floats{0.5f});
  const int32_t held = SpaceUses(1);
  color.SetNewValue(TakeSpace(1), Floats{0.25f});
  EXPECT_EQ(SpaceUses(1), held);  // the use of the colour before is given back
}

TEST_F(ColorCacheTest, ColorValueGivesBackOnlyTheSpacesOfTheCache) {
  CPDF_ColorValue color;
  color.SetColorSpace(TakeSpace(1));
  EXPECT_EQ(SpaceUses(1), 2);
  // Clears the colour as well as returning the use, so the second release finds nothing to return
  // and the count stays at 1.
  color.ReleaseColorSpace();
  EXPECT_FALSE(color.color_space());
  EXPECT_EQ(SpaceUses(1), 1);
  color.ReleaseColorSpace();
  EXPECT_EQ(SpaceUses(1), 1);

  color.SetColorSpace(Space("/RGB"));
  // /RGB is a stock space without a use in this cache, so the release leaves the colour as it is.
  color.ReleaseColorSpace();
  EXPECT_EQ(color.color_space(), Space("/RGB"));
}

TEST_F(ColorCacheTest, CopiesTakeUsesOfTheirOwn) {
  CPDF_ColorValue copy;
  {
    CPDF_ColorValue color;
    color.SetColorSpace(TakeSpace(2));
    color.SetPatternValue(TakePattern(), Floats{0.9});
    // Replaces the first pattern value and returns its use. The 3 below are therefore the cache,
    // color and copy.
    color.SetPatternValue(TakePattern(), Floats{0.5});
    copy = color;
    EXPECT_EQ(SpaceUses(2), 3);
    EXPECT_EQ(PatternUses(), 3);
  }
  // color is gone, but the uses of copy keep the space and the pattern through this clear. The
  // tint 0.5 on Separation /All gives (1 - 0.5) * 255 = 127.5, rounded to 128.
  cache_.Clear(/*force=*/false);
  EXPECT_THAT(RgbInt(copy), ElementsAre(128, 128, 128));

  // Without a space the colour gives up its pattern too. After the next clear even the cache's
  // uses are gone, including that of space 1, which space 2 was built on.
  copy.SetColorSpace(nullptr);
  cache_.Clear(/*force=*/false);
  EXPECT_EQ(SpaceUses(1) + SpaceUses(2) + PatternUses(), 0);
}

TEST_F(ColorCacheTest, ColorValueOutlivesAForcedClear) {
  CPDF_ColorValue color;
  color.SetColorSpace(TakeSpace(2));
  color.SetPatternValue(TakePattern(), Floats{0.5});
  // A forced clear frees objects that are still in use. The colour must notice this, and copying
  // it afterwards must not take uses of what is gone.
  cache_.Clear(/*force=*/true);
  CPDF_ColorValue copy = color;
  EXPECT_FALSE(color.pattern() || copy.color_space());
  EXPECT_THAT(RgbInt(color), ElementsAre());
}

TEST_F(ColorCacheTest, EqualProfilesShareARecordUntilBothAreReleased) {
  const CPDF_Stream* first = pdf_.AddStream("<<>>", "profile");
  const CPDF_Stream* second = pdf_.AddStream("<<>>", "profile");
  const PDF_IccProfileRecord* other = cache_.GetIccProfile(pdf_.AddStream("<<>>", "profile"), 1);
  const PDF_IccProfileRecord* record = cache_.GetIccProfile(first, 3);
  // The bytes are equal but the component counts are 1 and 3, so the records must differ.
  EXPECT_NE(record, other);
  EXPECT_EQ(cache_.GetIccProfile(second, 3), record);

  cache_.ReleaseIccProfile(first, record);
  cache_.Clear(/*force=*/false);
  // The second stream still holds the record, so it may be read after the clear.
  EXPECT_EQ(record->component_count, 3);
  cache_.ReleaseIccProfile(second, record);
  cache_.Clear(/*force=*/false);
  // Only a record that is made anew can have this count.
  EXPECT_EQ(cache_.GetIccProfile(first, 4)->component_count, 4);
}

TEST_F(ColorCacheTest, TransferFunctionsBecomeClampedTables) {
  CPDF_DocRenderData& render_data = *pdf_->GetRenderData();
  const auto get = [&](const char* text) { return render_data.GetTransferFunc(pdf_.Parse(text)); };
  const CPDF_TransferFunc* single = render_data.GetTransferFunc(pdf_.Object(5));
  const CPDF_TransferFunc::Table& table = single->tables()[0];
  // Entry i is f(i / 255) * 255 with f(x) = -0.2 + 1.4x. Entry 100 is 140 - 51 = 89; entry 0 would
  // be -51 and entry 255 would be 306, and both are clamped.
  EXPECT_THAT((Bytes{table[0], table[100], table[255]}), ElementsAre(0, 89, 255));
  // A single function fills all tables alike, while an array gives each its own.
  EXPECT_THAT(single->tables(), Each(table));
  EXPECT_EQ(render_data.GetTransferFunc(pdf_.Object(5)), single);

  const CPDF_TransferFunc* mixed = get("[/Identity 5 0 R 6 0 R /Identity]");
  EXPECT_EQ(mixed->tables()[1], table);
  EXPECT_FALSE(mixed->IsIdentity());
  // Object 6 is a real function, so its identity is found from what it computes and not from its
  // name.
  EXPECT_TRUE(get("[6 0 R /Identity /Identity 6 0 R]")->IsIdentity());
  // No function object is made for the bare name, for an array of three or for one with /Default
  // in it; callers get null.
  for (const char* text : {"/Identity", "[6 0 R 6 0 R 6 0 R]", "[6 0 R 6 0 R 6 0 R /Default]"})
    EXPECT_FALSE(get(text)) << text;
}

TEST_F(ColorCacheTest, TransferFunctionGoesWithTheClearAfterItsLastUse) {
  CPDF_DocRenderData& render_data = *pdf_->GetRenderData();
  const CPDF_Object* object = pdf_.Object(6);
  const AllocationScope scope;
  render_data.GetTransferFunc(object);
  const size_t blocks = scope.live_blocks();
  render_data.Clear(/*force=*/false);
  render_data.ReleaseTransferFunc(object);
  // Neither the clear while the function was in use nor the release after it frees anything. It
  // takes a clear that comes after the release.
  EXPECT_EQ(scope.live_blocks(), blocks);
  render_data.Clear(/*force=*/false);
  // One block goes, the function; what the cache allocated for its entry stays.
  EXPECT_EQ(scope.live_blocks(), blocks - 1);
}

}  // namespace
