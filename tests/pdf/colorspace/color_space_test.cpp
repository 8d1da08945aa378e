/*
 * Loads colour spaces from short PDF texts and compares what they convert to with values worked
 * out by hand or with another route through the same space. The fixture's numbered objects supply
 * the tint functions and profile streams that the texts refer to, so a change to one of them
 * shifts expected numbers in several tests. Spaces are shared within a test's document: a setting
 * made through one pointer can show in another, as with the simple CMYK mode. No default ICC
 * profiles are installed here.
 */
#include "pdf/colorspace/color_space.h"

#include <cmath>

#include "graphics/dib/cmyk.h"
#include "pdf/parser.h"
#include "tests/pdf/colorspace/color_fixture.h"
#include "tests/support/codec/icc_profiles.h"
#include "tests/support/core/allocation.h"

namespace {

using enum PDF_ColorSpaceFamily;
using testing::Each;
using testing::ElementsAre;

class ColorSpaceTest : public ColorFixture {
 protected:
  // Object 1 turns tint t into (1 − t, 1 − t/2, 1). Object 2 keeps its two inputs and adds 0 and
  // 0.5, so as CMYK the inputs are cyan and magenta over half black. Object 3 pops its input and
  // leaves no output. Object 5 is no profile, and its one-component alternate does not fit /N 3.
  ColorSpaceTest()
      : ColorFixture(
            "1 0 obj <</FunctionType 2 /Domain [0 1] /N 1 /C0 [1 1 1] /C1 [0 0.5 1]>> endobj\n" +
            StreamObject(2, "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                         "{0 0.5}") +
            StreamObject(3, "/FunctionType 4 /Domain [0 1] /Range [0 1]", "{pop}") +
            StreamObject(4, "/N 3", codec_test::WideRgbProfile()) +
            StreamObject(5, "/N 3 /Alternate /DeviceGray", "no profile") +
            StreamObject(6, "/Base /CMYK", "")) {}
};

TEST_F(ColorSpaceTest, LoadsEachFamily) {
  const std::tuple<const char*, PDF_ColorSpaceFamily, size_t> cases[] = {
      {"/G", kDeviceGray, 1},
      {"[[/DeviceRGB]]", kDeviceRgb, 3},
      {"/CMYK", kDeviceCmyk, 4},
      {"[/CalGrey <<>>]", kCalGray, 1},
      {"[/CalRGB <<>>]", kCalRgb, 3},
      {"[/Lab <<>>]", kLab, 3},
      {"[/ICCBased 4 0 R]", kIccBased, 3},
      {"[/Separation /Gold]", kSeparation, 1},
      {"[/DeviceN [/A /B] /CMYK 2 0 R]", kDeviceN, 2},
      {"[/I /RGB 1 7]", kIndexed, 1},
      {"[/Pattern /RGB]", kPattern, 4},
      {"[/Pattern /Unknown]", kPattern, 1},
  };
  for (const auto& [text, family, components] : cases) {
    const CPDF_ColorSpace* space = Space(text);
    ASSERT_TRUE(space) << text;
    EXPECT_EQ(space->family(), family) << text;
    EXPECT_EQ(space->component_count(), components) << text;
  }
  EXPECT_EQ(PDF_LoadColorSpace(pdf_.get(), pdf_.Object(6)), Space("/DeviceCMYK"));
}

// Object 1 has three outputs, too few for the four inks of CMYK, and a DeviceN space is refused
// for that; a Separation space drops the function and loads.
TEST_F(ColorSpaceTest, RefusesMalformedSpaces) {
  for (const char* text :
       {"[]", "<<>>", "/Lab", "[/LabX <<>>]", "[/Lab 1]", "[/CalRGB null]", "[/ICCBased 3 0 R]",
        "[/DeviceRGB /DeviceRGB]", "[/Pattern /Pattern]", "[/Indexed /RGB 1]",
        "[/Indexed /RGB -1 ()]", "[/Indexed /Pattern 0 (a)]", "[/DeviceN [/A] /CMYK 1 0 R]",
        "[/DeviceN [/A] /Pattern 1 0 R]"})
    EXPECT_FALSE(Space(text)) << text;
}

TEST_F(ColorSpaceTest, EndsCyclesAndPiles) {
  // Objects 1 to 3 refer to themselves; 4 and 5, and 6 to 8, go round through each other, the last
  // by way of the /Alternate of a profile stream. Loading must notice the cycle or it would
  // recurse without end.
  TestDocument pdf(
      "1 0 obj [1 0 R] endobj 2 0 obj [/Pattern 2 0 R] endobj 3 0 obj [/Separation /A 3 0 R] "
      "endobj "
      "4 0 obj [/Separation /A 5 0 R] endobj 5 0 obj [/Indexed [4 0 R] 0 (a)] endobj "
      "6 0 obj [/ICCBased 8 0 R] endobj 7 0 obj [/Separation /A 6 0 R] endobj\n" +
      StreamObject(8, "/N 1 /Alternate 7 0 R", ""));
  for (uint32_t number = 1; number <= 7; ++number)
    EXPECT_FALSE(PDF_GetColorSpace(pdf.get(), pdf.Object(number))) << number;

  // Object n is an Indexed space nested n − 1 deep over /G, without a cycle, so what stops it is a
  // limit on depth.
  constexpr uint32_t kHeight = 200;
  std::string text = "1 0 obj /G endobj\n";
  for (uint32_t i = 2; i <= kHeight; ++i)
    text += std::to_string(i) + " 0 obj [/I " + std::to_string(i - 1) + " 0 R 0 (a)] endobj\n";
  TestDocument pile(text);
  EXPECT_FALSE(PDF_GetColorSpace(pile.get(), pile.Object(kHeight)));
  // Counts up from the bottom, with the lower spaces already loaded: having the base at hand must
  // not lift the limit.
  uint32_t loaded = 0;
  while (PDF_GetColorSpace(pile.get(), pile.Object(loaded + 1))) ++loaded;
  EXPECT_THAT(loaded, testing::AllOf(testing::Gt(5), testing::Lt(kHeight)));
}

TEST_F(ColorSpaceTest, DeviceSpacesConvertAmongThemselves) {
  CPDF_ColorSpace *gray = Space("/G"), *rgb = Space("/RGB"), *cmyk = Space("/CMYK");
  EXPECT_THAT(Rgb(rgb, {-1, 0.5, 2}), IsColor({0, 0.5, 1}));
  EXPECT_THAT(Cmyk(gray, {0.25}), IsColor({0, 0, 0, 0.75}));
  EXPECT_THAT(Cmyk(rgb, {0, 0, 0}), IsColor({0, 0, 0, 1}));
  // Black is 1 − max = 0.5, and the rest is spread over what it leaves: magenta is (0.75 − 0.5) /
  // 0.5 = 0.5.
  EXPECT_THAT(Cmyk(rgb, {0.5, 0.25, 0}), IsColor({0, 0.5, 1, 0.5}));

  // Out-of-range inks are clamped in the caller's array, which then reads 1, 0, 0, 0 and gives the
  // same colour as full cyan.
  Floats values = {1.2, -0.5, 0, 0}, expected(3);
  Codec_CmykToRgbFloat(1, 0, 0, 0, &expected[0], &expected[1], &expected[2]);
  EXPECT_THAT(Rgb(cmyk, values), IsColor(expected));
  float r, g, b;
  cmyk->ToRgb(values.data(), r, g, b, kIntent);
  EXPECT_THAT(values, ElementsAre(1, 0, 0, 0));

  EXPECT_FALSE(gray->FromRgb(values.data(), 0.2, 0.2, 0.3));
  EXPECT_TRUE(cmyk->FromRgb(values.data(), 1, 0.5, 0));
  EXPECT_THAT(values, ElementsAre(0, 0.5, 1, 0));
  EXPECT_TRUE(rgb->FromCmyk(values.data(), 1, 0, 0, 0));
  EXPECT_THAT(values, ElementsAre(r, g, b, 0));

  EXPECT_THAT(BgrRow(cmyk, {0, 255, 51, 128}, /*unmanaged=*/true), ElementsAre(127, 0, 101));
  EXPECT_THAT(CmykRow(rgb, {0, 51, 255}, /*source_is_bgr=*/true), ElementsAre(0, 204, 255, 0));
}

TEST_F(ColorSpaceTest, InversesGiveBackWhatTheyCan) {
  const std::string cal_gray = "[/CalGray <</WhitePoint [0.9505 1 1.089] /Gamma 2.2>>]";
  const std::string cal_rgb = "[/CalRGB <</WhitePoint [0.9505 1 1.089] /Gamma [2 2 2]>>]";
  const Floats untouched = {-7, -7, -7, -7};
  const auto from_rgb = [&](const std::string& text, Floats rgb) -> std::optional<Floats> {
    CPDF_ColorSpace* space = Space(text);
    Floats values = untouched;
    const bool done = space->FromRgb(values.data(), rgb[0], rgb[1], rgb[2]);
    // A refused inverse must leave the array as it was, and a successful one must stop at the
    // space's own component count.
    EXPECT_TRUE(
        std::equal(values.begin() + space->component_count(), values.end(), untouched.begin()));
    if (!done) {
      EXPECT_EQ(values, untouched);
      return std::nullopt;
    }
    values.resize(space->component_count());
    return values;
  };
  // Gray is had only from a neutral; the calibrated spaces take RGB as their own components.
  const std::tuple<std::string, Floats, std::optional<Floats>> kFromRgb[] = {
      {"/G", {0.2, 0.2, 0.2}, Floats{0.2}},
      {"/G", {0.2, 0.2, 0.3}, std::nullopt},
      {cal_gray, {0.6, 0.6, 0.6}, Floats{0.6}},
      {cal_gray, {0.6, 0.5, 0.6}, std::nullopt},
      {"/RGB", {0.1, 0.5, 0.9}, Floats{0.1, 0.5, 0.9}},
      {cal_rgb, {0.1, 0.5, 0.9}, Floats{0.1, 0.5, 0.9}},
      {"/CMYK", {0, 0, 0}, Floats{0, 0, 0, 1}},
  };
  for (const auto& [text, rgb, values] : kFromRgb)
    EXPECT_EQ(from_rgb(text, rgb), values) << text << " " << rgb[0] << " " << rgb[2];

  // The ink under the colour, with black taken out as far as it goes: (1 − c)(1 − k) is red again.
  for (const Floats& rgb : {Floats{0.1, 0.5, 0.9}, {1, 1, 1}, {0.3, 0.3, 0.3}, {0.8, 0, 0.4}}) {
    // For 0.1, 0.5, 0.9 black is 0.1 and cyan 0.8 / 0.9, so red comes back as (1 − 0.889) × 0.9 =
    // 0.1. The largest channel gets no ink, which is why the smallest of the three is exactly 0.
    const Floats ink = *from_rgb("/CMYK", rgb);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR((1 - ink[i]) * (1 - ink[3]), rgb[i], 1e-6) << i;
    EXPECT_EQ(*std::min_element(ink.begin(), ink.begin() + 3), 0) << rgb[0];
  }

  const Floats ink = {0.1, 0.6, 0.3, 0.2};
  Floats values = untouched;
  EXPECT_FALSE(Space("/G")->FromCmyk(values.data(), ink[0], ink[1], ink[2], ink[3]));
  EXPECT_EQ(values, untouched);
  ASSERT_TRUE(Space("/CMYK")->FromCmyk(values.data(), ink[0], ink[1], ink[2], ink[3]));
  EXPECT_EQ(values, ink);
  EXPECT_THAT(Cmyk(Space("/CMYK"), values), IsColor(ink));
  ASSERT_TRUE(Space("/RGB")->FromCmyk(values.data(), ink[0], ink[1], ink[2], ink[3]));
  values.resize(3);
  EXPECT_THAT(Rgb(Space("/CMYK"), ink), IsColor(values));
}

TEST_F(ColorSpaceTest, SimpleCmykIsCountedAndReachesTheAlternate) {
  CPDF_ColorSpace* space = Space("[/DeviceN [/A /B] /CMYK 2 0 R]");
  const Floats modelled = *Rgb(space, {0.75, 0.25});
  // Switching off a mode that is not on must not count: a counter below zero would let the single
  // off after two ons end the mode.
  space->EnableSimpleCmyk(false);
  space->EnableSimpleCmyk(true);
  space->EnableSimpleCmyk(true);
  space->EnableSimpleCmyk(false);
  // The function gives inks 0.75, 0.25, 0, 0.5, and the simple rule is 1 − min(1, ink + black): 0,
  // 0.25, 0.5.
  EXPECT_THAT(Rgb(space, {0.75, 0.25}), IsColor({0, 0.25, 0.5}));
  // The device space fetched by name is the alternate itself, so it is in simple mode too: green
  // is 255 − (50 + 100) = 105.
  EXPECT_THAT(BgrRow(Space("/CMYK"), {200, 50, 0, 100}), ElementsAre(155, 105, 0));
  space->EnableSimpleCmyk(false);
  EXPECT_THAT(Rgb(space, {0.75, 0.25}), IsColor(modelled));
}

TEST_F(ColorSpaceTest, RowsAgreeWithSingleColors) {
  const std::string palette = Reference(pdf_.AddStream("<<>>", codec_test::Noise(768)));
  for (const std::string& text : std::vector<std::string>{
           "/G", "/RGB", "/CMYK", "[/CalGray <</WhitePoint [1 1 1] /Gamma 2>>]",
           "[/CalRGB <</WhitePoint [1 1 1]>>]", "[/Lab <</Range [-90 70 -20 50]>>]",
           "[/ICCBased 4 0 R]", "[/ICCBased 5 0 R]", "[/Separation /A /RGB 1 0 R]",
           "[/DeviceN [/A /B] /CMYK 2 0 R]", "[/Indexed [/Lab <<>>] 255 " + palette + "]"}) {
    SCOPED_TRACE(text);
    CPDF_ColorSpace* space = Space(text);
    const size_t components = space->component_count();
    const Bytes row = codec_test::Noise(300 * components);
    const Bytes bgr = BgrRow(space, row), cmyk = CmykRow(space, row);
    for (size_t x = 0; x < 300; ++x) {
      Floats values(components), ink(4);
      for (size_t i = 0; i < components; ++i) {
        float initial, min, max;
        space->GetComponentRange(i, initial, min, max);
        // A row byte covers the component's range: over −90 to 70, byte 51 means −90 + 160 × 0.2 =
        // −58. For an Indexed space the byte is the index itself.
        values[i] = min + (max - min) * (row[x * components + i] / 255.0f);
        if (space->family() == kIndexed) values[i] = row[x];
      }
      const Floats rgb = *Rgb(space, values);
      // Plain ToCmyk refuses the calibrated spaces while no default profiles are installed, so the
      // row is held against the variant with a fallback.
      ASSERT_TRUE(
          space->ToCmykWithFallback(values.data(), ink[0], ink[1], ink[2], ink[3], kIntent));
      // RGB rows may cut the fraction off, as 127.5 becomes 127, so they can be nearly a level
      // away; CMYK rows round and stay within half a level.
      for (int i = 0; i < 3; ++i) ASSERT_NEAR(bgr[x * 3 + 2 - i], rgb[i] * 255, 1.001) << x;
      for (int i = 0; i < 4; ++i) ASSERT_NEAR(cmyk[x * 4 + i], ink[i] * 255, 0.501) << x;
    }
  }
}

TEST_F(ColorSpaceTest, RowsClampAndWriteFailuresAsZeros) {
  EXPECT_THAT(CmykRow(Space("[/Separation /A /CMYK "
                            "<</FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [2 -1 0.2 1]>>]"),
                      {255}),
              ElementsAre(255, 0, 51, 255));
  // At tint 0 this gives 0.5 + infinity × 0.
  CPDF_ColorSpace* undefined =
      Space("[/Separation /A /G <</FunctionType 2 /Domain [0 1] /N -1 /C0 [0.5] /C1 [0.5]>>]");
  // The second pixel, at tint 1, is plain 0.5 gray: the BGR row cuts 127.5 to 127 while the black
  // ink rounds to 128.
  EXPECT_THAT(BgrRow(undefined, {0, 255}), ElementsAre(0, 0, 0, 127, 127, 127));
  EXPECT_THAT(CmykRow(undefined, {0, 255}), ElementsAre(0, 0, 0, 0, 0, 0, 0, 128));
  // The lookup holds a single entry though index 1 is allowed, so 1 lacks data and 2 is out of
  // range; both come out black.
  EXPECT_THAT(BgrRow(Space("[/I /G 1 <FF>]"), {0, 1, 2}),
              ElementsAre(255, 255, 255, 0, 0, 0, 0, 0, 0));
  for (const char* text : {"/Pattern", "[/Pattern /G]", "[/Separation /None]"}) {
    EXPECT_THAT(BgrRow(Space(text), {9, 9}), Each(0)) << text;
    EXPECT_THAT(CmykRow(Space(text), {9, 9}), Each(0)) << text;
  }
}

TEST_F(ColorSpaceTest, InnerFailuresArePassedOn) {
  const std::string none = "[/Separation /None]";
  const std::string icc = Reference(pdf_.AddStream("<</N 1 /Alternate " + none + ">>", ""));
  for (const std::string& text : std::vector<std::string>{
           "/Pattern", "[/Pattern " + none + "]", "[/Indexed " + none + " 0 (a)]",
           "[/ICCBased " + icc + "]", "[/Separation /A " + none + "]", "[/Separation /A /Pattern]",
           "[/Separation /A /G 3 0 R]", "[/Separation /A /G 2 0 R]",
           "[/DeviceN [/A] " + none + " 1 0 R]", "[/DeviceN [] /G 1 0 R]"}) {
    CPDF_ColorSpace* space = Space(text);
    ASSERT_TRUE(space) << text;
    // Asked twice, so a failure that was remembered as a colour would show the second time.
    for (int repeat = 0; repeat < 2; ++repeat) EXPECT_FALSE(Rgb(space, {0})) << text;
    EXPECT_FALSE(Cmyk(space, {0})) << text;
  }
}

TEST_F(ColorSpaceTest, IndexedTruncatesAndRefusesUntilPdf2) {
  CPDF_ColorSpace* space = Space("[/Indexed /G 3 <003366FF>]");
  EXPECT_THAT(Rgb(space, {2.9}), IsColor({0.4, 0.4, 0.4}));
  for (const float index : {-1.0f, 4.0f, 1e20f, NAN}) EXPECT_FALSE(Rgb(space, {index})) << index;

  // From here the space, already loaded, rounds and clamps instead: 1.5 goes to entry 2, −1 to 0
  // and 1e20 to 3. NaN has no nearest entry and is still refused.
  pdf_->parser()->RaiseFileVersion(20);
  for (const auto& [index, gray] : {std::pair{1.4f, 0.2f}, {1.5, 0.4}, {-1, 0}, {1e20, 1}})
    EXPECT_THAT(Rgb(space, {index}), IsColor({gray, gray, gray})) << index;
  EXPECT_FALSE(Rgb(space, {NAN}));
}

TEST_F(ColorSpaceTest, IndexedEntriesSpanTheRangesOfTheBase) {
  const CPDF_ColorSpace* space = Space("[/Indexed [/Lab <</Range [-10 0 0 1]>>] 5 <FF3333>]");
  Floats values(3);
  Bytes bytes(3);
  ASSERT_TRUE(space->IndexToBaseValues(0, values.data()));
  EXPECT_THAT(values, ElementsAre(100, -8, 0.2f));
  ASSERT_TRUE(space->IndexToBaseBytes(0, bytes.data()));
  EXPECT_THAT(bytes, ElementsAre(255, 0, 51));
  for (const int32_t index : {-1, 1, 6}) EXPECT_FALSE(space->IndexToBaseBytes(index, bytes.data()));
}

// The whole lookup, of 21 MiB, is more than the RunLength decoder makes; its first entries are not.
TEST_F(ColorSpaceTest, IndexedDecodesOnlyTheEntriesItReaches) {
  std::string runs;
  for (int i = 0; i < (21 << 20) / 128; ++i) runs += "\x81\x33";
  const CPDF_Stream* lookup = pdf_.AddStream("<</Filter /RL>>", runs);
  CPDF_ColorSpace* space = Space("[/Indexed /G 255 " + Reference(lookup) + "]");
  EXPECT_THAT(Rgb(space, {254}), IsColor({0.2f, 0.2f, 0.2f}));
}

TEST_F(ColorSpaceTest, SeparationGoesThroughItsAlternate) {
  EXPECT_THAT(Rgb(Space("[/Separation /A /RGB 1 0 R]"), {0.5}), IsColor({0.5, 0.75, 1}));
  // /All ignores the function and the alternate: tint 0.25 takes the three channels alike to 1 −
  // 0.25, or lays 0.25 of each ink.
  EXPECT_THAT(Rgb(Space("[/Separation /All /RGB 1 0 R]"), {0.25}), IsColor({0.75, 0.75, 0.75}));
  EXPECT_THAT(Cmyk(Space("[/Separation /All]"), {0.25}), IsColor({0.25, 0.25, 0.25, 0.25}));
  // A function with too few outputs is dropped.
  EXPECT_THAT(Cmyk(Space("[/Separation /A /CMYK 1 0 R]"), {0.5}), IsColor({0.5, 0.5, 0.5, 0.5}));

  CPDF_ColorSpace* gray = Space("[/Separation /A /G]");
  // With no function the tint is used as the gray value. Converting it gives black 1 − 0.25;
  // without conversion the tint itself is the black ink.
  EXPECT_THAT(Cmyk(gray, {0.25}, kIntent, true), IsColor({0, 0, 0, 0.75}));
  EXPECT_THAT(Cmyk(gray, {0.25}, kIntent, false), IsColor({0, 0, 0, 0.25}));

  const CPDF_ColorSpace* indexed = Space("[/Indexed [/Separation /A /G] 0 (a)]");
  EXPECT_TRUE(indexed->HasSpotColorants());
  EXPECT_FALSE(indexed->IsAdditive());
  EXPECT_TRUE(Space("[/Pattern /RGB]")->IsAdditive());
}

TEST_F(ColorSpaceTest, DeviceNUsesItsAttributes) {
  const auto with = [&](const std::string& components, const std::string& more = "") {
    return Space("[/DeviceN [/M /Spot] /CMYK 2 0 R <</Subtype /NChannel " + more +
                 " /Process <</ColorSpace /CMYK /Components [" + components + "]>> >>]");
  };
  // The process list names /M, so its tint goes straight to magenta, and /Spot, which has no space
  // of its own, adds no ink. A black of 0.5 in the cases below shows that the tint function was
  // used instead.
  EXPECT_THAT(Cmyk(with("/C /M /Y /K"), {0.25, 1}), IsColor({0, 0.25, 0, 0}));
  EXPECT_THAT(Cmyk(with("/C /M"), {0.25, 1}), IsColor({0.25, 1, 0, 0.5}));

  CPDF_ColorSpace* space = with("/C /M /Y /K", "/Colorants <</Spot [/Separation /Spot /G]>>");
  EXPECT_THAT(Cmyk(space, {0.25, 1}), IsColor({0.25, 1, 0, 0.5}));
  CPDF_ColorSpace* spot = space->GetColorantSpace("Spot");
  ASSERT_TRUE(spot);
  EXPECT_TRUE(spot->GetColorantNames()->GetAt(0) == "Spot");
  EXPECT_EQ(space->GetColorantSpace("Spot"), spot);
  EXPECT_FALSE(space->GetColorantSpace("M"));
}

TEST_F(ColorSpaceTest, ColorantCannotKeepItsOwnSpaceInUse) {
  TestDocument pdf(
      "1 0 obj [/DeviceN [/A] /G <</FunctionType 2 /Domain [0 1]>> "
      "<</Colorants <</A [/Indexed 1 0 R 0 (a)]>> >>] endobj");
  EXPECT_FALSE(PDF_GetColorSpace(pdf.get(), pdf.Object(1))->GetColorantSpace("A"));
  // If the refused colorant kept a use of the space it sits in, the count would be higher and the
  // two would hold each other alive.
  EXPECT_EQ(pdf->GetPageData()->FindColorSpaceEntry(pdf.Object(1))->use_count, 2);
}

TEST_F(ColorSpaceTest, DeviceNRemembersColorsWithoutMixingThemUp) {
  CPDF_ColorSpace* space = Space("[/DeviceN [/A /B] /RGB 2 0 R]");
  // The tints repeat at once, after one other and after two others, to catch a lookup that returns
  // the wrong remembered colour. Object 2 has four outputs; RGB takes the first three.
  for (const float tint : {0.1f, 0.2f, 0.1f, 0.1f, 0.3f, 0.2f, 0.3f, 0.1f})
    EXPECT_THAT(Rgb(space, {1, tint}), IsColor({1, tint, 0}));
}

TEST_F(ColorSpaceTest, SurvivesEveryAllocationFailure) {
  const std::string text =
      "1 0 obj [/Pattern [/Indexed [/DeviceN [/A] [/ICCBased 2 0 R] 3 0 R] 1 (ab)]] endobj\n" +
      StreamObject(2, "/N 1 /Alternate [/CalGray <<>>]", "") +
      "3 0 obj <</FunctionType 3 /Domain [0 1] /Functions [4 0 R] /Bounds [] /Encode [0 1]>> "
      "endobj\n" +
      StreamObject(4, "/FunctionType 4 /Domain [0 1] /Range [0 1]", "{1 {dup mul} if}");
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    {
      // Document and space die inside this block, so blocks still live after it are leaks.
      TestDocument pdf(text);
      CPDF_ColorSpace* space = PDF_GetColorSpace(pdf.get(), pdf.Object(1));
      EXPECT_TRUE((space && Rgb(space, {1, 0})) || scope.failed());
    }
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

}  // namespace
