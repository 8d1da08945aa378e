/*
 * Builds small JPEG 2000 files from chosen samples and boxes, decodes them through the module and
 * compares the bytes, with expected RGB pixels written blue first. Decoder owns the file and the
 * context; its constructor reads the image info from which Decode sizes its buffer. Single pixels
 * cover colour conversion, and a larger picture checks that whole, striped and scanline decoding
 * agree. The rest covers refused destinations, downscaling, resolution and failed allocations.
 */
#include "codec/jpx/jpx_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "codec/jpx/decode_context.h"
#include "tests/support/codec/icc_profiles.h"
#include "tests/support/core/allocation.h"
#include "tests/support/jpx/encoder.h"

namespace jpx_test {
namespace {

using testing::ElementsAre;

// Fills the output before decoding, so that bytes the decoder leaves alone can be told apart.
constexpr uint8_t kUntouched = 0xEE;
const Bytes kGrey = EnumeratedColour(17);
const Bytes kSrgb = EnumeratedColour(16);
const Bytes kSycc = EnumeratedColour(18);

enum Mode { kOutputLayout, kComponentLayout, kRaw };

class Decoder {
 public:
  // The target size is set before the context is created, because the image info read here already
  // reflects the scale. The height goes in negated, so scaled cases also cover a negative target.
  // `data_` outlives the context, which the destructor body releases first.
  Decoder(Bytes data, Mode mode = kOutputLayout, int32_t target_size = 0) : data_(std::move(data)) {
    module.SetTargetSize(target_size, -target_size);
    context = module.CreateDecoder(data_.data(), static_cast<uint32_t>(data_.size()), mode == kRaw,
                                   mode == kOutputLayout);
    uint32_t components = 0;
    int32_t output_components = 0;
    module.GetImageInfo(context, &width, &height, &components, &output_components, &resolution);
    pitch = width * (mode == kOutputLayout ? output_components : components);
  }
  ~Decoder() { module.DestroyDecoder(context); }

  // Empty on failure.
  Bytes Decode(const uint8_t* channel_map = nullptr) {
    Bytes pixels(height * pitch, kUntouched);
    return module.Decode(context, pixels.data(), height, pitch, channel_map) ? pixels : Bytes();
  }

  CCodec_JpxModule module;
  CCodec_JpxDecodeContext* context = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t pitch = 0;
  KV_ResolutionInfo resolution;

