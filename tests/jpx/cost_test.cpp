// What a decode costs follows the data and the samples asked for, not the counts a header claims.
#include <gtest/gtest.h>

#include <random>

#include "jpx/handle.h"
#include "jpx/walk_index.h"
#include "tests/jpx/decoding.h"
#include "tests/support/jpx/costly_codestreams.h"

namespace jpx_test {
namespace {

using enum jpx::Marker;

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

TEST(JpxCost, TilesWithoutPacketsCostWhatTheirSamplesDo) {
  struct Cost {
    size_t requests = 0;
    size_t peak = 0;
  };
  const auto cost = [](const Bytes& data) {
    Heap heap;
    const JpxFile file(data, &heap);
    const size_t opened = heap.requests;
    EXPECT_EQ(Decode(file).result, kJpxOk);
    return Cost{heap.requests - opened, heap.peak};
  };
  constexpr int kComponents = 40;
  for (const auto& [width, height] : {std::pair{5, 3}, std::pair{1, 1}}) {
    const Cost few = cost(TinyTiles(width, height, kComponents, 1, 0));
    const Cost many = cost(TinyTiles(width, height, kComponents, 32, 0));
    // The levels add nothing to the work: no records are made for them.
    EXPECT_EQ(many.requests, few.requests) << width << " x " << height;
    EXPECT_LT(many.peak, few.peak + 4096) << width << " x " << height;
  }
}

TEST(JpxCost, TilesWithoutPacketsAllocateNothingForEachComponent) {
  // Tiles of one sample: what a tile allocates to deliver its samples must not grow with its
  // components, of which there may be thousands in each of thousands of tiles.
  const auto requests = [](int components) {
    const Bytes data = TinyTiles(8, 8, components, 0, 0);
    Heap heap;
    const JpxFile file(data, &heap);
    const size_t opened = heap.requests;
    EXPECT_EQ(Decode(file).result, kJpxOk);
    return heap.requests - opened;
  };
  EXPECT_EQ(requests(40), requests(2));
}

TEST(JpxCost, TilesOfEmptyPacketsAllocateNothingForEachComponent) {
  // Each tile is built and its packets are walked, but none adds data: the records of its
  // resolutions and precincts come in blocks for the whole tile. What more tiles allocate must not
  // grow with their components; only the reading of the longer codestream may add a few requests.
  const auto requests = [](int side, int components, int levels) {
    const Bytes data = TinyTiles(side, side, components, levels, components * (levels + 1));
    Heap heap;
    const JpxFile file(data, &heap);
    const size_t opened = heap.requests;
    EXPECT_EQ(Decode(file).result, kJpxOk);
    return heap.requests - opened;
  };
  for (const int levels : {0, 3}) {
    const auto more_tiles = [&](int components) {
      return requests(8, components, levels) - requests(4, components, levels);
    };
    constexpr size_t kAddedTiles = 8 * 8 - 4 * 4;
    EXPECT_LT(more_tiles(40), more_tiles(2) + kAddedTiles) << levels;
  }
}

TEST(JpxCost, TilesWithoutPacketsDecodeAsTilesWithEmptyPackets) {
  for (const int levels : {0, 1, 5, 32}) {
    const Decoded without = Decode(TinyTiles(5, 3, 4, levels, 0));
    // Enough bytes for every packet: each tile is then built and walked.
    const Decoded with = Decode(TinyTiles(5, 3, 4, levels, 4 * (levels + 1)));
    // Zero coefficients leave the level shift alone (T.800 G.1.2).
    const Planes middle(4, Plane(jpx::Area{{0, 5}, {0, 3}}, 128));
    EXPECT_TRUE(Matches(without, middle)) << levels;
    EXPECT_TRUE(Matches(with, middle)) << levels;
  }
}

TEST(JpxCost, ComponentsWithoutCodedDataBesideOthersRoundTrip) {
  for (const bool reversible : {true, false}) {
    const Spec spec = {.components = kThreeComponents, .coding = {.reversible = reversible}};
    Planes planes = MakePicture(spec);
    // Flat at the level shift: no code-block of it has a bit plane to send.
    planes[1] = Plane(planes[1].area, 128);
    EXPECT_TRUE(Matches(Decode(Encode(spec, planes)), planes, reversible ? 0 : 2)) << reversible;
  }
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
    const Bytes data = Encode(spec);
    const JpxFile file(data);
    EXPECT_TRUE(Matches(Decode(file), MakePicture(spec))) << static_cast<int>(order);
    // Each precinct has been listed once for each layer read: the changes that find nothing left
    // list nothing.
    const JpxLib_Codestream& codestream = file.handle()->codestream;
    EXPECT_GT(codestream.packets_read, 0u);
    EXPECT_EQ(codestream.precincts_listed, codestream.packets_read) << static_cast<int>(order);
    // Only the changes between the two that read find nothing: those behind the last packet are
    // not walked.
    EXPECT_EQ(codestream.empty_changes, 300u) << static_cast<int>(order);
  }
}

TEST(JpxCost, ChangesThatReadNothingInATileLeaveLaterChangesToIt) {
  // Main-header changes for the highest resolutions first: in a tile with few levels the first of
  // them find nothing, and a later one holds the tile's packets.
  const auto top_down = [](int top) {
    std::vector<JpxLib_PocEntry> changes;
    for (int r = top; r >= 0; --r)
      changes.push_back(
          {.order = jpx::Progression::kRLCP, .first_resolution = r, .end_resolution = r + 1});
    return changes;
  };
  struct Case {
    const char* name;
    Spec spec;
  };
  const Case cases[] = {
      {"one packet", {.coding = {.levels = 0}, .changes = top_down(4)}},
      {"three packets", {.coding = {.levels = 2}, .changes = top_down(5)}},
      {"tiles with fewer levels than the main header",
       {.first_tile = {{{0, 8}, {0, 8}}},
        .components = kThreeComponents,
        .coding = {.levels = 5},
        .tile_coding = {{.levels = 1}},
        .changes = top_down(6)}},
  };
  for (const Case& test : cases) {
    Spec plain = test.spec;
    plain.changes.clear();
    const Decoded decoded = Decode(Encode(test.spec));
    EXPECT_TRUE(Matches(decoded, MakePicture(test.spec))) << test.name;
    EXPECT_TRUE(Matches(decoded, Decode(Encode(plain)).planes)) << test.name;
  }
}

TEST(JpxCost, ChangesFoundEmptyInEveryTileStayWithinTheData) {
  // Tiles of one packet, which only the last of the main header's changes reads: the others ask
  // for a resolution that no tile has.
  constexpr int kTiles = 60 * 40, kEmptyChanges = 2 * 9000;
  Bytes changes;
  for (int segment = 0; segment < kEmptyChanges / 9000; ++segment) {
    Bytes entries;
    for (int entry = 0; entry < 9000; ++entry)
      Append(entries, Join({U8(1, 0), U16(1), U8(2, 1, 0)}));
    Append(changes, Segment(kPOC, entries));
  }
  Append(changes, Segment(kPOC, Join({U8(0, 0), U16(1), U8(1, 1, 0)})));
  const Bytes data = TinyTiles(60, 40, 1, 0, 1, changes);
  const JpxFile file(data);
  // Each tile reads its packet where there is budget left to reach it; the rest stay zero.
  const Decoded decoded = Decode(file);
  EXPECT_EQ(decoded.result, kJpxOk);
  const JpxLib_Codestream& codestream = file.handle()->codestream;
  EXPECT_GT(codestream.packets_read, 0u);
  // Far fewer than tiles times changes.
  EXPECT_LE(codestream.empty_changes, 17 * (data.size() + kTiles)) << codestream.empty_changes;
  EXPECT_LT(codestream.empty_changes, uint64_t{kTiles} * kEmptyChanges / 10);
}

TEST(JpxCost, MostHalvingsIsTheLastThatKeepsASample) {
  for (int64_t begin = 0; begin < 80; ++begin) {
    for (int64_t end = begin; end < begin + 80; ++end) {
      const jpx::Range range = {begin, end};
      int expected = -1;
      while (expected < 40 && !range.Subsample(int64_t{1} << (expected + 1)).empty()) ++expected;
      ASSERT_EQ(range.MostHalvings(), expected == 40 ? 63 : expected) << begin << " " << end;
    }
  }
}

TEST(JpxCost, WalkIndexVisitsExactlyTheResolutionsWithLayersLeft) {
  // Resolution 0 lies outside the index, and has nothing to walk.
  constexpr int kComponents = 37, kResolutions = 4, kFirstIndexed = 1;
  std::minstd_rand random;
  std::vector<int32_t> walked(kComponents * kResolutions);
  const auto has_precincts = [](int c, int r) { return r >= kFirstIndexed && (c + r) % 5 != 0; };
  JpxLib_Allocator allocator = {.alloc = Heap::Alloc, .free = Heap::Free};
  Heap heap;
  allocator.alloc_user = allocator.free_user = &heap;
  jpx::WalkIndex index;
  ASSERT_EQ(index.Create(allocator, kComponents, kFirstIndexed, kResolutions, has_precincts),
            kJpxOk);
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

TEST(JpxCost, CodeBlocksWhoseDataEndsEarlyStopSoonAfter) {
  // 88 coding passes in 1 to 16 bytes of noise a codeword segment: past the data the passes would
  // decode nothing that an encoder wrote, however many segments the code-block style makes.
  constexpr int kSize = 512, kPasses = 88;
  for (const int style : {0, int{jpx::kBypass}, int{jpx::kTerminateEachPass}}) {
    const Bytes data = ShortCodeBlocks(kSize, kPasses, 16, style);
    const JpxFile file(data);
    EXPECT_EQ(Decode(file).result, kJpxOk) << style;
    const uint64_t blocks = (kSize / 64) * (kSize / 64);
    const uint64_t passes = file.handle()->codestream.coding_passes;
    EXPECT_GT(passes, blocks) << style;
    EXPECT_LT(passes, blocks * kPasses / 4) << style;
  }
}

TEST(JpxCost, CodeBlocksOfEveryBitPlaneRoundTrip) {
  // As many bit planes as a code-block can have, with the samples of MakePicture and with every
  // sample at the largest magnitude: every pass of every code-block holds data to the end.
  for (const int style : std::initializer_list<int>{0, jpx::kBypass, jpx::kTerminateEachPass,
                                                    jpx::kBypass | jpx::kResetContexts}) {
    const Spec spec = {.image = {{0, 70}, {0, 66}},
                       .components = {{.depth = 26}},
                       .coding = {.levels = 0, .block_size = {6, 6}, .block_style = style}};
    const Planes planes = MakePicture(spec);
    const Decoded decoded = Decode(Encode(spec, planes));
    EXPECT_TRUE(Matches(decoded, planes)) << style;
    // Below the level shift, 25 bit planes in each of the four code-blocks.
    const Planes full = {Plane(planes[0].area, (int64_t{1} << 26) - 1)};
    const Bytes data = Encode(spec, full);
    const JpxFile file(data);
    EXPECT_TRUE(Matches(Decode(file), full)) << style;
    EXPECT_EQ(file.handle()->codestream.coding_passes, 4 * (3 * 25 - 2)) << style;
  }
}

TEST(JpxCost, RefinementsThatTheirContextIsSureOfAreTakenInBulk) {
  // Every sample at the largest magnitude of 25 bit planes: a few bytes a code-block hold all 73
  // passes, and the refinement decisions soon cost next to nothing.
  const Spec spec = {.image = {{0, 128}, {0, 128}},
                     .components = {{.depth = 26}},
                     .coding = {.levels = 0, .block_size = {6, 6}}};
  const Planes full = {Plane(spec.image, (int64_t{1} << 26) - 1)};
  const Bytes data = Encode(spec, full);
  const JpxFile file(data);
  EXPECT_TRUE(Matches(Decode(file), full));
  // Four code-blocks of 64 groups, and 24 refinement passes.
  constexpr uint64_t kGroupPasses = 4 * 64 * 24;
  EXPECT_GT(file.handle()->codestream.groups_refined_at_once, kGroupPasses * 3 / 4);
  EXPECT_LT(data.size(), 4 * 64u) << "the passes should fit in a few bytes a code-block";
}

}  // namespace
}  // namespace jpx_test
