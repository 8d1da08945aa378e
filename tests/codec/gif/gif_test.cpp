/*
 * Builds GIF files byte by byte, pushes them through the incremental decoder and checks pixels,
 * row order, palettes, metadata and error texts. Tests that need only the result go through
 * Decode. Two others drive the handle themselves, in the order the module needs: Start, Input,
 * ReadHeader, LoadFrameInfo to walk the records, LoadFrame for the pixels, then Finish, with
 * callbacks set before LoadFrameInfo. A step that answers kNeedsInput is repeated after more
 * Input.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "codec/gif/gif_module.h"
#include "tests/support/codec/image_decoding.h"
#include "tests/support/codec/image_files.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/string_printers.h"

namespace {

using namespace codec_test;
using testing::ElementsAre;

constexpr uint8_t kLocalTable = 0x80, kInterlaced = 0x40;
// A graphic control extension. The packed byte 0b01001 sets the transparency bit and, from bit 2
// up, disposal method 2. The delay is little-endian, 7 + 1 * 256 = 263, and the transparent index
// is 5.
const Bytes kControl = {'!', 0xF9, 4, 0b01001, 7, 1, 5, 0};

// The frame fills its screen. The descriptor takes edges, not sizes: its last two numbers are
// right and bottom. No trailer byte is added, so the decoder has to cope with input that just
// ends.
Bytes OneFrame(int width, int height, const Bytes& data, uint8_t packed_fields = 0) {
  return Join(
      {GifHeader(width, height), GifDescriptor({0, 0, width, height}, packed_fields), data});
}

// Also checks that the cutting of the input makes no difference.
DecodedGif Decode(const Bytes& file, int32_t frame = 0,
                  CCodec_ImageAttributes* attributes = nullptr) {
  CCodec_GifModule module;
  const DecodedGif whole = PushGif(module, file, {.attributes = attributes}, frame);
  EXPECT_TRUE(whole == PushGif(module, file, {1}, frame));
  return whole;
}

TEST(Gif, ExpandsWhatAnEncoderWrote) {
  for (const int min_code_size : {2, 5, 8}) {
    // The run of 9000 equal pixels makes the decoder meet codes for the very table entry it is
    // still defining.
    Bytes pixels = Join({Noise(15000), Bytes(9000, 1), CompressibleData(6000)});
    // An index must fit the code size: for 2 the mask is 3, which leaves 0 to 3.
    for (uint8_t& pixel : pixels) pixel &= (1 << min_code_size) - 1;
    for (const bool clear_when_full : {true, false}) {
      // Each width divides 30000, so the last row is full: 3 gives 10000 rows, 1000 gives 30 and
      // 150 gives 200.
      for (const auto& [width, block_size] : {std::pair(3, 255u), {1000, 1}, {150, 11}}) {
        const Bytes data = GifImageData(pixels, {min_code_size, clear_when_full, true, block_size});
        EXPECT_EQ(Decode(OneFrame(width, 30000 / width, data)).frame.pixels, pixels)
            << min_code_size << " " << clear_when_full << " " << width;
      }
    }
  }
}

TEST(Gif, DeliversEachRowOnceEvenWhenTheDataEndsEarlyOrLate) {
  const auto decode = [](int height, size_t pixels, bool end_code, uint8_t packed_fields) {
    const Bytes data = GifImageData(Bytes(pixels, 9), {.end_code = end_code});
    const DecodedImage frame = Decode(OneFrame(2, height, data, packed_fields)).frame;
    EXPECT_EQ(frame.result, PushResult::kDone);
    return frame;
  };
  // The passes start at rows 0, 4, 2 and 1 with steps of 8, 8, 4 and 2. The data holds 99 pixels
  // where 20 fit, and the surplus must add no row.
  EXPECT_THAT(decode(10, 99, true, kInterlaced).rows, ElementsAre(0, 8, 4, 2, 6, 1, 3, 5, 7, 9));
  // Three pixels fill row 0 and half of row 2, which is next because there is no row 4. Without an
  // end code, the rest of row 2 and all of row 1 arrive as zeros.
  const DecodedImage blanked = decode(3, 3, false, kInterlaced);
  EXPECT_THAT(blanked.rows, ElementsAre(0, 2, 1));
  EXPECT_THAT(blanked.pixels, ElementsAre(9, 9, 0, 0, 9, 0));
  // After an end code the half-filled row 1 is padded with a zero and delivered, but row 2 never
  // comes and keeps kUnwritten.
  EXPECT_THAT(decode(3, 3, true, 0).pixels, ElementsAre(9, 9, 9, 0, kUnwritten, kUnwritten));
}

TEST(Gif, TakesNoDataAfterTheLastPixel) {
  // Codes of 3 bits: clear, 3, clear, then 7, which no table holds yet and would fail the frame.
  const Bytes pixel_block = {2, 0b00011100, 0b00001111};
  // 8000 full sub-blocks, 256 bytes each with the length byte, and a terminator: 2048001 bytes
  // that the frame has to leave alone.
  Bytes rest(256 * 8000, 0xFF);
  for (size_t size = 0; size < rest.size(); size += 256) rest[size] = 255;
  rest.push_back(0);
  const Bytes head = Join({GifHeader(1, 1), GifDescriptor({0, 0, 1, 1}), {2}});
  const Bytes file = Join({head, pixel_block, rest});

  CCodec_GifModule module;
  module.SetCallbacks({.input_position = [](void*, uint32_t*) {},
                       .frame_start = [](auto...) { return true; },
                       .scanline_ready =
                           [](void* pixels, int32_t, const uint8_t* indices) {
                             // The frame is one pixel, so the first index is the whole row. The
                             // pointer is the one given to Start.
                             static_cast<Bytes*>(pixels)->push_back(*indices);
                           }});
  Bytes pixels;
  CCodec_DecodeHandle* handle = module.Start(&pixels);
  int32_t number = 0;
  const uint8_t* palette = nullptr;
  module.Input(handle, file.data(), file.size());
  ASSERT_EQ(module.ReadHeader(handle, &number, &number, &number, &palette, &number),
            PushResult::kDone);
  ASSERT_EQ(module.LoadFrameInfo(handle, &number), PushResult::kDone);
  // The record walk has used up the input, so the frame asks for its data again. The test resumes
  // at head.size(), the first sub-block, just past the minimum code size.
  ASSERT_EQ(module.LoadFrame(handle, 0), PushResult::kNeedsInput);
  module.Input(handle, &file[head.size()], file.size() - head.size());
  EXPECT_EQ(module.LoadFrame(handle, 0), PushResult::kDone);
  EXPECT_EQ(module.GetAvailableInput(handle), rest.size());
  EXPECT_THAT(pixels, ElementsAre(3));
  module.Finish(handle);
}

TEST(Gif, ListsTheFramesThatLieOnTheScreen) {
  const Bytes pixel = GifImageData(Bytes{3});
  const Bytes plain_text = Join({{'!', 1, 12}, Bytes(12), {1, ',', 0}});
  // Tables and sub-blocks are laced with ';' and ',', which elsewhere mean trailer and descriptor.
  // The walk must skip them by length, or it would stop early or count false frames. The first
  // descriptor starts at column 4 of a screen with columns 0 to 3, so its frame gets no number.
  const Bytes file = Join({GifHeader(4, 4),
                           kControl,
                           GifDescriptor({4, 0, 5, 1}, kLocalTable),
                           ToBytes(";;;,,,"),
                           {2, 1, ';', 0},  // outside
                           GifDescriptor({0, 0, 1, 1}),
                           pixel,  // 0
                           kControl,
                           plain_text,
                           GifDescriptor({0, 0, 1, 1}),
                           pixel,  // 1
                           kControl,
                           {0x55, '!', 0xFF, 1, ';', 0},
                           GifDescriptor({2, 3, 3, 4}, kLocalTable),
                           Bytes(6, 8),
                           pixel,  // 2
                           ToBytes(";,")});
  // A control extension serves only the next graphic. The first is spent on the frame outside the
  // screen and the second on the plain text block, so neither reaches frame 0 or 1.
  EXPECT_EQ(Decode(file, 0).transparent_index, -1);
  EXPECT_EQ(Decode(file, 1).transparent_index, -1);
  EXPECT_THAT(Decode(file, 1).frame.palette, ElementsAre(0xFF010203, 0xFF040506));

  CCodec_ImageAttributes attributes;
  // A stray byte and an application extension do not use up the third control, so it reaches frame
  // 2. The ',' behind the trailer starts no fourth frame.
  const DecodedGif last = Decode(file, 2, &attributes);
  EXPECT_EQ(last.frame_count, 3);
  EXPECT_EQ(std::tuple(last.transparent_index, last.delay, last.disposal_method),
            std::tuple(5, 263, 2));
  EXPECT_THAT(last.frame.palette, ElementsAre(0xFF080808, 0xFF080808));
  EXPECT_THAT(last.frame.pixels, ElementsAre(3));
  EXPECT_EQ(std::tuple(attributes.gif_left, attributes.gif_top, attributes.aspect_ratio),
            std::tuple(2, 3, 49.f));

  ForEachAllocationFailure([&](const AllocationScope& scope) {
    CCodec_GifModule module;
    const DecodedImage frame = PushGif(module, file, {}, 2).frame;
    EXPECT_TRUE(frame.pixels == Bytes{3} || frame.error == "Out Of Memory" ||
                scope.requests() == 1);
    // Checked while the module still lives, so it may hold nothing back after a decode, whether
    // that worked or not.
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

TEST(Gif, TheLastCommentGivesAuthorAndTime) {
  const auto read = [](const Bytes& blocks) {
    CCodec_ImageAttributes attributes;
    // The comments stand behind the frame, yet the attributes carry them. The earlier comment 'x'
    // must leave no trace.
    Decode(Join({OneFrame(1, 1, GifImageData(Bytes{0})),
                 {'!', 0xFE, 1, 'x', 0, '!', 0xFE},
                 blocks,
                 {0}}),
           0, &attributes);
    return std::string(attributes.author.c_str()) + "|" + attributes.time;
  };
  // The lengths are octal: \5 is 5, \24 is 20, \25 is 21. A closing block of 20 bytes is the time
  // and the text before it the author; 21 bytes in one block are all author, and 5 bytes give
  // neither.
  EXPECT_EQ(read(ToBytes("\5Grace\24twenty letters here.")), "Grace|twenty letters here.");
  EXPECT_EQ(read(ToBytes("\25only one long remark.")), "only one long remark.|");
  EXPECT_EQ(read(ToBytes("\5short")), "|");
}

TEST(Gif, FailuresHaveTheirTexts) {
  const Bytes pixel = GifImageData(Bytes{0});
  // {2, 0} holds no code at all, while 0xFF begins with the 3-bit code 7, which no table holds
  // yet. A minimum code size of 9 fails with an empty text. 60000 by 60000 is 3.6 billion pixels,
  // more than a signed 32-bit number can count.
  const std::pair<Bytes, std::string_view> cases[] = {
      {ToBytes("GIF90a"), "Not A Gif Image"},
      {OneFrame(0, 1, pixel), "No Image Header Info"},
      {Join({GifHeader(1, 1), GifDescriptor({0, 0, 0, 1}), pixel}), "Out Of Memory"},
      {OneFrame(1, 1, {2, 0}), "Decode Image Data Error"},
      {OneFrame(1, 1, {2, 1, 0xFF, 0}), "Decode Image Data Error"},
      {OneFrame(1, 1, {9, 1, 0, 0}), ""},
      {OneFrame(60000, 60000, pixel), "Error Read Record Position Data"},
  };
  for (const auto& [file, text] : cases) {
    const DecodedImage frame = Decode(file).frame;
    EXPECT_EQ(frame.result, PushResult::kError) << text;
    EXPECT_EQ(frame.error, text);
  }
}

TEST(Gif, TheRecordWalkResumesAndFramesWaitForIt) {
  const Bytes frame = Join({GifDescriptor({0, 0, 1, 1}), GifImageData(Bytes{0})});
  const Bytes file = Join({GifHeader(1, 1), frame, kControl, frame});
  CCodec_GifModule module;
  CCodec_DecodeHandle* handle = module.Start(nullptr);
  int32_t number = 0;
  const uint8_t* palette = nullptr;
  size_t fed = 0;
  const auto feed_up_to = [&](size_t end) {
    // Bytes the handle has not taken yet are handed over again, so the new input starts that far
    // before `fed`.
    const size_t start = fed - module.GetAvailableInput(handle);
    module.Input(handle, &file[start], (fed = end) - start);
  };
  feed_up_to(file.size() - 2);
  ASSERT_EQ(module.ReadHeader(handle, &number, &number, &number, &palette, &number),
            PushResult::kDone);
  EXPECT_EQ(module.LoadFrameInfo(handle, &number), PushResult::kError) << "no callbacks";

  module.SetCallbacks({.input_position = [](void*, uint32_t*) {},
                       .frame_start = [](auto...) { return true; },
                       .scanline_ready = [](auto...) {}});
  EXPECT_EQ(module.LoadFrameInfo(handle, &number), PushResult::kNeedsInput);
  // Frame 0 is already complete in the input, but no frame loads until the walk has reached the
  // end.
  EXPECT_EQ(module.LoadFrame(handle, 0), PushResult::kError);
  feed_up_to(file.size());
  EXPECT_EQ(module.LoadFrameInfo(handle, &number), PushResult::kDone);
  EXPECT_EQ(number, 2);
  EXPECT_FALSE(module.IsFrameTransparent(handle, 0));
  EXPECT_TRUE(module.IsFrameTransparent(handle, 1));
  module.SetCallbacks(
      {.input_position = [](void*, uint32_t*) {}, .scanline_ready = [](auto...) {}});
  EXPECT_EQ(module.LoadFrame(handle, 0), PushResult::kError) << "no frame_start";
  module.SetCallbacks({.input_position = [](void*, uint32_t*) {},
                       .frame_start = [](auto...) { return true; },
                       .scanline_ready = [](auto...) {}});
  EXPECT_EQ(module.LoadFrame(handle, 0), PushResult::kNeedsInput);
  // Frame 0 is under way and waiting for data, so asking for another frame in between is an error.
  EXPECT_EQ(module.LoadFrame(handle, 1), PushResult::kError);
  EXPECT_STREQ(module.GetLastError(), "Decode Image Data Error");
  module.Finish(handle);
}

}  // namespace
