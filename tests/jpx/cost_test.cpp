// What a decode costs follows the data and the samples asked for, not the counts a header claims.
#include <gtest/gtest.h>

#include <random>

#include "jpx/walk_index.h"
#include "tests/jpx/decoding.h"

namespace jpx_test {
namespace {

size_t PeakBytes(const Spec& spec) {
  const Bytes data = Encode(spec);
  Heap heap;
  const JpxFile file(data, &heap);
  EXPECT_TRUE(Matches(Decode(file), MakePicture(spec)));
  return heap.peak;
}

TEST(JpxCost, TilesAreBuiltOneAtATime) {
  // Tiny tiles with many components and levels: the structures of a built tile outweigh by far
  // its samples and its record from the main header.
  const auto spec = [](int64_t size) {
    return Spec{.image = {{0, size}, {0, size}},
                .first_tile = {{{0, 1}, {0, 1}}},
                .components = std::vector<ComponentSpec>(8),
                .coding = {.levels = 8}};
  };
  const size_t few = PeakBytes(spec(4));
  const size_t many = PeakBytes(spec(24));
  // What a tile may cost before it is built: its record, the place of its tile-part and its
  // bytes.
  constexpr size_t kUnbuiltTile = 1024;
  EXPECT_LT(many - few, (24 * 24 - 4 * 4) * kUnbuiltTile) << few << " " << many;
}

TEST(JpxCost, TinyTileComponentsWithManyLevelsRoundTrip) {
  // Samples at even and odd places, so that the lowest levels hand one sample on or hold it in a
  // high band.
  const jpx::Area images[] = {
      {{0, 1}, {0, 1}}, {{1, 2}, {0, 1}}, {{0, 1}, {3, 4}}, {{1, 5}, {0, 1}}, {{5, 8}, {2, 4}}};
  for (const bool reversible : {true, false}) {
    for (const jpx::Area& image : images) {
      for (const int levels : {1, 3, 32}) {
        const Spec spec = {.image = image,
                           .components = kThreeComponents,
                           .coding = {.reversible = reversible, .levels = levels}};
        EXPECT_TRUE(Matches(Decode(Encode(spec)), MakePicture(spec), reversible ? 0 : 2))
            << reversible << " " << image.x.begin << " " << image.y.begin << " " << levels;
      }
    }
  }
}

TEST(JpxCost, RepeatedProgressionChangesReadEachPacketOnce) {
  for (const jpx::Progression order : {jpx::Progression::kLRCP, jpx::Progression::kRPCL}) {
    Spec spec = {.components = std::vector<ComponentSpec>(16),
                 .coding = {.levels = 5, .precinct_size = {{3, 3}}, .layers = 2}};
    spec.changes.push_back({.order = order, .end_layer = 1});
    // Changes that find nothing left to read, and one that reads the last layer.
    spec.changes.insert(spec.changes.end(), 300, {.order = order, .end_layer = 1});
    spec.changes.push_back({.order = order});
    spec.changes.insert(spec.changes.end(), 300, {.order = order, .first_component = 3});
    EXPECT_TRUE(Matches(Decode(Encode(spec)), MakePicture(spec))) << static_cast<int>(order);
  }
}

TEST(JpxCost, WalkIndexVisitsExactlyTheResolutionsWithLayersLeft) {
  constexpr int kComponents = 37, kResolutions = 4;
  std::minstd_rand random;
  std::vector<int32_t> walked(kComponents * kResolutions);
  const auto has_precincts = [](int c, int r) { return (c + r) % 5 != 0; };
  JpxLib_Allocator allocator = {.alloc = Heap::Alloc, .free = Heap::Free};
  Heap heap;
  allocator.alloc_user = allocator.free_user = &heap;
  jpx::WalkIndex index;
  ASSERT_EQ(index.Create(allocator, kComponents, kResolutions, has_precincts), kJpxOk);
  for (int c = 0; c < kComponents; ++c) {
    for (int r = 0; r < kResolutions; ++r)
      walked[c * kResolutions + r] = has_precincts(c, r) ? 0 : jpx::WalkIndex::kNothingLeft;
  }
  for (int round = 0; round < 200; ++round) {
    const int r = static_cast<int>(random() % kResolutions);
    const int first = static_cast<int>(random() % kComponents);
    const int end = first + static_cast<int>(random() % (kComponents - first + 1));
    const int layers = static_cast<int>(random() % 6);
    std::vector<int> expected, visited;
    for (int c = first; c < end; ++c) {
      if (walked[c * kResolutions + r] < layers) expected.push_back(c);
    }
    index.ForEachBelow(r, first, end, layers, [&](int c) {
      visited.push_back(c);
      index.SetWalked(r, c, layers);
      walked[c * kResolutions + r] = layers;
    });
    ASSERT_EQ(visited, expected) << round;
  }
}

}  // namespace
}  // namespace jpx_test
