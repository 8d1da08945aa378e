/*
 * Encodes a generated picture, decodes it and compares the two, for combinations of coding
 * features and awkward geometry. Most tests describe a stream as a Spec and hand it to one helper,
 * which chooses the decodes to compare by the tolerance. The last test instead measures the narrow
 * decode against the wide one of the same stream. Tables of named cases trace the name, so that a
 * failure tells which one it was.
 */
#include <gtest/gtest.h>

#include "tests/jpx/decoding.h"

namespace jpx_test {
namespace {

using enum jpx::Progression;

// 37 x 27 samples in tiles of 17 x 14, whose borders at 18 and 35 by 16 and 30 cut the image into
// nine tiles. Those at the edges are partial.
const jpx::Area kOddImage = {{3, 40}, {5, 32}};
const jpx::Area kOddTiles = {{1, 18}, {2, 16}};
const std::vector<ComponentSpec> kSubsampled = {
    {.step_x = 2}, {.step_y = 3}, {.step_x = 3, .step_y = 2}};

// Lossless streams must come back exactly, the others within `tolerance` in wide samples.
void ExpectRoundTrip(const Spec& spec, int64_t tolerance = 0) {
  const Planes picture = MakePicture(spec);
  const Bytes data = Encode(spec, picture);
  const JpxFile file(data);
  // With a tolerance the narrow decode is left out, because its fixed-point arithmetic may stray
  // further than these tolerances. FixedPointStaysCloseToFloat bounds it.
  if (tolerance == 0) {
    EXPECT_TRUE(Matches(Decode(file), picture)) << "narrow";
  }
  // Decodes the same file again, so switching the sample width after a decode is covered too.
  file.Set(Id::kWideSamples, 1);
  EXPECT_TRUE(Matches(Decode(file), picture, tolerance)) << "wide";
}

TEST(JpxRoundTrip, EveryCodeBlockStyle) {
  // The style is a set of flags, so counting upwards also tries them in combination. Three layers
  // spread the passes of a code-block over several packets.
  for (int style = 0; style <= jpx::kKnownBlockStyles; ++style) {
    SCOPED_TRACE(style);
    ExpectRoundTrip(
        {.image = {{0, 75}, {0, 21}},
         .coding = {.levels = 1, .block_size = {6, 3}, .block_style = style, .layers = 3}});
  }
}

TEST(JpxRoundTrip, EveryProgressionWithEveryPlaceForPacketHeaders) {
  for (const jpx::Progression order : {kLRCP, kRLCP, kRPCL, kPCRL, kCPRL}) {
    for (const Headers headers : {Headers::kInline, Headers::kPpm, Headers::kPpt}) {
      SCOPED_TRACE(testing::Message()
                   << static_cast<int>(order) << " " << static_cast<int>(headers));
      // Markers and index entries are tied to some of the orders, so streams with and without them
      // both occur without more loops.
      ExpectRoundTrip({.image = kOddImage,
                       .first_tile = kOddTiles,
                       .components = kSubsampled,
                       .coding = {.precinct_size = {{2, 3}},
                                  .order = order,
                                  .layers = 2,
                                  .packet_markers = order == kRLCP || order == kPCRL},
                       .tile_parts = 3,
                       .headers = headers,
                       .tlm_tile_bytes = order == kRPCL ? std::optional(1) : std::nullopt});
    }
  }
}

TEST(JpxRoundTrip, EverySmallSizeAtEveryParity) {
  // The digits of `i` choose width, height and both offsets: 123 gives 4 x 5 samples at (0, 1). A
  // step of 3 shares no factor with 4 or 5, so a third of the combinations still meets each size
  // and each offset. With three levels, such small images leave some bands empty.
  for (int i = 0; i < 4 * 4 * 5 * 5; i += 3) {
    SCOPED_TRACE(i);
    const jpx::Area image = {jpx::Range{0, 1 + i % 5}.Move(i / 25 % 4),
                             jpx::Range{0, 1 + i / 5 % 5}.Move(i / 100)};
    ExpectRoundTrip({.image = image, .coding = {.levels = 3}});
    ExpectRoundTrip({.image = image,
                     .components = {{.guard_bits = 7}},
                     .coding = {.reversible = false, .levels = 3}},
                    1);
  }
}

TEST(JpxRoundTrip, LosslessFeatures) {
  // Signed and 64 bits wide, so that the subtractions below cannot wrap around.
  constexpr int64_t kFar = UINT32_MAX;
  // The entries overlap, and a packet sent under one is not sent again under a later one. The last
  // sets no limits and collects what the others left, without which packets would be missing.
  const std::vector<JpxLib_PocEntry> changes = {
      {.order = kRPCL, .first_component = 2, .end_layer = 1},
      {.order = kPCRL, .first_component = 3},  // holds no component
      {.order = kRLCP, .end_resolution = 2, .end_layer = 2},
      {.order = kCPRL, .end_component = 1},
      {.order = kLRCP}};
  // Several cases sit just past a limit: 1030 columns need a second code-block of 1024, and 257
  // components are the first count with two-byte indices. The last places the image at the end of
  // the 32-bit grid with 32 levels, where rounding up in 32 bits would overflow.
  const std::pair<const char*, Spec> cases[] = {
      {"no levels", {.coding = {.levels = 0}}},
      {"depths", {.components = {{.depth = 1}, {4, true}, {12, true}, {.depth = 16}, {24, true}}}},
      {"widest code-block",
       {.image = {{0, 1030}, {0, 5}}, .coding = {.levels = 0, .block_size = {10, 2}}}},
      {"many code-blocks",
       {.image = {{0, 70}, {0, 50}}, .coding = {.levels = 1, .block_size = {2, 2}, .layers = 9}}},
      {"RCT and a fourth",
       {.components = std::vector<ComponentSpec>(4), .coding = {.component_transform = true}}},
      {"one of three needs wide samples",
       {.components = {{}, {.guard_bits = 7}, {}}, .coding = {.component_transform = true}}},
      {"most segments",
       {.components = {{.depth = 26}}, .coding = {.block_style = jpx::kTerminateEachPass}}},
      {"most bypass segments",
       {.components = {{.depth = 26}}, .coding = {.block_style = jpx::kBypass}}},
      {"changes",
       {.components = kSubsampled,
        .coding = {.precinct_size = {{3, 3}}, .layers = 3},
        .changes = changes,
        .changes_in_tile = 3,
        .tile_parts = 4}},
      {"two-byte component indices",
       {.image = {{0, 2}, {0, 2}},
        .components = std::vector<ComponentSpec>(257, {.levels = 1}),
        .changes = {{}}}},
      {"tiles turn the transform on",
       {.components = kThreeComponents,
        .tile_coding = {{.levels = 4, .layers = 2, .component_transform = true}}}},
      {"tiles turn the transform off",
       {.components = kThreeComponents,
        .coding = {.component_transform = true},
        .tile_coding = {{.levels = 1}}}},
      {"far end of the grid",
       {.image = {{kFar - 20, kFar}, {kFar - 9, kFar}},
        .components = {{.guard_bits = 7}},
        .coding = {.levels = 32, .order = kPCRL}}},
  };
  for (const auto& [name, spec] : cases) {
    SCOPED_TRACE(name);
    ExpectRoundTrip(spec);
  }
}

TEST(JpxRoundTrip, TheBackgroundMayReachUpToTheRegionOfInterest) {
  const Spec spec = {.components = {{.roi_shift = 7}}, .coding = {.levels = 0}};
  // Magnitudes up to 127.
  const Planes picture = {
      Plane::Of(spec.image, [](int64_t x, int64_t y) { return 1 + (x * 9 + y) % 255; })};
  // The samples run from 1 to 255, hence from -127 to 127 around 128. They stay below 2^7, the
  // shift that keeps the background apart. A sample of 0 would have the magnitude 128 and be taken
  // for part of the region.
  EXPECT_TRUE(Matches(Decode(Encode(spec, picture)), picture));
}

// All cases allow a difference of 1 and so are compared in wide samples only.
TEST(JpxRoundTrip, LossyFeatures) {
  const Coding ict = {.reversible = false, .component_transform = true};
  const std::pair<const char*, Spec> cases[] = {
      {"ICT in odd tiles",
       {.image = kOddImage,
        .first_tile = kOddTiles,
        .components = kThreeComponents,
        .coding = ict}},
      {"unequal guard bits",
       {.components = {{.guard_bits = 1}, {.guard_bits = 4}, {}}, .coding = ict}},
      {"derived steps", {.coding = {.reversible = false}, .derived_steps = true}},
      {"depths",
       {.components = {{5, true}, {.depth = 16}, {20, true}}, .coding = {.reversible = false}}},
      {"region of interest", {.components = {{.roi_shift = 13}}, .coding = {.reversible = false}}},
  };
  for (const auto& [name, spec] : cases) {
    SCOPED_TRACE(name);
    ExpectRoundTrip(spec, 1);
  }
}

// Without levels no wavelet adds errors, so the comparison is exact. Cutting off the fraction
// instead of rounding would put samples one off.
TEST(JpxRoundTrip, SignedLossySamplesRoundToNearest) {
  const Spec spec = {.components = {{.is_signed = true}},
                     .coding = {.reversible = false, .levels = 0}};
  const Planes picture = MakePicture(spec);
  const Bytes data = Encode(spec, picture);
  const JpxFile file(data);
  file.Set(Id::kWideSamples, 1);
  EXPECT_TRUE(Matches(Decode(file), picture));
}

TEST(JpxRoundTrip, FixedPointStaysCloseToFloat) {
  const Spec ict = {.image = kOddImage,
                    .components = kThreeComponents,
                    .coding = {.reversible = false, .levels = 3, .component_transform = true}};
  Spec unequal_guard_bits = ict;
  // Unequal guard bits give the components different fixed-point scales, which have to be brought
  // together before the transform.
  unequal_guard_bits.components[1].guard_bits = 1;
  // So many factors K would overflow 16 bits.
  const Spec deep = {.image = {{0, 1100}, {0, 2}}, .coding = {.reversible = false, .levels = 11}};
  // Depth and guard bits that leave the fixed-point samples no fraction bits, or two fewer, so
  // that a unit of them is four of the output.
  const Spec whole = {.components = {{.depth = 9}}, .coding = {.reversible = false}};
  const Spec coarse = {.components = {{.depth = 10, .guard_bits = 3}},
                       .coding = {.reversible = false}};
  // The tolerances are in output units. The deep case must agree exactly, and the coarse one
  // allows six of its units of four.
  for (const auto& [spec, tolerance] :
       {std::pair(ict, 6), {unequal_guard_bits, 6}, {deep, 0}, {whole, 6}, {coarse, 4 * 6}}) {
    const Bytes data = Encode(spec);
    const JpxFile file(data);
    const Decoded narrow = Decode(file);
    file.Set(Id::kWideSamples, 1);
    // The reference is the wide decode, not the picture, so the loss from quantisation, common to
    // both, does not count.
    EXPECT_TRUE(Matches(narrow, Decode(file).planes, tolerance));
  }
}

}  // namespace
}  // namespace jpx_test
