/*
 * Builds small BMP files in memory and checks the pixels, palettes, attributes, results and error
 * texts that the push decoder gives for them. BmpFile turns header fields into bytes, and Decode
 * pushes these through one module twice, whole and cut up, and requires equal outcomes. One case
 * drives a module by hand instead, in the order Start, Input, ReadHeader, LoadImage, Finish.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "codec/bmp/bmp_module.h"
#include "tests/support/codec/image_decoding.h"
#include "tests/support/codec/image_files.h"
#include "tests/support/core/allocation.h"

namespace {

using namespace codec_test;
using enum BmpCompression;
using testing::ElementsAre;

// The tables fill these fields by position or by designators in declaration order, so reordering
// them breaks the tests. A negative height means that the top row comes first.
struct BmpFile {
  Bytes Build() const {
    Bytes info = LittleEndian(header_size, width, height, uint16_t{1}, bits, compression, 0, 2835,
                              5670, colors_used, 0);
    info = Join({info, masks});
    // Masks follow the first 40 bytes, inside a longer header or behind a short one. The resize
    // pads up to the declared size and never cuts; a size of 200 or more, such as UINT32_MAX, is
    // only declared.
    if (header_size < 200) info.resize(std::max<size_t>(info.size(), header_size));
    if (bits <= 8) info.resize(info.size() + 4 * (colors_used ? colors_used : 1 << bits), 0x11);
    return Join({ToBytes("BM"), LittleEndian<int, int, int>(0, 0, 14 + info.size()), info, data});
  }

  int32_t width = 1;
  int32_t height = -1;
  uint16_t bits = 8;
  BmpCompression compression = kNone;
  Bytes data = {};
  Bytes masks = {};
  uint32_t header_size = 40;
  uint32_t colors_used = 0;
};

// Also checks that the cutting of the input makes no difference.
DecodedImage Decode(const Bytes& file, CCodec_ImageAttributes* attributes = nullptr) {
  CCodec_BmpModule module;
  const DecodedImage whole = PushBmp(module, file, {.attributes = attributes});
  EXPECT_TRUE(whole == PushBmp(module, file, {1}));
  return whole;
}

TEST(Bmp, WidensEveryKindOfPixel) {
  // Pixels come out blue first. 0x8321 under the masks 0xF, 0xF0 and 0xF000 gives red 1, green 2
  // and blue 8, each moved to the top of its byte: 16, 32 and 128. A ten-bit field keeps its upper
  // eight bits, so 0x203 becomes 128. Alpha is 255 where the file has no mask for it.
  const std::pair<BmpFile, Bytes> cases[] = {
      {{10, -1, 1, kNone, {0xA0, 0x40, 0, 0}}, {1, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
      {{3, -1, 4, kNone, {0x12, 0x30, 0, 0}}, {1, 2, 3}},
      {{1, 2, 8, kNone, {1, 0, 0, 0, 2, 0, 0, 0}, {}, 64}, {2, 1}},
      {{1, -2, 24, kNone, {1, 2, 3, 0, 4, 5, 6, 0}}, {1, 2, 3, 4, 5, 6}},
      {{1, -1, 16, kNone, {0xFF, 0x7F, 0, 0}}, {248, 248, 248}},
      {{1, -1, 16, kBitFields, {0x21, 0x83, 0, 0}, LittleEndian(0xF, 0xF0, 0xF000)}, {128, 32, 16}},
      {{1, -1, 32, kBitFields, LittleEndian(0x10), LittleEndian(0x1F, 0, 0xFFC00)},
       {0, 0, 135, 255}},
      {{1, -1, 32, kBitFields, LittleEndian(0x80C00), LittleEndian(0x1F, 0, 0xFFC00), 52},
       {128, 0, 0, 255}},
      {{2, -1, 32, kBitFields, LittleEndian(8, 1), LittleEndian(1, 2, 4, 8), 124},
       {0, 0, 0, 255, 0, 0, 255, 0}},
  };
  for (const auto& [file, pixels] : cases) EXPECT_EQ(Decode(file.Build()).pixels, pixels);
}

TEST(Bmp, ReadsPalettesAndAttributes) {
  const Bytes core = Join({ToBytes("BM"),
                           LittleEndian(0, 0, 0, 12),
                           {1, 0, 1, 0, 1, 0, 1, 0},
                           {1, 2, 3, 4, 5, 6},
                           {0x80, 0, 0, 0}});
  EXPECT_THAT(Decode(core).palette, ElementsAre(0xFF030201, 0xFF060504));
  EXPECT_THAT(Decode(core).pixels, ElementsAre(1));
  CCodec_ImageAttributes read;
  EXPECT_EQ(Decode(BmpFile{.compression = kRle8}.Build(), &read).palette.size(), 256u);
  EXPECT_EQ(std::tuple(read.x_resolution, read.y_resolution, read.bmp_compression),
            std::tuple(2835, 5670, 1));
}

TEST(Bmp, FollowsRunsAndDeltas) {
  constexpr uint8_t x = kUnwritten;
  // An end-of-line code fills the row with zeros, and so does the end of the data for a row
  // already begun, while rows never reached stay unwritten. The delta 1, 2 moves from column 1 of
  // row 0 to column 2 of row 2. The 4-bit runs of six and five pixels are cut at the width of 4.
  const std::pair<BmpFile, Bytes> cases[] = {
      {{4, -3, 8, kRle8, {1, 7, 0, 3, 1, 2, 3, 0, 0, 0, 2, 9, 0, 1}},
       {7, 1, 2, 3, 9, 9, 0, 0, x, x, x, x}},
      {{4, -3, 8, kRle8, {1, 7, 0, 2, 1, 2, 1, 5, 0, 1}}, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0}},
      {{4, -2, 4, kRle4, {0, 4, 0x12, 0x34, 0, 0, 6, 0x56, 0, 1}}, {1, 2, 3, 4, 5, 6, 5, 6}},
      {{4, -1, 4, kRle4, {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 0, 1}}, {1, 2, 3, 4}},
  };
  for (const auto& [file, pixels] : cases) {
    const DecodedImage image = Decode(file.Build());
    EXPECT_EQ(image.result, PushResult::kDone);
    EXPECT_EQ(image.pixels, pixels);
  }
}

TEST(Bmp, FailuresHaveTheirTexts) {
  constexpr std::string_view kCorrupt = "The Bmp File Is Corrupt";
  const std::pair<BmpFile, std::string_view> cases[] = {
      {{.header_size = 16}, "Unsupported Bmp File"},
      {{.compression = kRle8, .header_size = 108}, "Unsupported Bmp File"},
      {{.colors_used = 300}, kCorrupt},
      {{.bits = 2}, kCorrupt},
      {{.width = 0}, kCorrupt},
      {{.height = INT32_MIN}, kCorrupt},
      {{.compression = kBitFields}, kCorrupt},
      {{.width = 8192, .height = 8192, .bits = 32, .compression = kRle8}, kCorrupt},
      {{.bits = 4, .compression = kRle8}, kCorrupt},
      {{.bits = 24, .compression = kRle4}, kCorrupt},
      {{.compression = kRle4}, kCorrupt},
      {{.width = 1 << 30, .bits = 1}, kCorrupt},
      {{.width = 1 << 30}, ""},
      {{.width = 1 << 24}, "Out Of Memory"},
      {{.compression = kRle8, .data = {5, 0}}, kCorrupt},
      {{.bits = 4, .compression = kRle4, .data = {9, 0}}, kCorrupt},
      {{.compression = kRle8, .data = {0, 0, 0, 0}}, kCorrupt},
      {{.compression = kRle8, .data = {0, 2, 0, 1}}, "The Bmp File Is Corrupt Or Not Supported"},
  };
  // One row of 1 << 24 8-bit pixels is far above this limit, so that case ends in Out Of Memory
  // whatever the machine has.
  const ScopedAllocationLimit limit(1 << 20);
  for (const auto& [file, text] : cases) {
    const DecodedImage image = Decode(file.Build());
    EXPECT_EQ(image.result, PushResult::kError) << text;
    EXPECT_EQ(image.error, text);
  }
  EXPECT_EQ(Decode(ToBytes("BA and a long tail")).error, "Not A Bmp Image");
  EXPECT_EQ(Decode(BmpFile{.header_size = UINT32_MAX}.Build()).result, PushResult::kNeedsInput);
  // Beyond its first 40 bytes, a 48-byte header has room for only two of the three four-byte
  // masks.
  EXPECT_EQ(Decode(BmpFile{1, 1, 16, kBitFields, {}, {}, 48}.Build()).result,
            PushResult::kMissingMasks);
  {
    CCodec_BmpModule without_callbacks;
    const Bytes file = BmpFile().Build();
    CCodec_DecodeHandle* handle = without_callbacks.Start(nullptr);
    without_callbacks.Input(handle, file.data(), file.size());
    int32_t number = 0;
    bool top_down = false;
    const uint32_t* palette = nullptr;
    EXPECT_EQ(without_callbacks.ReadHeader(handle, &number, &number, &top_down, &number, &number,
                                           &palette),
              PushResult::kDone);
    // The header can be read with no callbacks set, but the image cannot be loaded. Finish still
    // follows the error to end the handle.
    EXPECT_EQ(without_callbacks.LoadImage(handle), PushResult::kError);
    without_callbacks.Finish(handle);
  }
  Bytes far = BmpFile().Build();
  // The data offset is at bytes 10 to 13, so a 1 in byte 12 adds 65,536 to it and points far
  // behind the file.
  far[12] = 1;
  EXPECT_EQ(Decode(far).error, "The Bmp File Is Corrupt, Unexpected Stream Offset");
}

}  // namespace