 private:
  const Bytes data_;
};

// A file of one pixel.
Bytes Pixel(const Bytes& header, ComponentSpec type, const std::vector<int64_t>& samples) {
  const Spec spec = {.image = {{0, 1}, {0, 1}},
                     .components = std::vector(samples.size(), type),
                     .coding = {.levels = 0}};
  Planes planes;
  for (const int64_t sample : samples) planes.emplace_back(spec.image, sample);
  return Jp2File(Encode(spec, planes), header);
}

// A precision byte holds the depth minus one: 7 means 8 bits, 0 one bit, 11 twelve and 19 twenty.
// Values run entry by entry, and columns deeper than 8 bits take two or three bytes.
Bytes Palette(int entries, const Bytes& precisions, const Bytes& values) {
  return Box("pclr", Join({U16(entries), U8(precisions.size()), precisions, values}));
}

TEST(JpxModule, ConvertsEveryKindOfPixel) {
  // After the count of 4 come triples of channel, type and association: channel 0 is opacity for
  // the whole image, and channels 1 to 3 are red, green and blue.
  const Bytes alpha_first = Box("cdef", U16(4, 0, 1, 0, 1, 0, 1, 2, 0, 2, 3, 0, 3));
  const Bytes three_colours = Palette(3, U8(7, 7, 7), U8(1, 2, 3, 100, 90, 200, 7, 8, 9));
  // Signed samples move up by half their range, so -1 of 8 bits becomes 127. A 4-bit 15 is shifted
  // to 240, yet a 1-bit 1 becomes 255. At 20 bits, 0x40000 * 255 / 0xFFFFF = 63.75 gives 63. Red
  // of sYCC (100, 90, 200) is 100 + 1.402 * 72 = 200.9, which 8-bit input rounds to 201 and deeper
  // input cuts to 200. An empty result means that decoding is refused.
  const std::tuple<const char*, Bytes, Mode, Bytes> cases[] = {
      {"sRGB", Pixel(kSrgb, {}, {1, 2, 3}), kOutputLayout, U8(3, 2, 1)},
      {"CMYK", Pixel(EnumeratedColour(12), {}, {1, 2, 3, 4}), kOutputLayout, U8(1, 2, 3, 4)},
      {"opacity dropped", Pixel(Join({kSrgb, alpha_first}), {}, {9, 1, 2, 3}), kOutputLayout,
       U8(3, 2, 1)},
      {"opacity kept", Pixel(Join({kSrgb, alpha_first}), {}, {9, 1, 2, 3}), kComponentLayout,
       U8(3, 2, 1, 9)},
      {"unspecified", Pixel(kGrey, {.depth = 16}, {0xFFFF, 1}), kComponentLayout,
       U8(255, kUntouched)},
      {"1 bit", Pixel(kGrey, {.depth = 1}, {1}), kOutputLayout, U8(255)},
      {"4 bits", Pixel(kGrey, {.depth = 4}, {15}), kOutputLayout, U8(240)},
      {"signed", Pixel(kSrgb, {8, true}, {-128, -1, 127}), kOutputLayout, U8(255, 127, 0)},
      {"signed 12 bits", Pixel(kSrgb, {12, true}, {-2048, -1, 2047}), kOutputLayout,
       U8(255, 127, 0)},
      {"20 bits", Pixel(kSrgb, {.depth = 20}, {0, 0x40000, 0xFFFFF}), kOutputLayout,
       U8(255, 63, 0)},
      {"sYCC", Pixel(kSycc, {}, {100, 90, 200}), kOutputLayout, U8(33, 62, 201)},
      {"deep sYCC", Pixel(kSycc, {.depth = 12}, {1600, 1440, 3200}), kOutputLayout,
       U8(32, 61, 200)},
      {"sYCC of 20 bits", Pixel(kSycc, {.depth = 20}, {100 << 12, 90 << 12, 200 << 12}),
       kOutputLayout, U8(32, 61, 200)},
      {"index clamped", Pixel(Join({kSrgb, three_colours}), {}, {200}), kOutputLayout, U8(9, 8, 7)},
      {"deep index", Pixel(Join({kSrgb, three_colours}), {.depth = 10}, {1}), kOutputLayout,
       U8(200, 90, 100)},
      {"1-bit index", Pixel(Join({kSrgb, three_colours}), {.depth = 1}, {1}), kOutputLayout,
       U8(200, 90, 100)},
      {"sYCC palette", Pixel(Join({kSycc, three_colours}), {}, {1}), kOutputLayout,
       U8(33, 62, 201)},
      {"1-bit column", Pixel(Join({kGrey, Palette(1, U8(0), U8(1))}), {}, {0}), kOutputLayout,
       U8(255)},
      {"deep column", Pixel(Join({kGrey, Palette(1, U8(11), U16(0x800))}), {}, {0}), kOutputLayout,
       U8(127)},
      {"column of 20 bits", Pixel(Join({kGrey, Palette(1, U8(19), U8(8, 0, 0))}), {}, {0}),
       kOutputLayout, U8(127)},
      {"raw index", Pixel(Join({kSrgb, three_colours}), {.depth = 2}, {2}), kRaw, U8(2)},
      {"raw sRGB", Pixel(kSrgb, {}, {1, 2, 3}), kRaw, U8(3, 2, 1)},
      {"raw and unspecified", Pixel(kGrey, {}, {1, 2, 3}), kRaw, U8(1, 2, 3)},
      {"profile without a transform", Pixel(IccColour(IccProfile("RGB ")), {}, {1, 2, 3}),
       kOutputLayout, U8(3, 2, 1)},
      {"CMYK profile", Pixel(IccColour(IccProfile("CMYK", "prtr")), {}, {1, 2, 3, 4}),
       kOutputLayout, U8(1, 2, 3, 4)},
      {"YCbr profile", Pixel(IccColour(IccProfile("YCbr")), {}, {1, 2, 3}), kOutputLayout, U8(1)},
      {"GRAY profile", Pixel(IccColour(IccProfile("GRAY")), {}, {1, 2, 3}), kOutputLayout, U8(1)},
      {"Lab profile", Pixel(IccColour(IccProfile("Lab ", "abst")), {}, {1, 2, 3}), kOutputLayout,
       U8(1, 2, 3)},
      {"XYZ profile", Pixel(IccColour(IccProfile("XYZ ")), {}, {1, 2, 3}), kOutputLayout, {}},
      {"too few channels", Pixel(kSrgb, {}, {1, 2}), kOutputLayout, {}},
  };
  for (const auto& [name, data, mode, expected] : cases)
    EXPECT_EQ(Decoder(data, mode).Decode(), expected) << name;
}

TEST(JpxModule, RawComponentsFollowTheCallersMap) {
  Decoder decoder(Pixel(kSrgb, {}, {1, 2, 3}), kRaw);
  // Entry i of the map is the output position of component i: sample 1 goes to byte 1, sample 2 to
  // byte 2 and sample 3 to byte 0. Position 3 lies outside a three-byte pixel, so the second map
  // is refused.
  EXPECT_EQ(decoder.Decode(U8(1, 2, 0).data()), U8(3, 1, 2));
  EXPECT_EQ(decoder.Decode(U8(1, 3, 0).data()), Bytes());
}

TEST(JpxModule, AnRgbProfileIsAppliedAtEveryDepth) {
  const Bytes profile = codec_test::WideRgbProfile();
  CCodec_IccModule icc;
  void* transform =
      icc.CreateTransformToRgb(profile.data(), static_cast<uint32_t>(profile.size()), 3, 1, 0, 0);
  // The transform overwrites the three zeros; 51 is the opacity, which must pass through
  // unconverted.
  Bytes expected = U8(0, 0, 0, 51);
  icc.TranslateScanline(transform, expected.data(), U8(153, 119, 102).data(), 1);
  icc.DestroyTransform(transform);

  const Bytes header =
      Join({IccColour(profile), Box("cdef", U16(4, 0, 0, 1, 1, 0, 2, 2, 0, 3, 3, 1, 0))});
  EXPECT_EQ(Decoder(Pixel(header, {}, {153, 119, 102, 51}), kComponentLayout).Decode(), expected);
  // The same colour at 12 bits: 153 / 255 * 4095 = 2457, and so on. The default layout drops the
  // opacity, which leaves three bytes.
  const Bytes deep = Decoder(Pixel(header, {.depth = 12}, {2457, 1911, 1638, 819})).Decode();
  ASSERT_EQ(deep.size(), 3u);
  for (size_t i = 0; i < deep.size(); ++i) EXPECT_NEAR(deep[i], expected[i], 2);

  const Bytes wide =
      Decoder(Pixel(header, {.depth = 20}, {153 << 12, 119 << 12, 102 << 12, 51 << 12})).Decode();
  ASSERT_EQ(wide.size(), 3u);
  for (size_t i = 0; i < wide.size(); ++i) EXPECT_NEAR(wide[i], expected[i], 2);

  // The other classes of profile keep their samples; only CMYK needs no excuse.
  for (const auto& [space, channels, excused] : {std::tuple("GRAY", 1, true),
                                                 {"GRAY", 3, true},
                                                 {"YCbr", 3, true},
                                                 {"Lab ", 3, true},
                                                 {"CMYK", 4, false}}) {
    const Decoder decoder(
        Pixel(IccColour(IccProfile(space)), {}, std::vector<int64_t>(channels, 5)));
    const std::string text = decoder.context->report.text.data();
    EXPECT_EQ(text.ends_with(" yet\n"), excused) << space << ' ' << text;
  }
}

TEST(JpxModule, UnequalChannelsLeaveTheLeadingOnes) {
  // The second and third components have half the width of the first and cannot be combined with
  // it. One byte per pixel remains, the first component's own sample and not a converted colour.
  const Spec spec = {.components = {{}, {.step_x = 2}, {.step_x = 2}}};
  const std::vector<int64_t> luma = MakePicture(spec)[0].values;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Decoder(Jp2File(Encode(spec), kSycc)).Decode(), Bytes(luma.begin(), luma.end()));
  EXPECT_THAT(testing::internal::GetCapturedStdout(),
              testing::HasSubstr("Channels 2 - 3 are not decoded."));
}

TEST(JpxModule, WholeEqualsStripesEqualsScanlines) {
  for (const auto& first_tile :
       {std::optional<jpx::Area>(), {{{0, 4}, {0, 170}}}, {{{0, 4}, {0, UINT32_MAX}}}}) {
    // 6 x 520 pixels that start off the origin, at column 1 and row 3. The given tiles split them
    // at column 4, and the height of 170 also splits them at rows 170, 340 and 510.
    const Spec spec = {.image = {{1, 7}, {3, 523}},
                       .first_tile = first_tile,
                       .components = kThreeComponents,
                       .coding = {.component_transform = true}};
    const Planes picture = MakePicture(spec);
    Bytes expected;
    for (size_t i = 0; i < spec.image.size(); ++i)
      Append(expected, U8(picture[2].values[i], picture[1].values[i], picture[0].values[i]));
    Decoder decoder(Encode(spec, picture));
    const int32_t pitch = decoder.pitch;
    const auto row = [&](const uint8_t* start) {
      return start ? Bytes(start, start + pitch) : Bytes();
    };

    // Into a ring of 7 rows that runs upward, with scanlines read in between.
    Bytes ring(7 * pitch);
    CKV_Pause pause;
    // Starting at the last ring row with a negative pitch puts image row y in ring row 6 - y % 7.
    // Row 499 has 499 % 7 = 2 and lands in ring row 4.
    ASSERT_TRUE(decoder.module.StartProgressiveDecode(decoder.context, &ring[6 * pitch], 7, -pitch,
                                                      nullptr));
    const auto scanlines =
        decoder.module.CreateScanlineDecoder(decoder.context, pitch + 2, nullptr);
    ASSERT_TRUE(scanlines);
    // At each pause the ring holds the 7 rows before `end`, 493 to 499 the first time. The
    // scanline decoder then reads the whole picture from row 0, which must not disturb the
    // progressive decode. At 520 the rows are complete, but it takes one more call to report the
    // end.
    for (const int end : {500, 520}) {
      EXPECT_EQ(decoder.module.ContinueDecode(decoder.context, &pause), JpxDecodeStatus::kPaused);
      for (int y = end - 7; y < end; ++y)
        EXPECT_EQ(row(&ring[(6 - y % 7) * pitch]), row(&expected[y * pitch])) << y;
      for (int y = 0; y < 520; ++y)
        ASSERT_EQ(row(scanlines->ReadScanline(y)), row(&expected[y * pitch])) << y;
      EXPECT_EQ(scanlines->ReadScanline(520), nullptr);
    }
    EXPECT_EQ(decoder.module.ContinueDecode(decoder.context, &pause), JpxDecodeStatus::kFinished);
    EXPECT_EQ(decoder.Decode(), expected);
  }
}

TEST(JpxModule, RefusesDestinationsThatAreTooSmall) {
  Decoder decoder(Encode({}));
  Bytes pixels(decoder.pitch);
  // No rows, a row one byte short, and the same shortfall with a negative pitch, whose magnitude
  // counts. No progressive decode has been started, so ContinueDecode fails as well.
  for (const auto& [rows, pitch] :
       {std::pair(0, decoder.pitch), {1, decoder.pitch - 1}, {1, 1 - decoder.pitch}})
    EXPECT_FALSE(decoder.module.Decode(decoder.context, pixels.data(), rows, pitch, nullptr));
  EXPECT_EQ(decoder.module.ContinueDecode(decoder.context, nullptr), JpxDecodeStatus::kFailed);
  EXPECT_FALSE(decoder.module.CreateScanlineDecoder(decoder.context, decoder.pitch - 1, nullptr));
}

TEST(JpxModule, ScalesLargeImagesDownToTheTarget) {
  const auto open = [](uint32_t width, uint32_t height, int32_t target) {
    Bytes data = Encode({});
    // The image size is at byte 8 of the codestream, after two markers, a length and a capability
    // field of two bytes each; the tile size is at byte 24. Changing both keeps a single tile over
    // the image. The pixels are not decoded, so the coded data need not match.
    for (const int field : {8, 24})
      std::copy_n(U32(width, height).begin(), 8, data.begin() + field);
    Decoder decoder(data, kOutputLayout, target);
    return std::array<int64_t, 2>{decoder.module.GetDownScaleFactor(decoder.context),
                                  decoder.width};
  };
  // The factor is the largest power of two that keeps both sides at or above the target: 2 gives
  // 2000 x 1500, while 4 would give a height of 750. The 300 x 300 image stays whole despite its
  // small target.
  EXPECT_THAT(open(4000, 3000, 1000), ElementsAre(2, 2000));
  EXPECT_THAT(open(4000, 3000, 5000), ElementsAre(1, 4000));
  EXPECT_THAT(open(300, 300, 10), ElementsAre(1, 300));
  EXPECT_THAT(open(65536, 65536, 256), ElementsAre(256, 256));
}

TEST(JpxModule, TheHorizontalResolutionIsX) {
  // The box stores vertical before horizontal, as numerator and denominator, then the two
  // exponents. Vertical is 3780 * 0.0254 = 96 per inch; horizontal is 11811 / 10 * 10 = 11811 per
  // metre, or 300 per inch.
  const Bytes box = Box("res ", Box("resd", Join({U16(3780, 1, 11811, 10), U8(0, 1)})));
  const auto [x, y, stored] = Decoder(Pixel(Join({kGrey, box}), {}, {0})).resolution;
  EXPECT_EQ(std::tuple(x, y, stored), std::tuple(300, 96, 11811.0f));
}

TEST(JpxModule, SurvivesEveryFailedAllocation) {
  const Bytes data = Pixel(Join({kSrgb, Palette(1, U8(7, 7, 7), U8(1, 2, 3))}), {}, {0});
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    // The Decoder is a temporary, destroyed with its context at the end of this statement, before
    // blocks are counted.
    const Bytes pixels = Decoder(data).Decode();
    EXPECT_EQ(pixels, scope.failed() ? Bytes() : U8(3, 2, 1));
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

}  // namespace
}  // namespace jpx_test
