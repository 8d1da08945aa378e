/*
 * Encodes and decodes TIFF files in memory and checks pixels, tags, refusals, memory use and the
 * reads that a decode costs. The files come from three sources: the module's own encoder, libtiff
 * calls that write blocks as given or encode them, and bytes laid out by hand where libtiff would
 * not write the layout. The finished bytes go to a TiffFile, whose context the fixture's module
 * then queries or decodes. Expected pixels are listed lowest byte first, so a 32-bit color reads
 * blue, green, red, alpha.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "codec/icc/icc_module.h"
#include "codec/tiff/tiff_context.h"
#include "codec/tiff/tiff_module.h"
#include "core/streams/memory_stream.h"
#include "graphics/dib/cmyk.h"
#include "tests/support/codec/icc_profiles.h"
#include "tests/support/codec/image_decoding.h"
#include "tests/support/codec/image_files.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/counting_read.h"
#include "tests/support/graphics/bitmaps.h"

namespace {

using namespace codec_test;
using enum KV_DIBFormat;
using testing::ElementsAre;
using Tags = std::vector<std::pair<uint32_t, int>>;

// Copies the bytes out, so the result stays valid after the stream is gone.
Bytes Contents(IKV_MemoryStream& stream) {
  return {stream.GetBuffer(), stream.GetBuffer() + stream.GetSize()};
}

// A frame that libtiff writes around the given strips or tiles.
struct Frame {
  // The raw write calls bypass libtiff's codecs, so `blocks` must already hold data in the form
  // that the compression tag names. With separate planes the blocks run plane by plane: all of the
  // first plane, then the second.
  Bytes Build() const {
    const auto stream = KV_CreateMemoryStream(true);
    auto context = CCodec_TiffContext::Open(*stream, stream.get());
    TIFF* file = context->file();
    TIFFSetField(file, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(file, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(file, TIFFTAG_PHOTOMETRIC, photometric);
    // The values travel through C varargs as int, which suits tags that take one 16-bit or 32-bit
    // integer. Strings and arrays need pointers, hence the separate members for them. These tags
    // go first because libtiff checks the number of extra samples against the samples per pixel,
    // and copies 1 << bits entries from each part of a color map.
    for (const auto& [tag, value] : tags) TIFFSetField(file, tag, value);
    for (const auto& [tag, text] : texts) TIFFSetField(file, tag, text.c_str());
    // The optional tells a frame without the tag from one whose extra sample has the value 0,
    // which is a legal value of its own.
    if (extra_sample) TIFFSetField(file, TIFFTAG_EXTRASAMPLES, 1, &*extra_sample);
    // The three colors lie one after another, so 768 values give 256 entries, with green starting
    // at index 256 and blue at 512.
    if (const size_t entries = color_map.size() / 3)
      TIFFSetField(file, TIFFTAG_COLORMAP, &color_map[0], &color_map[entries],
                   &color_map[2 * entries]);
    // libtiff knows a file as tiled once a tile size has been set, so this choice has to follow
    // the tags.
    const auto write = TIFFIsTiled(file) ? TIFFWriteRawTile : TIFFWriteRawStrip;
    for (uint32_t i = 0; i < blocks.size(); ++i)
      write(file, i, const_cast<uint8_t*>(blocks[i].data()), blocks[i].size());
    // No call above writes the directory. That happens when the context closes the file, so the
    // stream must not be read before this.
    context.reset();
    return Contents(*stream);
  }

  int width;
  int height;
  int photometric;
  Tags tags;
  std::vector<Bytes> blocks;
  std::optional<uint16_t> extra_sample = {};
  std::vector<uint16_t> color_map = {};  // Red, then green, then blue.
  std::vector<std::pair<uint32_t, std::string>> texts = {};
};

// Puts the two sample tags ahead of `more`, so that Build sets them before any tag that depends on
// them.
Tags Samples(int count, int bits, Tags more = {}) {
  more.insert(more.begin(), {{TIFFTAG_SAMPLESPERPIXEL, count}, {TIFFTAG_BITSPERSAMPLE, bits}});
  return more;
}

// GoogleTest builds a new fixture for each test, so a profile set on `module` in one test does not
// reach another.
class Tiff : public testing::Test {
 protected:
  // An encoder's refusal comes back as an empty result, which tests can tell from a file, since a
  // file has at least a header.
  Bytes Encode(const CKV_DIBSource& bitmap, const CCodec_ImageAttributes* attributes = nullptr) {
    const auto stream = KV_CreateMemoryStream(true);
    const CKV_DIBSource* frame = &bitmap;
    return module.EncodeFrames(stream.get(), &frame, 1, &attributes) ? Contents(*stream) : Bytes();
  }
  std::unique_ptr<CKV_DIBitmap> Decode(const Bytes& file, KV_DIBFormat format) {
    return TiffFile(module, file).Decode(format);
  }
  // T has to be the type that libtiff hands back for the tag, such as uint16_t for the
  // compression. A missing tag fails the test but still returns a zero value.
  template <typename T>
  T Tag(const Bytes& file, uint32_t tag) {
    T value{};
    EXPECT_TRUE(module.GetTagValue(TiffFile(module, file).context(), 0, tag, &value));
    return value;
  }

  // `module` keeps a pointer to `icc`, so `icc` is declared first: it is then built before the
  // module and destroyed after it.
  CCodec_IccModule icc;
  CCodec_TiffModule module{&icc};
};

TEST_F(Tiff, EachFormatComesBackAndItsBitmapIsUnharmed) {
  for (const BitmapKind kind : AllBitmapKinds()) {
    SCOPED_TRACE(kind);
    // A width of 21 ends a 1-bit row inside a byte, as 21 = 2 * 8 + 5, and so also covers the
    // partial last byte.
    const auto bitmap = NoiseBitmap(21, 11, kind);
    const BitmapSnapshot before(*bitmap);
    const Bytes file = Encode(*bitmap);
    EXPECT_TRUE(BitmapSnapshot(*bitmap) == before);
    // Masks and CMYK bitmaps of fewer than 32 bits per pixel are refused; the other kinds must
    // give a file.
    ASSERT_EQ(file.empty(), bitmap->IsMask() || (bitmap->IsCmyk() && bitmap->bpp() < 32));
    if (file.empty()) continue;

    // CMYK pixels come back as colors, not as inks, and the fourth byte of kRgb32 carries no
    // color. Both sides are therefore reduced to three bytes per pixel before they are compared;
    // other kinds must match byte for byte.
    const bool as_rgb = bitmap->IsCmyk() || kind.format == kRgb32;
    const auto read = Decode(file, kind.format);
    ASSERT_TRUE(read);
    EXPECT_EQ(as_rgb ? PixelsOf(*BitmapOf(21, 11, kRgb32, PixelsOf(*read))->CloneToFormat(kRgb))
                     : PixelsOf(*read),
              as_rgb ? PixelsOf(*bitmap->CloneToFormat(kRgb)) : before.pixels);
    // A TIFF color map has no alpha, so a palette entry returns opaque whatever alpha it had.
    if (kind.format == k8bppRgb) {
      EXPECT_EQ(read->GetPaletteArgb(77), bitmap->GetPaletteArgb(77) | 0xFF000000);
    }
  }
}

TEST_F(Tiff, ChoosesACompressionThatSuitsTheDepth) {
  // The wanted value is kept where it suits the depth and replaced where it does not: at one bit 7
  // turns into 4, and in color 4 turns into 5. Decoding reports the value found in the file, which
  // shows what was really written.
  for (const auto& [format, wanted, chosen] : {std::tuple(k1bppRgb, 7, 4),
                                               {k1bppRgb, 3, 3},
                                               {k1bppRgb, 32946, 32946},
                                               {kRgb, 4, 5},
                                               {kRgb, 7, 7},
                                               {kRgb, 1, 1}}) {
    CCodec_ImageAttributes written, read;
    written.tiff_compression = wanted;
    written.tiff_jpeg_quality = 90;
    const Bytes file = Encode(*NoiseBitmap(20, 40, {format}), &written);
    EXPECT_TRUE(TiffFile(module, file).Decode(format, 0, {.attributes = &read}));
    EXPECT_EQ(read.tiff_compression, chosen);
  }
  // Without attributes the encoder picks for itself: 32773 for one bit, and a predictor of 2 for
  // color.
  EXPECT_EQ(Tag<uint16_t>(Encode(*NoiseBitmap(2, 2, {k1bppRgb})), TIFFTAG_COMPRESSION), 32773);
  EXPECT_EQ(Tag<uint16_t>(Encode(*NoiseBitmap(2, 2, {kRgb})), TIFFTAG_PREDICTOR), 2);
}

TEST_F(Tiff, ResolutionsAreWrittenInUnitsThatExist) {
  using enum ResolutionUnit;
  // TIFF has no unit of a meter, so 11851 per meter becomes 118.51 per centimeter and is rounded
  // to 119. With no unit, the Exif value is taken as per inch and rounded, 95.6 to 96; 4e9 does
  // not fit and is held at INT32_MAX. With neither, the result is 72 per inch.
  for (const auto& [unit, value, exif_value, read_unit, read_value] :
       {std::tuple(kInch, 300, 0.f, kInch, 300),
        {kCentimeter, 118, 0.f, kCentimeter, 118},
        {kMeter, 11851, 0.f, kCentimeter, 119},
        {kNone, -1, 0.f, kInch, 72},
        {kNone, -1, 95.6f, kInch, 96},
        {kNone, -1, 4e9f, kInch, INT32_MAX}}) {
    FullAttributes written, read;
    written.resolution_unit = unit;
    written.x_resolution = written.y_resolution = value;
    // The Exif resolution is set only for positive values, so the 0.f rows test attributes that
    // have none.
    if (exif_value > 0) written.holder.x = exif_value;
    written.author = "Ada";
    const Bytes bytes = Encode(*NoiseBitmap(2, 2, {kRgb}), &written);
    const TiffFile file(module, bytes);
    ASSERT_TRUE(file.Decode(kRgb, 0, {.attributes = &read}));
    EXPECT_EQ(std::pair(read.resolution_unit, read.x_resolution), std::pair(read_unit, read_value));
    EXPECT_EQ(LoadLE<uint16_t>(read.holder.image_tags.Find(TIFFTAG_ORIENTATION)->get()), 1);
    const char* author = nullptr;
    // The author is written to the software tag, so that is where the test looks for it.
    module.GetTagValue(file.context(), 0, TIFFTAG_SOFTWARE, &author);
    EXPECT_STREQ(author, "Ada");
  }
}

TEST_F(Tiff, NumbersPagesAppendsToAFileAndEmbedsAProfileOnce) {
  const auto inks = NoiseBitmap(300, 2, {kCmyk});
  const Bytes profile = InkProfile();
  const auto stream = KV_CreateMemoryStream(true);
  const CKV_DIBSource* frames[] = {inks.get(), inks.get()};
  // The profile is set once on the module, before the frames. The checks below find it applied to
  // frame 0 but not to frame 1.
  ASSERT_TRUE(module.SetIccProfile(profile.data(), profile.size()));
  ASSERT_TRUE(module.EncodeFrames(stream.get(), frames, 2));
  // The encoder is opened on a stream that already holds two frames; the frame count of 3 below
  // shows that they were kept.
  CCodec_TiffContext* encoder = module.CreateEncoder(stream.get(), 1);
  ASSERT_TRUE(module.EncodeFrame(encoder, NoiseBitmap(5, 5, {k8bppGray}).get()));
  // After a successful EncodeFrame the encoder still belongs to the caller. The failing call at
  // the end of this test differs.
  module.DestroyEncoder(encoder);

  const Bytes bytes = Contents(*stream);
  const TiffFile file(module, bytes);
  EXPECT_EQ(module.GetFrameCount(file.context()), 3);
  EXPECT_FALSE(file.Decode(k8bppRgb, 3));
  EXPECT_TRUE(file.Decode(k8bppRgb, 2));
  uint16_t page = 0, pages = 0;
  // The frame index counts from 0 and the stored page number from 1, so frame 1 is page 2 of 2.
  EXPECT_TRUE(module.GetTagValue2(file.context(), 1, TIFFTAG_PAGENUMBER, &page, &pages));
  EXPECT_THAT((std::array{page, pages}), ElementsAre(2, 2));
  // libtiff writes all the values of a tag through the pointers it is given, so a call with too
  // few pointers has to be refused. Frame 1 does have a page number, as just read; it is refused
  // here because one output cannot take both halves. A profile is a length and a pointer, and a
  // color map is three pointers.
  EXPECT_FALSE(module.GetTagValue(file.context(), 1, TIFFTAG_PAGENUMBER, &page));
  EXPECT_FALSE(module.GetTagValue(file.context(), 0, TIFFTAG_ICCPROFILE, &page));
  EXPECT_FALSE(module.GetTagValue2(file.context(), 0, TIFFTAG_COLORMAP, &page, &pages));

  // The last pixel is compared, so an error that builds up along a row or between rows would show.
  const Bytes last = PixelAt(*inks, 299, 1);
  // The fourth byte starts as 0xFF to match the opaque alpha of the decoded pixel.
  Bytes managed(4, 0xFF);
  void* transform = icc.CreateTransformToRgb(profile.data(), profile.size(), 4, kIccByteSamples,
                                             kIccPerceptual, 0);
  icc.TranslateScanline(transform, managed.data(), last.data(), 1);
  icc.DestroyTransform(transform);
  EXPECT_EQ(PixelAt(*file.Decode(kArgb, 0), 299, 1), managed);
  // Frame 1 has no profile, so its inks take the plain conversion. The big-endian load puts the
  // first ink in the top byte, where KV_CmykToArgb expects it.
  EXPECT_EQ(PixelAt(*file.Decode(kArgb, 1), 299, 1),
            LittleEndian(KV_CmykToArgb(LoadBE<uint32_t>(last.data()))));

  const AllocationScope scope;
  // A mask cannot be encoded, and the failing EncodeFrame releases the encoder itself. The caller
  // must not destroy it again; the count of live blocks shows that nothing is left.
  EXPECT_FALSE(module.EncodeFrame(module.CreateEncoder(stream.get(), 1),
                                  NoiseBitmap(1, 1, {k8bppMask}).get()));
  EXPECT_EQ(scope.live_blocks(), 0u);
}

TEST_F(Tiff, ReadsFramesOfOtherWriters) {
  const std::pair<uint32_t, int> planes = {TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE};
  const Tags tiles = {{TIFFTAG_TILEWIDTH, 16}, {TIFFTAG_TILELENGTH, 16}};
  // An entry holds a frame, the format to decode to and the bytes of its bottom right pixel. In
  // the first, 0x12 0x30 holds the 4-bit values 1, 2 and 3, so the last pixel is 3. A MinIsWhite
  // gray of 1 becomes 0xFE, and its extra sample 9 is dropped. For 16-bit inks the high byte,
  // second in the file, counts. The frame 17 wide takes its last column from the second tile,
  // hence 7.
  const std::tuple<Frame, KV_DIBFormat, Bytes> last_pixels[] = {
      {{3, 1, PHOTOMETRIC_MINISWHITE, Samples(1, 4), {{0x12, 0x30}}}, k8bppRgb, {3}},
      {{1, 1, PHOTOMETRIC_MINISWHITE, Samples(2, 8), {{1, 9}}, 0}, k8bppRgb, {0xFE}},
      {{1, 1, PHOTOMETRIC_RGB, Samples(4, 8), {{1, 2, 3, 9}}, 1}, kArgb, {3, 2, 1, 9}},
      {{1, 1, PHOTOMETRIC_RGB, Samples(4, 8, {planes}), {{10}, {20}, {30}, {9}}, 2},
       kArgb,
       {30, 20, 10, 9}},
      {{1, 1, PHOTOMETRIC_SEPARATED, Samples(4, 16), {{0, 10, 0, 20, 0, 30, 0, 40}}},
       kArgb,
       LittleEndian(KV_CmykToArgb(KV_MakeCmyk(10, 20, 30, 40)))},
      {{17, 2, PHOTOMETRIC_MINISBLACK, Samples(2, 8, tiles), {Bytes(512, 5), Bytes(512, 7)}, 2},
       kArgb,
       {7, 7, 7, 7}},
      {{1, 1, PHOTOMETRIC_MINISBLACK, {{TIFFTAG_SUBFILETYPE, 3}}, {{0x80}}}, k1bppRgb, {1}},
      // The rest are refused.
      {{1, 1, PHOTOMETRIC_MINISBLACK, {{TIFFTAG_SUBFILETYPE, 1}}, {{0x80}}}, k1bppRgb, {}},
      {{1, 1, PHOTOMETRIC_RGB, Samples(3, 4), {{1, 2}}}, kRgb, {}},
      {{1, 1, PHOTOMETRIC_MINISBLACK, Samples(1, 8, tiles), {Bytes(256)}}, k8bppRgb, {}},
  };
  for (const auto& [frame, format, expected] : last_pixels) {
    const auto bitmap = Decode(frame.Build(), format);
    // A failed decode is turned into empty bytes, so an empty expectation means that the frame
    // must be refused.
    EXPECT_EQ(bitmap ? PixelAt(*bitmap, frame.width - 1, frame.height - 1) : Bytes(), expected);
  }
  // The 4-bit values stay as indexes and the palette does the inverting: entry 1 is 15 - 1 = 14,
  // widened to 14 * 17 = 0xEE.
  EXPECT_EQ(Decode(std::get<Frame>(last_pixels[0]).Build(), k8bppRgb)->GetPaletteArgb(1),
            0xFFEEEEEE);

  // Red rises and blue falls, unlike any ramp of grays.
  std::vector<uint16_t> color_map(3 * 256);
  // Color map values have 16 bits, so the 8-bit color sits in the high byte. Green stays 0.
  for (uint16_t i = 0; i < 256; ++i) {
    color_map[i] = static_cast<uint16_t>(i << 8);
    color_map[512 + i] = static_cast<uint16_t>((255 - i) << 8);
  }
  const auto indexed = Decode(
      Frame{1, 1, PHOTOMETRIC_PALETTE, Samples(2, 8), {{1, 9}}, 0, color_map}.Build(), k8bppRgb);
  ASSERT_TRUE(indexed);
  EXPECT_EQ(PixelAt(*indexed, 0, 0), Bytes{1});
  // Entry 1 holds 0x0100, 0 and 0xFE00, whose high bytes are 1, 0 and 254. The second sample, 9,
  // has no part in the index.
  EXPECT_EQ(indexed->GetPaletteArgb(1), KV_MakeArgb(0xFF, 1, 0, 254));
}

TEST_F(Tiff, TextTagsOfAFrameReachTheAttributes) {
  Frame frame = {1, 1, PHOTOMETRIC_MINISBLACK, Samples(1, 8), {{7}}};
  frame.texts = {{TIFFTAG_IMAGEDESCRIPTION, "A lake"}, {TIFFTAG_MAKE, ""}, {TIFFTAG_MODEL, "K-2"}};
  const Bytes bytes = frame.Build();
  FullAttributes read;
  ASSERT_TRUE(TiffFile(module, bytes).Decode(k8bppRgb, 0, {.attributes = &read}));
  for (const auto& [tag, text] : frame.texts) {
    const auto* stored = read.holder.image_tags.Find(tag);
    ASSERT_TRUE(stored) << tag;
    // The attributes hold raw bytes, and comparing them as a C string requires that the terminator
    // was stored with the text.
    EXPECT_STREQ(reinterpret_cast<const char*>(stored->get()), text.c_str());
  }
  // A frame without them leaves no trace of the last one.
  frame.texts.clear();
  // `read` is used again on purpose: a value left from the first decode would still be found in
  // it.
  ASSERT_TRUE(TiffFile(module, frame.Build()).Decode(k8bppRgb, 0, {.attributes = &read}));
  EXPECT_FALSE(read.holder.image_tags.Find(TIFFTAG_MODEL));
}

TEST_F(Tiff, AFrameWithoutSampleTagsIsBilevel) {
  const Bytes bytes = Frame{9, 1, PHOTOMETRIC_MINISBLACK, {}, {{0x80, 0}}}.Build();
  const TiffFile file(module, bytes);
  uint16_t stored = 0;
  // TIFFGetField reports only tags that are set, unlike TIFFGetFieldDefaulted. These two checks
  // make sure that the file really lacks the tags, so that the 1 and 1 below come from the
  // defaults.
  ASSERT_FALSE(TIFFGetField(file.context()->file(), TIFFTAG_SAMPLESPERPIXEL, &stored));
  ASSERT_FALSE(TIFFGetField(file.context()->file(), TIFFTAG_BITSPERSAMPLE, &stored));
  int32_t width = 0, height = 0, components = 0, bits = 0;
  ASSERT_TRUE(module.LoadFrameInfo(file.context(), 0, &width, &height, &components, &bits));
  EXPECT_THAT((std::array{width, height, components, bits}), ElementsAre(9, 1, 1, 1));
}

TEST_F(Tiff, HonoursTheSizeAndPitchOfTheBitmap) {
  const Bytes bytes = Encode(*BitmapOf(1, 2, kRgb, {1, 2, 3, 4, 5, 6}));
  const TiffFile file(module, bytes);
  Bytes pixels(12, 9);
  CKV_DIBitmap bitmap;
  // The bitmap lies over `pixels` with a pitch of 6, so a row is 4 bytes of pixel and 2 of
  // padding. The padding must still be 9 afterwards, and the second row must start at byte 6.
  ASSERT_TRUE(bitmap.Create(1, 2, kArgb, pixels.data(), 6));
  ASSERT_TRUE(module.Decode(file.context(), &bitmap));
  EXPECT_THAT(pixels, ElementsAre(1, 2, 3, 255, 9, 9, 4, 5, 6, 255, 9, 9));
  // The file has two rows, and a bitmap with one is refused rather than filled in part.
  EXPECT_FALSE(module.Decode(file.context(), KV_NewBitmap(1, 1, kArgb).get()));
}

TEST_F(Tiff, OnlyABilevelFrameMayLoseItsLastThird) {
  const auto decodes = [&](int bits, KV_DIBFormat format, int sound_rows) {
    const Tags tags = Samples(1, bits, {{TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS}});
    // In PackBits a 0 byte announces one literal byte, so two zero bytes make one row of a single
    // byte. The strip should hold 100 rows and ends after `sound_rows` of them.
    const Frame frame = {1, 100, PHOTOMETRIC_MINISBLACK, tags, {Bytes(2 * sound_rows)}};
    return Decode(frame.Build(), format) != nullptr;
  };
  // Of 100 bilevel rows 33 may be missing but not 34. At 8 bits a single missing row fails the
  // frame.
  EXPECT_TRUE(decodes(1, k1bppRgb, 67));
  EXPECT_FALSE(decodes(1, k1bppRgb, 66));
  EXPECT_TRUE(decodes(8, k8bppRgb, 100));
  EXPECT_FALSE(decodes(8, k8bppRgb, 99));
}

// Only the rows of a block that lie inside the frame are decoded, and only they take memory:
// here one row of tiles of 4,096 by 4,096, in PackBits runs, some of them in planes.
TEST_F(Tiff, DecodesOnlyTheRowsOfATileInsideTheFrame) {
  constexpr int kSide = 4096;
  Bytes row;
  // The PackBits header 0x81 repeats the next byte 128 times, so 4096 / 128 = 32 runs pack a row
  // of 4,096 bytes into 64.
  for (int x = 0; x < kSide; x += 128) row.insert(row.end(), {0x81, 9});
  const Tags tiles = {{TIFFTAG_TILEWIDTH, kSide},
                      {TIFFTAG_TILELENGTH, kSide},
                      {TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS}};
  Tags planes = tiles;
  planes.emplace_back(TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
  // The blocks hold the data of one row although their tiles claim 4,096. Interleaved, four 8-bit
  // samples make that row four times as long and a 16-bit sample makes it twice as long; separate
  // planes take one block each.
  const std::pair<Frame, Bytes> frames[] = {
      {{1, 1, PHOTOMETRIC_RGB, Samples(4, 8, tiles), {Join({row, row, row, row})}, 2},
       {9, 9, 9, 9}},
      {{1, 1, PHOTOMETRIC_RGB, Samples(4, 8, planes), {row, row, row, row}, 2}, {9, 9, 9, 9}},
      {{1, 1, PHOTOMETRIC_MINISBLACK, Samples(1, 16, tiles), {Join({row, row})}}, {9, 9, 9, 255}},
      // libtiff's put routines make these.
      {{1, 1, PHOTOMETRIC_MINISBLACK, Samples(1, 8, tiles), {row}}, {9, 9, 9, 255}},
      {{1, 1, PHOTOMETRIC_RGB, Samples(3, 8, planes), {row, row, row}}, {9, 9, 9, 255}},
  };
  for (const auto& [frame, pixel] : frames) {
    const Bytes bytes = frame.Build();
    // Counting starts after the file is built, so only the decode is measured.
    const AllocationScope scope;
    const auto bitmap = Decode(bytes, kArgb);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(PixelAt(*bitmap, 0, 0), pixel);
    // A whole tile would take 16 MiB for one 8-bit sample and 64 MiB for four, far over this limit
    // of 1 MiB.
    EXPECT_LT(scope.peak_bytes(), size_t{1} << 20);
  }
}

// The JBIG decoder allocates the image that a block's header claims, before any of its data. The
// library stores JBIG data with its bits reversed under the usual fill order.
TEST_F(Tiff, RefusesAJbigBlockWhoseHeaderClaimsMoreThanTheBlock) {
  // Without the codec the decode would fail for that reason alone, and the refusals below would
  // prove nothing.
  if (!TIFFIsCODECConfigured(COMPRESSION_JBIG)) GTEST_SKIP() << "libtiff reads no JBIG here";
  const auto frame = [](uint8_t planes, uint32_t height) {
    Bytes header = {0, 0, planes, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 0};
    // The height is a big-endian number at byte 8 and has to be stored before the bits are
    // reversed.
    StoreBE<uint32_t>(&header[8], height);
    TIFFReverseBits(header.data(), static_cast<tmsize_t>(header.size()));
    const Tags tags = {{TIFFTAG_COMPRESSION, COMPRESSION_JBIG}};
    return Frame{1024, 16, PHOTOMETRIC_MINISWHITE, tags, {Join({header, Bytes(64)})}}.Build();
  };
  // The first header claims 0x7FFFFFFF rows for a frame of 16. The second has the right height but
  // claims 200 planes.
  for (const Bytes& bytes : {frame(1, 0x7FFF'FFFF), frame(200, 16)}) {
    EXPECT_FALSE(Decode(bytes, k1bppRgb));
    EXPECT_FALSE(Decode(bytes, kArgb));
  }
}

// Reading costs about the bytes: small strips come in a few large reads, the size is asked once,
// and a frame that fails at its last strip is not decoded again for another depth.
TEST_F(Tiff, ReadsItsFileInFewBlocksAndOnce) {
  constexpr int kRows = 20'000;
  const Tags packed = {{TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS}, {TIFFTAG_ROWSPERSTRIP, 1}};
  const Bytes small_strips =
      Frame{1, kRows, PHOTOMETRIC_MINISBLACK, Samples(1, 8, packed), {kRows, Bytes{0, 7}}}.Build();
  CountingRead small(small_strips);
  ASSERT_TRUE(TiffFile(module, KV_StreamPtr<IKV_FileRead>(&small)).Decode(k8bppRgb));
  // This allows one read for each 16 KiB of the file, where a read per strip would make 20,000.
  EXPECT_LE(small.reads, small_strips.size() / 16'384);
  EXPECT_LE(small.bytes, 3 * small_strips.size());
  EXPECT_EQ(small.size_queries, 1u);

  // Literal runs of 128 bytes, the last one cut short.
  constexpr int kWidth = 4096;
  Bytes row;
  // The header 127 announces 128 literal bytes, so a row takes 32 * 129 = 4,128 bytes and the file
  // cannot shrink below its pixels.
  for (int x = 0; x < kWidth; x += 128) row = Join({row, {127}, Noise(128, x)});
  std::vector<Bytes> strips(200, row);
  // One byte less in the last strip makes the decode fail, but only after the 199 strips before
  // it.
  strips.back().pop_back();
  const Bytes cut = Frame{kWidth, static_cast<int>(strips.size()), PHOTOMETRIC_MINISBLACK,
                          Samples(1, 8, packed), strips}
                        .Build();
  CountingRead counter(cut);
  const TiffFile file(module, KV_StreamPtr<IKV_FileRead>(&counter));
  EXPECT_FALSE(file.Decode(k8bppRgb));
  // The counter is set back to 0 so that the second decode is counted alone. Both decodes use the
  // same `file`, as the failure has to be remembered between them.
  const size_t first_pass = std::exchange(counter.bytes, 0);
  // More than nine tenths were read, which confirms that the first decode got as far as the end
  // before it failed.
  EXPECT_GT(first_pass, cut.size() * 9 / 10);
  EXPECT_FALSE(file.Decode(kArgb));
  EXPECT_LT(counter.bytes, cut.size() / 10);
}

TEST_F(Tiff, HandsOutRawStrips) {
  const Bytes bytes = Frame{2,
                            3,
                            PHOTOMETRIC_MINISBLACK,
                            Samples(1, 8, {{TIFFTAG_ROWSPERSTRIP, 1}}),
                            {{1, 2}, {3, 4}, {5, 6}}}
                          .Build();
  const TiffFile file(module, bytes);
  EXPECT_EQ(Output([&](auto... out) { return module.ReadRawData(file.context(), 0, out...); }),
            Bytes({1, 2, 3, 4, 5, 6}));
  uint32_t count = 0, *offsets = nullptr, *sizes = nullptr;
  // The second round passes in the arrays of the first. The caller frees the final pair with
  // KV_Free.
  for (int round = 0; round < 2; ++round)
    ASSERT_TRUE(module.ReadRawStrips(file.context(), 0, &count, &offsets, &sizes));
  // Offsets count from the start of the file, so the third one leads straight to the byte 5.
  EXPECT_THAT((std::array<uint32_t, 3>{count, sizes[2], bytes[offsets[2]]}), ElementsAre(3, 2, 5));
  KV_Free(offsets);
  KV_Free(sizes);
}

TEST_F(Tiff, RefusesToCutAnOffsetTo32Bits) {
  // A BigTIFF entry has 20 bytes: tag, type, a 64-bit count and a 64-bit value, which holds a
  // single offset in place.
  const auto entry = [](uint16_t tag, uint64_t value) {
    return LittleEndian(tag, uint16_t{TIFF_LONG8}, uint64_t{1}, value);
  };
  // Cut to 32 bits, both offsets would read 8, so a silent cut would return a plausible but wrong
  // place. The first must succeed and the second must be refused.
  for (const uint64_t offset : {uint64_t{8}, (uint64_t{1} << 32) + 8}) {
    // The header is 16 bytes long and its last field, 16, points just past it, where the count of
    // 4 entries stands. The eight zero bytes at the end say that no directory follows.
    const Bytes big_tiff = Join({ToBytes("II+"),
                                 {0, 8, 0, 0, 0},
                                 LittleEndian<int64_t, int64_t>(16, 4),
                                 entry(TIFFTAG_IMAGEWIDTH, 1),
                                 entry(TIFFTAG_IMAGELENGTH, 1),
                                 entry(TIFFTAG_STRIPOFFSETS, offset),
                                 entry(TIFFTAG_STRIPBYTECOUNTS, 1),
                                 Bytes(8)});
    const TiffFile file(module, big_tiff);
    ASSERT_TRUE(file.context());
    uint32_t count = 0, *offsets = nullptr, *sizes = nullptr;
    EXPECT_EQ(module.ReadRawStrips(file.context(), 0, &count, &offsets, &sizes), offset == 8);
    KV_Free(offsets);
    KV_Free(sizes);
  }
}

}  // namespace

// A little-endian file of one frame of 8-bit uncompressed tiles, written here because libtiff
// writes no tile under 16 by 16. There is more than one tile; `color_map` holds red, then green,
// then blue.
Bytes TiledFile(uint32_t width, uint32_t height, uint16_t photometric, uint16_t samples,
                uint32_t side, const std::vector<Bytes>& tiles,
                const std::vector<uint16_t>& color_map) {
  // The four zeros at the end hold the place of the directory's offset, which is known only after
  // all the data is written.
  Bytes file = {'I', 'I', 42, 0, 0, 0, 0, 0};
  const auto put = [&](uint32_t value, int size) {
    // Shifting the bytes out one by one gives little-endian order on any host.
    for (int i = 0; i < size; ++i) file.push_back(static_cast<uint8_t>(value >> 8 * i));
  };
  const auto here = [&] { return static_cast<uint32_t>(file.size()); };
  std::vector<uint32_t> offsets;
  for (const Bytes& tile : tiles) {
    offsets.push_back(here());
    file.insert(file.end(), tile.begin(), tile.end());
  }
  const uint32_t map_at = here();
  for (const uint16_t value : color_map) put(value, 2);
  const uint32_t bits_at = here();
  for (uint16_t i = 0; i < samples; ++i) put(8, 2);
  const uint32_t offsets_at = here();
  for (const uint32_t offset : offsets) put(offset, 4);
  const uint32_t counts_at = here();
  for (const Bytes& tile : tiles) put(static_cast<uint32_t>(tile.size()), 4);

  struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
  };
  // Types 3 and 4 are 16-bit and 32-bit numbers. An entry holds up to four bytes in place and
  // otherwise an offset: one or two sample depths fit, the two packed as 8 | 8 << 16, while three
  // or more are stored at `bits_at`. The tile arrays are given by offset, which would be wrong for
  // one tile, whose 4-byte value belongs in the entry.
  std::vector<Entry> entries = {{256, 4, 1, width},
                                {257, 4, 1, height},
                                {258, 3, samples,
                                 samples > 2    ? bits_at
                                 : samples == 2 ? 8 | 8 << 16
                                                : 8},
                                {259, 3, 1, COMPRESSION_NONE},
                                {262, 3, 1, photometric},
                                {277, 3, 1, samples},
                                {284, 3, 1, PLANARCONFIG_CONTIG},
                                {322, 4, 1, side},
                                {323, 4, 1, side},
                                {324, 4, static_cast<uint32_t>(tiles.size()), offsets_at},
                                {325, 4, static_cast<uint32_t>(tiles.size()), counts_at}};
  // Entries must ascend by tag. Seven of them, 256 to 284, come before 320, hence the position;
  // 332 is above them all and can go last.
  if (!color_map.empty())
    entries.insert(entries.begin() + 7, {320, 3, static_cast<uint32_t>(color_map.size()), map_at});
  if (photometric == PHOTOMETRIC_SEPARATED) entries.push_back({332, 3, 1, INKSET_CMYK});
  const uint32_t directory_at = here();
  // Fills in the place kept at bytes 4 to 7 of the header.
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(directory_at >> 8 * i);
  put(static_cast<uint32_t>(entries.size()), 2);
  for (const Entry& entry : entries) {
    put(entry.tag, 2);
    put(entry.type, 2);
    put(entry.count, 4);
    put(entry.value, 4);
  }
  // An offset of 0 ends the chain of directories.
  put(0, 4);
  return file;
}

// Small uncompressed tiles, read back against the pixels that went into them. The tiles cover
// more than the frame, whose right and bottom edges cut them.
TEST_F(Tiff, ReadsSmallUncompressedTiles) {
  // The three colors follow different curves, so swapped or shifted parts of the map would give
  // wrong pixels.
  std::vector<uint16_t> color_map(3 * 256);
  for (uint16_t i = 0; i < 256; ++i) {
    color_map[i] = static_cast<uint16_t>(i << 8);
    color_map[256 + i] = static_cast<uint16_t>((i ^ 0x5A) << 8);
    color_map[512 + i] = static_cast<uint16_t>((255 - i) << 8);
  }
  const struct {
    int photometric;
    int samples;
  } kKinds[] = {{PHOTOMETRIC_RGB, 3},
                {PHOTOMETRIC_MINISBLACK, 1},
                {PHOTOMETRIC_PALETTE, 1},
                {PHOTOMETRIC_SEPARATED, 4}};
  for (const int side : {8, 16}) {
    for (const auto& kind : kKinds) {
      // A side of 8 gives a frame of 19 by 13, covered by 3 by 2 tiles, or 24 by 16 pixels.
      const int width = 2 * side + 3, height = side + 5;
      const int across = (width + side - 1) / side, down = (height + side - 1) / side;
      std::vector<Bytes> tiles;
      for (int i = 0; i < across * down; ++i) tiles.push_back(Noise(side * side * kind.samples, i));
      const auto bitmap = Decode(
          TiledFile(width, height, kind.photometric, kind.samples, side, tiles,
                    kind.photometric == PHOTOMETRIC_PALETTE ? color_map : std::vector<uint16_t>{}),
          kArgb);
      ASSERT_TRUE(bitmap) << side << " " << kind.photometric;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // Tiles are numbered row by row. With a side of 8, the pixel at 18, 12 lies in tile 1 *
          // 3 + 2 = 5, at pixel 4 * 8 + 2 = 34 of it.
          const uint8_t* in =
              &tiles[y / side * across + x / side][(y % side * side + x % side) * kind.samples];
          uint32_t argb = 0;
          switch (kind.photometric) {
            case PHOTOMETRIC_RGB: argb = KV_MakeArgb(0xFF, in[0], in[1], in[2]); break;
            case PHOTOMETRIC_MINISBLACK: argb = KV_MakeArgb(0xFF, in[0], in[0], in[0]); break;
            case PHOTOMETRIC_PALETTE:
              argb = KV_MakeArgb(0xFF, in[0], in[0] ^ 0x5A, 255 - in[0]);
              break;
            default: argb = KV_CmykToArgb(KV_MakeCmyk(in[0], in[1], in[2], in[3]));
          }
          ASSERT_EQ(PixelAt(*bitmap, x, y), LittleEndian(argb))
              << side << " " << kind.photometric << " at " << x << ", " << y;
        }
      }
    }
  }
}

// A writer may give an uncompressed tile more bytes than it holds, after the first tile here;
// libtiff reads such tiles only from a mapped file, or when they are whole kibibytes.
TEST_F(Tiff, ReadsUncompressedTilesWithLongerByteCounts) {
  for (const uint32_t side : {16u, 32u, 64u}) {
    const uint32_t width = side + 3, height = side / 2 + 5;
    std::vector<Bytes> tiles;
    // The first tile has its exact size and the others 16 bytes more. For the three sides that
    // makes 272, 1,040 and 4,112 bytes, none of them whole kibibytes. The pixels still fill the
    // first side * side bytes.
    for (int i = 0; i < 4; ++i) tiles.push_back(Noise(side * side + (i ? 16 : 0), i));
    const auto bitmap =
        Decode(TiledFile(width, height, PHOTOMETRIC_MINISBLACK, 1, side, tiles, {}), kArgb);
    ASSERT_TRUE(bitmap) << side;
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        const uint8_t gray = tiles[y / side * 2 + x / side][y % side * side + x % side];
        ASSERT_EQ(PixelAt(*bitmap, x, y), Bytes({gray, gray, gray, 0xFF}))
            << side << " at " << x << ", " << y;
      }
    }
  }
}

// 16-bit gray in every compression that takes it, in strips and in tiles that the frame's edges
// cut, against libtiff's own decode of each strip or tile: the high byte, inverted for MinIsWhite.
TEST_F(Tiff, Reads16BitGrayAsLibtiffDecodesItsBlocks) {
  constexpr uint32_t kWidth = 67, kHeight = 45;
  std::vector<uint16_t> image(kWidth * kHeight);
  const Bytes grain = Noise(image.size());
  // The sum can reach 66 * 900 + 44 * 300 + 255 = 72,855, which the cast wraps to 7,319. That does
  // not matter to the test, as it compares two decodes of the file and not the file with this
  // formula.
  for (uint32_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<uint16_t>(i % kWidth * 900 + i / kWidth * 300 + grain[i]);
  const struct {
    uint32_t width, height;  // of a tile; 0 for strips of `height` rows
  } kBlocks[] = {{16, 16}, {32, 16}, {64, 64}, {0, 7}};

  for (const uint16_t photometric : {PHOTOMETRIC_MINISBLACK, PHOTOMETRIC_MINISWHITE}) {
    for (const uint16_t compression :
         {COMPRESSION_NONE, COMPRESSION_PACKBITS, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE}) {
      for (const auto& block : kBlocks) {
        SCOPED_TRACE(testing::Message() << photometric << " " << compression << " " << block.width
                                        << " x " << block.height);
        const auto stream = KV_CreateMemoryStream(true);
        {
          // The inner scope ends the writer, and so completes the file, before the stream is read.
          const auto writer = CCodec_TiffContext::Open(*stream, stream.get());
          TIFF* file = writer->file();
          TIFFSetField(file, TIFFTAG_IMAGEWIDTH, kWidth);
          TIFFSetField(file, TIFFTAG_IMAGELENGTH, kHeight);
          TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, 16);
          TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, 1);
          TIFFSetField(file, TIFFTAG_PHOTOMETRIC, photometric);
          TIFFSetField(file, TIFFTAG_COMPRESSION, compression);
          const uint32_t width = block.width ? block.width : kWidth;
          if (block.width) {
            TIFFSetField(file, TIFFTAG_TILEWIDTH, block.width);
            TIFFSetField(file, TIFFTAG_TILELENGTH, block.height);
          } else {
            TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, block.height);
          }
          // `i` counts blocks row by row, the order in which libtiff numbers them. A strip is as
          // wide as the frame, so the inner loop runs once for it.
          for (uint32_t top = 0, i = 0; top < kHeight; top += block.height) {
            for (uint32_t left = 0; left < kWidth; left += width, ++i) {
              // The buffer starts as zeros, so the part of a block outside the frame has a defined
              // value.
              std::vector<uint16_t> samples(width * block.height);
              for (uint32_t y = 0; y < block.height && top + y < kHeight; ++y) {
                for (uint32_t x = 0; x < width && left + x < kWidth; ++x)
                  samples[y * width + x] = image[(top + y) * kWidth + left + x];
              }
              const tmsize_t size = static_cast<tmsize_t>(2 * samples.size());
              ASSERT_EQ(block.width ? TIFFWriteEncodedTile(file, i, samples.data(), size)
                                    : TIFFWriteEncodedStrip(file, i, samples.data(), size),
                        size);
            }
          }
        }
        const Bytes bytes = Contents(*stream);
        const auto bitmap = Decode(bytes, kArgb);
        ASSERT_TRUE(bitmap);

        // A second context on the same bytes lets libtiff decode the blocks itself, as the measure
        // for the module's result.
        const TiffFile reference(module, bytes);
        TIFF* file = reference.context()->file();
        const uint32_t width = block.width ? block.width : kWidth;
        std::vector<uint16_t> samples(width * block.height);
        const auto size = static_cast<tmsize_t>(2 * samples.size());
        for (uint32_t top = 0, i = 0; top < kHeight; top += block.height) {
          for (uint32_t left = 0; left < kWidth; left += width, ++i) {
            // The last strip has 45 - 6 * 7 = 3 rows, so libtiff returns fewer bytes than the
            // buffer holds. The check therefore asks for more than 0 and not for the full size.
            ASSERT_GT(block.width ? TIFFReadEncodedTile(file, i, samples.data(), size)
                                  : TIFFReadEncodedStrip(file, i, samples.data(), size),
                      0);
            for (uint32_t y = 0; y < block.height && top + y < kHeight; ++y) {
              for (uint32_t x = 0; x < width && left + x < kWidth; ++x) {
                // The high byte is taken first and then inverted: 0x1234 gives 0x12, and 0xED for
                // MinIsWhite.
                auto gray = static_cast<uint8_t>(samples[y * width + x] >> 8);
                if (photometric == PHOTOMETRIC_MINISWHITE) gray = 0xFF - gray;
                ASSERT_EQ(PixelAt(*bitmap, left + x, top + y), Bytes({gray, gray, gray, 0xFF}))
                    << "at " << left + x << ", " << top + y;
              }
            }
          }
        }
      }
    }
  }
}

// A frame costs what it holds, whichever it is and however many frames the file has.
TEST_F(Tiff, MemoryForAFrameFollowsTheFrame) {
  const auto picture = NoiseBitmap(64, 64, {kRgb});
  const auto peak_bytes = [&](int frames, uint16_t frame) {
    const std::vector<const CKV_DIBSource*> bitmaps(frames, picture.get());
    const auto stream = KV_CreateMemoryStream(true);
    EXPECT_TRUE(module.EncodeFrames(stream.get(), bitmaps.data(), frames, nullptr));
    const Bytes bytes = Contents(*stream);
    // The encoder's memory and the file's bytes are allocated before this, so the peak belongs to
    // opening and decoding.
    const AllocationScope scope;
    EXPECT_TRUE(TiffFile(module, bytes).Decode(kArgb, frame));
    return scope.peak_bytes();
  };
  const size_t alone = peak_bytes(1, 0);
  // One frame alone sets the measure, and a file of 32 may cost at most a quarter more. Frame 0
  // would show a cost of the frames after it, and frame 31 a cost of those before it.
  EXPECT_LT(peak_bytes(32, 0), alone * 5 / 4);
  EXPECT_LT(peak_bytes(32, 31), alone * 5 / 4);
}

// A byte count that passes the end of the file asks for no block of its size.
TEST_F(Tiff, RawDataThatPassesTheEndOfTheFileIsNotAllocated) {
  Bytes bytes = Frame{
      2,
      2,
      PHOTOMETRIC_MINISBLACK,
      Samples(1, 8, {{TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS}}),
      {{1, 2, 3,
        4}}}.Build();
  // The edits below use little-endian loads and stores, which suit only a file in that order.
  ASSERT_EQ(bytes[0], 'I');
  const uint32_t directory = LoadLE<uint32_t>(&bytes[4]);
  for (uint16_t i = 0; i < LoadLE<uint16_t>(&bytes[directory]); ++i) {
    // The directory starts with a 2-byte count, followed by entries of 12 bytes: tag at 0, type at
    // 2, count at 4 and value at 8.
    uint8_t* entry = &bytes[directory + 2 + 12 * i];
    if (LoadLE<uint16_t>(entry) == TIFFTAG_STRIPBYTECOUNTS) {
      // The count may have been written as a 16-bit number, so the type is set to 32 bits for the
      // new value to be read whole. With one strip, the value stands in the entry itself.
      StoreLE<uint16_t>(entry + 2, TIFF_LONG);
      StoreLE<uint32_t>(entry + 8, 0x7FFF'FFFF);
    }
  }
  const TiffFile file(module, bytes);
  // The limit starts after the file is opened, so it applies to the raw read alone.
  const ScopedAllocationLimit limit(1 << 20);
  EXPECT_FALSE(Output([&](auto... out) { return module.ReadRawData(file.context(), 0, out...); }));
  // The refusal must come from a check of the size: had the read asked for the 2 GiB, the limit
  // would have recorded a failure.
  EXPECT_FALSE(limit.failed());
}
