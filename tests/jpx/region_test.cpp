/*
 * Checks decodes of part of an image and at other scales. Expected planes come from cropping a
 * whole decode, from the encoder's picture, or from short rows worked out by hand, and Matches
 * compares them. Regions are given in samples of component 0 at the current scale, so a scale is
 * set before the region is chosen. Two further tests bound the bytes read and the memory used.
 */
#include <gtest/gtest.h>

#include <random>

#include "tests/jpx/decoding.h"

namespace jpx_test {
namespace {

using jpx::Area;
using jpx::Range;

// Takes the values row by row. Their number must be a multiple of `rows`, which fixes the width.
Plane Row(std::vector<int64_t> values, int64_t rows = 1) {
  // The size is taken before the values are moved away below.
  Plane plane({{0, std::ssize(values) / rows}, {0, rows}});
  plane.values = std::move(values);
  return plane;
}

// Opens a new file each time, so no earlier setting or decoded state carries over.
Decoded DecodeScaled(const Bytes& data, Id scale, int factor) {
  const JpxFile file(data);
  EXPECT_EQ(file.Set(scale, factor), kJpxOk);
  return Decode(file);
}

// A low band can overshoot the range of the samples it came from, while the decoder's 8-bit output
// cannot.
Plane Clamped(const Plane& plane) {
  return Plane::Of(plane.area,
                   [&](int64_t x, int64_t y) { return std::clamp<int64_t>(plane(x, y), 0, 255); });
}

TEST(JpxRegion, EqualsTheCropOfTheWholeAtEveryScale) {
  // Seeded by default, so the regions are the same on each run.
  std::minstd_rand random;
  for (const bool reversible : {true, false}) {
    // Tiny code-blocks and precincts and off-centre tiles make small regions cross many borders.
    // The fourth component has no levels, so its reduction cannot come from the wavelet.
    const Bytes data = Encode({.image = {{7, 120}, {5, 95}},
                               .first_tile = {{{2, 73}, {3, 60}}},
                               .components = {{}, {}, {}, {.levels = 0}},
                               .coding = {.reversible = reversible,
                                          .block_size = {2, 2},
                                          .precinct_size = {{4, 4}},
                                          .component_transform = true}});
    const JpxFile file(data);
    // One file goes through all the scales, up and down, so state left from the scale before would
    // show.
    for (const auto& [id, factor] : {std::pair(Id::kDownScale, 1),
                                     {Id::kDownScale, 8},
                                     {Id::kUpScale, 2},
                                     {Id::kDownScale, 2}}) {
      ASSERT_EQ(file.Set(id, factor), kJpxOk);
      const Planes whole = Decode(file).planes;
      const auto pick = [&](Range all) {
        const auto begin = static_cast<uint32_t>(random() % all.end);
        // The start lies inside the plane, but the end may pass its edge. Decoder and Crop must
        // then both cut the region off there.
        return std::pair<uint32_t, uint32_t>(begin, begin + 1 + random() % 20);
      };
      for (int i = 0; i < 12; ++i) {
        const auto [x0, x1] = pick(whole[0].area.x);
        const auto [y0, y1] = pick(whole[0].area.y);
        Planes expected;
        for (const Plane& plane : whole) expected.push_back(plane.Crop({{x0, x1}, {y0, y1}}));
        EXPECT_TRUE(Matches(Decode(file, {x0, x1, y0, y1}), expected))
            << factor << " " << x0 << " " << y0;
      }
    }
  }
}

TEST(JpxRegion, IsMappedOntoSubsampledComponents) {
  const Spec spec = {.image = {{3, 30}, {1, 20}},
                     .first_tile = {{{0, 8}, {0, 8}}},
                     .components = {{.step_x = 2, .step_y = 2}, {}, {.step_x = 4}}};
  const Planes picture = MakePicture(spec);
  const Bytes data = Encode(spec, picture);
  const JpxFile file(data);
  // Component 0 starts at (2, 1); its first column and row stand for the image's edges.
  EXPECT_TRUE(Matches(Decode(file, {0, 4, 2, UINT32_MAX}),
                      {picture[0].Crop({{2, 6}, {3, 10}}), picture[1].Crop({{3, 12}, {6, 20}}),
                       picture[2].Crop({{1, 3}, {6, 20}})}));
  // Component 0 has 13 columns, so one starting at 13 is outside. The last rectangle holds a
  // column of component 0, but that covers 6 to 8 on the grid, where component 2 has no sample:
  // both ends round up to 2.
  for (const JpxLib_Rect empty :
       {JpxLib_Rect{10, 10, 0, 5}, {13, 20, 0, 5}, {4, 2, 0, 5}, {1, 2, 0, 5}})
    EXPECT_EQ(Decode(file, empty).result, kJpxEmptyRegion);

  JpxLib_Rect point = {5, 5, 7, 7};
  // This call bypasses JpxFile::Decode, so it needs an output callback set as a property.
  file.Set(Id::kOutputFn, reinterpret_cast<uintptr_t>(JpxLib_OutputFn([](auto...) { return 0; })));
  EXPECT_EQ(JpxLib_DecompressRegion(file.handle(), &point), kJpxOk);
  // A rectangle empty in both directions asks for the whole image, and the region used is written
  // back: columns 2 to 15 and rows 1 to 10, counted from 0.
  EXPECT_EQ(point, (JpxLib_Rect{0, 13, 0, 9}));

  file.Set(Id::kUpScale, 4);
  const Decoded enlarged = Decode(file);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(enlarged.planes[c].values.size(), 16 * picture[c].values.size());
    EXPECT_EQ(std::ranges::count(enlarged.planes[c].values, kNotDelivered), 0);
  }
}

TEST(JpxRegion, TheTilePartIndexSparesReadingOtherTiles) {
  // This makes 64 tiles, and the region lies wholly within the last one.
  Spec spec = {.image = {{0, 64}, {0, 64}}, .first_tile = {{{0, 8}, {0, 8}}}};
  const Planes expected = {MakePicture(spec)[0].Crop({{57, 60}, {57, 60}})};
  const auto bytes_read = [&](const Bytes& data) {
    const JpxFile file(data);
    file.Set(Id::kCacheInput, 0);
    // Leaves out what opening the file has read.
    const size_t before = file.bytes_read();
    EXPECT_TRUE(Matches(Decode(file, {57, 60, 57, 60}), expected));
    return file.bytes_read() - before;
  };
  const size_t unindexed = bytes_read(Encode(spec));
  for (const int tile_bytes : {0, 2}) {
    spec.tlm_tile_bytes = tile_bytes;
    EXPECT_LT(bytes_read(Encode(spec)), unindexed / 4);
  }
  // The last entry is the tile's own. One more that names no tile makes the decoder start afresh.
  const Bytes data = Encode(spec);
  // The added entry names tile 64, where the last is 63. The returned count is not needed, as the
  // lambda itself checks the samples.
  bytes_read(
      Insert(data, Find(data, jpx::kSOT), Segment(jpx::kTLM, Join({U8(64, 0x20), U16(64, 1)}))));
}

TEST(JpxScale, DroppingLevelsGivesTheLowBand) {
  using enum jpx::Progression;
  const Area image = {{3, 50}, {5, 42}};
  // The third case declares one level in the main header, too few for a scale of 4, but its tile
  // has four.
  const std::pair<const char*, Spec> cases[] = {
      {"layers", {.image = image, .coding = {.levels = 3, .layers = 2}}},
      {"resolutions first",
       {.image = image, .coding = {.order = kRPCL, .layers = 2}, .tile_parts = 3}},
      {"levels from the tile",
       {.image = image, .coding = {.levels = 1}, .tile_coding = {{.levels = 4}}}},
      {"changes",
       {.image = image,
        .coding = {.order = kRLCP, .layers = 2},
        .changes = {{.order = kRLCP, .end_layer = 1}, {.order = kRLCP}}}},
  };
  for (const auto& [name, spec] : cases) {
    const Bytes data = Encode(spec);
    const JpxFile file(data);
    // Starts at a quarter and then goes to full size, so the file must bring back resolutions it
    // has skipped.
    for (const int levels : {2, 0, 1}) {
      ASSERT_EQ(file.Set(Id::kDownScale, 1 << levels), kJpxOk);
      EXPECT_TRUE(Matches(Decode(file), {Clamped(LowBand(MakePicture(spec)[0], levels))})) << name;
    }
  }
}

// The transform combines samples of equal resolution. Components with one level can drop only one,
// so the component with three must also drop just one and leave the rest of the reduction to
// averaging.
TEST(JpxScale, TransformedComponentsDropTheSameLevels) {
  Spec spec = {.components = kThreeComponents,
               .coding = {.levels = 1, .component_transform = true}};
  const Decoded expected = DecodeScaled(Encode(spec), Id::kDownScale, 4);
  spec.components[1].levels = 3;
  EXPECT_TRUE(Matches(DecodeScaled(Encode(spec), Id::kDownScale, 4), expected.planes));
}

TEST(JpxScale, WhatLevelsCannotReduceIsAveragedOrPicked) {
  // Row 1 lies above the first whole group, and row 4 makes a group by itself.
  const Spec spec = {.image = {{0, 5}, {1, 5}}, .coding = {.levels = 0}};
  Plane plane = Row({9, 9, 9, 9, 9, 1, 2, 10, 20, 7, 4, 4, 30, 31, 8, 0, 255, 3, 3, 5}, 4);
  plane.area = spec.image;
  const Bytes data = Encode(spec, {plane});
  // Averages are rounded down, and groups at the edge use the samples they have: (1 + 2 + 4 + 4) /
  // 4 gives 2, (7 + 8) / 2 gives 7 and (0 + 255) / 2 gives 127.
  EXPECT_TRUE(Matches(DecodeScaled(data, Id::kDownScale, 2), {Row({2, 22, 7, 127, 3, 5}, 2)}));
  // With a palette the samples are indices, whose average would name an unrelated colour. One is
  // picked instead, from the top right of the group: 2 out of 1, 2, 4, 4.
  const Bytes indexed = Jp2File(data, Join({EnumeratedColour(17), Box("pclr", U8(0, 1, 1, 7, 0))}));
  EXPECT_TRUE(Matches(DecodeScaled(indexed, Id::kDownScale, 2), {Row({2, 20, 7, 255, 3, 5}, 2)}));
}

TEST(JpxScale, UpScalingInterpolatesAndRepeatsTheEdge) {
  const Bytes data = Encode({.image = {{0, 2}, {0, 2}}}, {Row({10, 15, 31, 0}, 2)});
  // Halves go towards the left or upper sample: between 10 and 15 lies 12, between 31 and 0 lies
  // 16. The last column and row have no neighbour to blend with and are repeated.
  EXPECT_TRUE(Matches(DecodeScaled(data, Id::kUpScale, 2),
                      {Row({10, 12, 15, 15, 20, 14, 8, 8, 31, 16, 0, 0, 31, 16, 0, 0}, 4)}));
}

TEST(JpxScale, ExpandedBilevelImagesAreAveragedIntoShades) {
  const Spec spec = {.image = {{0, 4}, {0, 4}}, .components = {{.depth = 1}}};
  const Plane stripes = Plane::Of(spec.image, [](int64_t x, int64_t) { return x == 1; });
  const Bytes data = Encode(spec, {stripes});
  const JpxFile file(data);
  file.Set(Id::kExpandOneBit, 1);
  EXPECT_TRUE(Matches(Decode(file, {0, 4, 0, 1}), {Row({0, 255, 0, 0})}));
  file.Set(Id::kDownScale, 4);
  // Expansion comes before averaging: 4 of the 16 samples are 255, and 1020 / 16 is cut to 63.
  EXPECT_TRUE(Matches(Decode(file), {Row({63})}));
}

TEST(JpxRegion, MemoryDoesNotGrowWithTheHeight) {
  const Spec spec = {.image = {{0, 256}, {0, 1024}}, .coding = {.block_size = {6, 4}}};
  // A flat picture codes to few bytes, so the peak reflects the decoder's buffers.
  const Bytes data = Encode(spec, {Plane(spec.image, 128)});
  Heap heap;
  EXPECT_EQ(JpxFile(data, &heap).Decode({}, [](auto...) { return 0; }), kJpxOk);
  // The limit is 65536 bytes, or 256 of the 1024 rows at one byte per sample.
  EXPECT_LT(heap.peak, spec.image.size() / 4);
}

}  // namespace
}  // namespace jpx_test
