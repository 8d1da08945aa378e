/*
 * Checks the C interface of the decoder: refused arguments, callbacks that end a decode, and
 * properties read and set by number. The streams are encoded in memory and opened through JpxFile,
 * whose handle is also passed to the C functions directly where a result code matters. Several
 * property tests share one spec, and their expected numbers follow from it, so a change there must
 * be carried into them. Settings persist on a handle, which makes the order of calls within a test
 * significant.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "jpx/handle.h"
#include "tests/jpx/decoding.h"

namespace jpx_test {
namespace {

// The image is 100 x 60 with tiles of 64 x 40 from (1, 0). Their columns start at 1 and 65, their
// rows at 0 and 40, so there are four tiles, 0 to 3. Component 1 differs from component 0 in
// depth, sign, step and levels, so that mixing up the two would show.
const Spec kSpec = {
    .image = {{3, 103}, {2, 62}},
    .first_tile = {{{1, 65}, {0, 40}}},
    .components = {{}, {.depth = 12, .is_signed = true, .step_x = 2, .guard_bits = 3, .levels = 1}},
    .coding = {.block_size = {5, 4},
               .block_style = 9,
               .order = jpx::Progression::kPCRL,
               .layers = 2,
               .packet_markers = true}};

TEST(JpxHandle, RefusesMissingArguments) {
  const JpxLib_ReadFn read = [](auto...) { return 0u; };
  JpxLib_Handle* handle = nullptr;
  // Each start supplies one argument more than the one before and so gets as far as the next
  // check.
  EXPECT_EQ(JpxLib_StartDecompress(nullptr, {}, {}, {}, {}, nullptr, {}), kJpxNullPointer);
  EXPECT_EQ(JpxLib_StartDecompress(&handle, {}, {}, {}, {}, nullptr, {}), kJpxNoReadCallback);
  EXPECT_EQ(JpxLib_StartDecompress(&handle, {}, {}, {}, {}, read, {}), kJpxOutOfMemory);
  EXPECT_EQ(JpxLib_Decompress(nullptr), kJpxBadHandle);

  const Bytes data = Encode({});
  const JpxFile file(data);
  handle = file.handle();
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_THAT((std::array{JpxLib_Decompress(handle), JpxLib_DecompressRegion(handle, nullptr),
                          JpxLib_GetProperty(handle, Id::kWidth, nullptr),
                          JpxLib_GetPalette(handle, nullptr),
                          JpxLib_GetIccProfile(handle, nullptr, nullptr),
                          JpxLib_GetChannelInfo(handle, nullptr, nullptr),
                          JpxLib_GetTileComponentRect(handle, 0, nullptr, 0),
                          JpxLib_GetResolution(handle, nullptr, nullptr, nullptr, {}, {})}),
              testing::Each(kJpxNullPointer));
  // A handle is recognised by its tag. With a wrong one the call must refuse before it releases
  // anything, since the handle is used again right after.
  ++handle->tag;
  EXPECT_EQ(JpxLib_EndDecompress(handle), kJpxBadHandle);
  // Restored because `file` still holds this handle and has to be able to close it.
  --handle->tag;
}

TEST(JpxHandle, CallbacksCanStopADecode) {
  const Bytes data = Encode({.components = {{}, {.step_y = 2}}});
  // Declared before the file, so that it outlives the memory the file returns to it.
  Heap heap;
  JpxFile file(data, &heap);
  // What the output callback returns becomes the result of the decode, unchanged.
  EXPECT_EQ(file.Decode({}, [](auto...) { return 77; }), 77);

  std::vector<int> asked;
  const JpxLib_PauseFn pause = [](void* user, JpxLib_Handle*, int32_t,
                                  int32_t component) -> int32_t {
    auto& components = *static_cast<std::vector<int>*>(user);
    components.push_back(component);
    // True at the fifth question only. The list keeps growing in the next decode, so that one is
    // never paused.
    return components.size() == 5;
  };
  // Properties carry integers, so callbacks and their user data pass through uintptr_t.
  file.Set(Id::kPauseFn, reinterpret_cast<uintptr_t>(pause));
  file.Set(Id::kPauseUser, reinterpret_cast<uintptr_t>(&asked));
  EXPECT_EQ(Decode(file).result, kJpxPaused);
  // Component 1 has half the rows, so component 0 is asked about more often. The list ends with
  // the question that paused the decode.
  EXPECT_THAT(asked, testing::ElementsAre(0, 1, 0, 0, 1));
  EXPECT_EQ(Decode(file).result, kJpxOk);

  // A failing free is reported both by the decode and by closing, yet the remaining memory must
  // still be given back, as the count of 0 shows.
  heap.free_result = 9;
  EXPECT_EQ(Decode(file).result, 9);
  EXPECT_EQ(file.Close(), 9);
  EXPECT_EQ(heap.bytes_in_use, 0u);
}

TEST(JpxProperties, DescribeTheHeaders) {
  const Bytes data = Encode(kSpec);
  const JpxFile file(data);
  const std::pair<uint32_t, uint64_t> expected[] = {
      {1, 50},   {2, 60},  {3, 2},  {4, 12},  {5, 1},   {6, 64}, {7, 40}, {8, 4},  {9, 0},
      {10, 103}, {11, 62}, {12, 3}, {13, 2},  {14, 1},  {15, 0}, {60, 3}, {61, 3}, {62, 2},
      {70, 3},   {71, 1},  {72, 1}, {73, 32}, {74, 16}, {75, 9}, {76, 0}};
  // Asks for component 1 and tile 3, the last of each. The width of 50, for example, is the span
  // from 3 / 2 to 103 / 2, both rounded up: 52 - 2.
  for (const auto& [id, value] : expected) EXPECT_EQ(file.Get(Id{id}, 1, 3), value) << id;

  JpxLib_Rect rect;
  ASSERT_EQ(file.Set(Id::kDownScale, 4), kJpxOk);
  EXPECT_EQ(file.Get(Id::kWidth), 25u);
  EXPECT_EQ(JpxLib_GetTileComponentRect(file.handle(), 3, &rect, 1), kJpxOk);
  // Tile 3 begins at (65, 40) and ends with the image at (103, 62). In component 1 that is columns
  // 33 to 52, and at a quarter 9 to 13 by rows 10 to 16. The component itself starts at (1, 1) on
  // that scale, which is subtracted. The order is left, right, top, bottom.
  EXPECT_EQ(rect, (JpxLib_Rect{8, 12, 9, 15}));
  ASSERT_EQ(file.Set(Id::kUpScale, 2), kJpxOk);
  // Twice the full 60 rows: setting the up-scale replaced the down-scale of 4 instead of combining
  // with it.
  EXPECT_EQ(file.Get(Id::kHeight), 120u);
  EXPECT_EQ(JpxLib_GetTileComponentRect(file.handle(), 4, &rect, 0), kJpxBadTileIndex);
  EXPECT_EQ(JpxLib_GetTileComponentRect(file.handle(), 0, &rect, -1), kJpxBadComponentIndex);
}

// The tile's coding has other levels and layers than the main header. Opening reads only the
// latter, so the tile's values appear after a decode.
TEST(JpxProperties, ShowTileHeadersOnceTheyAreRead) {
  const Bytes data =
      Encode({.components = {{}, {.levels = 1}}, .tile_coding = {{.levels = 4, .layers = 3}}});
  const JpxFile file(data);
  // A lambda, so that the same handle is asked again after the decode.
  const auto values = [&] {
    return std::array{file.Get(Id::kLevels), file.Get(Id::kLevels, 1), file.Get(Id::kLayers)};
  };
  EXPECT_THAT(values(), testing::ElementsAre(2, 1, 1));
  Decode(file);
  EXPECT_THAT(values(), testing::ElementsAre(4, 1, 3));
}

TEST(JpxProperties, RefusalsChangeNothing) {
  const Bytes data = Encode(kSpec);
  const JpxFile file(data);
  // Property, value and result, applied in order to one handle. A scale of 3 is refused as no
  // power of two, while 64 is one but too large and gets a result of its own.
  const std::tuple<uint32_t, uint64_t, int32_t> settings[] = {{1, 0, kJpxReadOnlyProperty},
                                                              {76, 0, kJpxReadOnlyProperty},
                                                              {8, 0, kJpxUnknownProperty},
                                                              {63, 0, kJpxUnknownProperty},
                                                              {67, 0, kJpxUnsupportedProperty},
                                                              {20, 10, kJpxOk},
                                                              {20, 11, kJpxBadValue},
                                                              {20, 20, kJpxBadColorSpace},
                                                              {21, 2, kJpxBadValue},
                                                              {23, 0, kJpxBadValue},
                                                              {23, 3, kJpxBadValue},
                                                              {23, 64, kJpxBadScale},
                                                              {24, 0, kJpxBadValue},
                                                              {24, 64, kJpxBadScale}};
  for (const auto& [id, value, result] : settings) EXPECT_EQ(file.Set(Id{id}, value), result) << id;
  // Still the full width, so none of the refused scales took effect.
  EXPECT_EQ(file.Get(Id::kWidth), 100u);

  // Property, tile, component and result. Indices that a property does not depend on are ignored,
  // however large. Property 17 shows the order of the checks: a bad tile index is reported before
  // the property is found to be unknown.
  const std::tuple<uint32_t, int32_t, int16_t, int32_t> queries[] = {
      {3, 9, 9, kJpxOk},
      {1, 9, 0, kJpxOk},
      {1, 0, 2, kJpxBadComponentIndex},
      {17, 9, 0, kJpxBadTileIndex},
      {17, 0, 0, kJpxUnknownProperty},
      {23, 0, 0, kJpxUnknownProperty},
      {63, 0, 0, kJpxUnsupportedProperty}};
  for (const auto& [id, tile, channel, result] : queries) {
    uint64_t value = 0;
    EXPECT_EQ(JpxLib_GetProperty(file.handle(), Id{id}, &value, tile, channel), result) << id;
  }
}

TEST(JpxProperties, OptionsReadBackAsTheyWereSet) {
  const Bytes data = Encode(kSpec);
  const JpxFile file(data);
  for (const Id flag : {Id::kWideSamples, Id::kBigEndianOutput, Id::kExpandOneBit}) {
    // Ends with 0, so each flag is off again before the next one is tried.
    for (const uint64_t value : {1, 0}) {
      ASSERT_EQ(file.Set(flag, value), kJpxOk);
      EXPECT_EQ(file.Get(flag), value) << static_cast<int>(flag);
    }
  }
  ASSERT_EQ(file.Set(Id::kWideSamples, 7), kJpxOk);
  // Flags are normalised: 7 reads back as 1.
  EXPECT_EQ(file.Get(Id::kWideSamples), 1u);

  // Callbacks and their user data, which the pause callback's checks both indices for.
  int user = 0;
  const JpxLib_OutputFn output = [](auto...) -> int32_t { return 0; };
  const JpxLib_PauseFn pause = [](auto...) -> int32_t { return 0; };
  const std::pair<Id, uint64_t> pointers[] = {{Id::kOutputFn, reinterpret_cast<uintptr_t>(output)},
                                              {Id::kOutputUser, reinterpret_cast<uintptr_t>(&user)},
                                              {Id::kPauseFn, reinterpret_cast<uintptr_t>(pause)},
                                              {Id::kPauseUser, reinterpret_cast<uintptr_t>(&user)}};
  for (const auto& [id, pointer] : pointers) {
    ASSERT_EQ(file.Set(id, pointer), kJpxOk);
    EXPECT_EQ(file.Get(id, 1, 3), pointer) << static_cast<int>(id);
  }
  uint64_t value = 1;
  // With four tiles and two components, 4 and 2 are the first indices out of range.
  EXPECT_EQ(JpxLib_GetProperty(file.handle(), Id::kPauseUser, &value, 4, 0), kJpxBadTileIndex);
  EXPECT_EQ(JpxLib_GetProperty(file.handle(), Id::kPauseFn, &value, 0, 2), kJpxBadComponentIndex);
  EXPECT_EQ(JpxLib_GetProperty(file.handle(), Id::kOutputUser, &value, 4, 2), kJpxOk);
  EXPECT_EQ(value, reinterpret_cast<uintptr_t>(&user));
}

TEST(JpxProperties, DeepSamplesComeInTheByteOrderAskedFor) {
  const Spec spec = {.image = {{0, 1}, {0, 1}}, .components = {{.depth = 9}, {.depth = 32}}};
  Spec coded = spec;
  coded.components[1].depth = 8;
  // The same coefficient under a depth of 32, whose exponents would not fit the quantisation
  // segment.
  const Bytes data =
      Overwrite(Encode(coded, {Plane(spec.image, 0x102), Plane(spec.image, 131)}), 45, U8(31));
  const JpxFile file(data);
  file.Set(Id::kBigEndianOutput, 1);
  Bytes delivered;
  file.Decode({}, [&](const uint8_t* samples, int channel, auto...) {
    // There is one sample per component: 9 bits take two bytes, 32 bits take four.
    delivered.insert(delivered.end(), samples, samples + (channel == 0 ? 2 : 4));
    return 0;
  });
  // 0x102, then 0x80000003, each with its highest byte first.
  EXPECT_EQ(delivered, U8(1, 2, 0x80, 0, 0, 3));
}

}  // namespace
}  // namespace jpx_test
