// What an inline image costs: about its own bytes, whatever it shares with others, and no decoding
// to find where its data ends.
#include <string>
#include <utility>
#include <vector>

#include "pdf/page/form_object.h"
#include "pdf/page/image_object.h"
#include "pdf/page/interpreter/jpeg_extent.h"
#include "tests/pdf/page/content_fixture.h"
#include "tests/support/codec/jpeg_encoder.h"
#include "tests/support/core/allocation.h"
#include "tests/support/pdf/glyph_list.h"

namespace {

using testing::SizeIs;

constexpr std::string_view kFont =
    "1 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";

// A frame of `width` x `height` gray or colour samples with a scan of a few bytes, and none of the
// tables that decoding it would need.
std::string BareJpeg(uint16_t width, uint16_t height, uint8_t components) {
  std::string frame = {'\xFF', '\xD8', '\xFF', '\xC0', 0, static_cast<char>(8 + 3 * components), 8};
  for (const uint16_t size : {height, width})
    frame += {static_cast<char>(size >> 8), static_cast<char>(size)};
  frame += static_cast<char>(components);
  std::string scan = {'\xFF', '\xDA', 0, static_cast<char>(6 + 2 * components),
                      static_cast<char>(components)};
  for (uint8_t i = 1; i <= components; ++i) {
    frame += {static_cast<char>(i), '\x11', 0};
    scan += {static_cast<char>(i), 0};
  }
  scan += {0, 63, 0};
  // Entropy-coded data with a stuffed 0xFF, a restart marker and "EI" in it.
  return frame + scan +
         std::string(
             "\x12\xFF\x00\x34"
             "EI\xFF\xD0\x34",
             9) +
         "\xFF\xD9";
}

std::string Repeat(const std::string& piece, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// Images that name a direct space of the resources refer to one copy of it, so what each holds
// does not grow with the space; and each holds one dictionary, not a second copy of it.
TEST_F(ContentTest, InlineImagesReferToTheSpaceTheyNameAndHoldOneDictionary) {
  constexpr size_t kImages = 1000;
  const auto bytes_held = [&](size_t lookup_size) {
    Objects("1 0 obj << /ColorSpace << /Cs1 [/Indexed /DeviceRGB 255 <" +
            std::string(2 * lookup_size, '7') + ">] >> >> endobj");
    CPDF_Dictionary* resources = pdf_->Dict(1);
    const CPDF_Stream* stream = Content(Repeat("BI /W 1 /H 1 /BPC 8 /CS /Cs1 ID x EI\n", kImages));
    const AllocationScope scope;
    const auto content = Parse(stream, resources);
    EXPECT_EQ(CountOf<CPDF_ImageObject>(*content), kImages);
    const CPDF_Image& image = *First<CPDF_ImageObject>(*content, kImages - 1)->image();
    EXPECT_EQ(image.inline_dictionary(), image.stream()->GetDict());
    const CPDF_Array* space = image.stream()->GetDict()->GetArray("ColorSpace");
    EXPECT_TRUE(space && std::cmp_equal(space->GetStringAt(3).GetLength(), lookup_size));
    EXPECT_EQ(ImageData(*First<CPDF_ImageObject>(*content)), "x");
    return scope.live_bytes();
  };
  const size_t small = bytes_held(3), large = bytes_held(768);
  EXPECT_LT(large, small + 4 * 768);
  EXPECT_LT(small, kImages * 1536);
}

// An inline image's dictionary is its stream's until one of its own is set, which replaces the
// last; a copy of the image takes a copy of the one it has; and loading the image again goes back
// to its stream's.
TEST_F(ContentTest, AnInlineImageTakesADictionaryOfItsOwn) {
  const auto content = Parse("BI /W 1 /H 1 /BPC 8 /CS /G ID x EI");
  CPDF_Image& image = *First<CPDF_ImageObject>(*content)->image();
  const auto own = [&](std::string_view text) {
    return PDF_Cast<CPDF_Dictionary>(Dict(text)->Clone());
  };
  image.SetInlineDict(own("<< /Note (first) >>"));
  EXPECT_EQ(image.inline_dictionary()->GetStringView("Note"), "first");
  image.SetInlineDict(own("<< /Note (second) >>"));
  const PDF_ImageHandle copy = image.Clone();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->inline_dictionary()->GetStringView("Note"), "second");
  EXPECT_NE(copy->inline_dictionary(), image.inline_dictionary());
  EXPECT_EQ(copy->stream()->GetDict()->GetInteger("Width"), 1);
  image.SetInlineDict(nullptr);
  EXPECT_EQ(image.inline_dictionary(), image.stream()->GetDict());
  EXPECT_TRUE(copy->LoadImage(copy->stream(), /*is_inline=*/true));
  EXPECT_EQ(copy->inline_dictionary(), copy->stream()->GetDict());
}

TEST(JpegExtent, EndsAtTheEndOfImageMarker) {
  const std::vector<uint8_t> samples(48 * 16 * 3, 0x80);
  const std::vector<uint8_t> kFiles[] = {
      EncodeJpeg(samples, 48, {.space = JCS_RGB, .components = 3}),
      EncodeJpeg(samples, 48, {.space = JCS_RGB, .components = 3, .progressive = true}),
      EncodeJpeg(samples, 48, {.space = JCS_RGB, .components = 3, .comment_size = 300}),
  };
  for (const std::vector<uint8_t>& file : kFiles) {
    std::vector<uint8_t> data = file;
    data.insert(data.end(), {' ', 'E', 'I', 0xFF, 0xD9});
    const std::optional<pdf::JpegExtent> extent = pdf::FindJpegExtent(data);
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->size, file.size());
    EXPECT_EQ(extent->samples_per_line, 48);
    EXPECT_EQ(extent->lines, 16);
    EXPECT_EQ(extent->components, 3);
    for (size_t cut : {size_t{1}, size_t{30}, file.size() - 1})
      EXPECT_FALSE(pdf::FindJpegExtent(std::span(file).first(cut))) << cut;
  }
  const std::string bare = BareJpeg(3, 2, 1);
  EXPECT_EQ(pdf::FindJpegExtent(CKV_ByteStringView(bare + "EI").span())->size, bare.size());
}

// Data without a matching EI ends where its markers say, though the frame claims 768 MB of samples.
TEST_F(ContentTest, JpegDataWithoutAMatchingEIIsNotDecodedToFindItsEnd) {
  Objects(std::string(kFont));
  const std::string jpeg = BareJpeg(16000, 16000, 3);
  const std::string text =
      "BT /F 10 Tf BI /W 16000 /H 16000 /BPC 8 /CS /RGB /F /DCT ID " + jpeg + "EI(x) Tj ET";
  const CPDF_Stream* stream = Content(text);
  const AllocationScope scope;
  const auto content = Parse(stream, Dict("<< /Font << /F 1 0 R >> >>"));
  ASSERT_EQ(CountOf<CPDF_ImageObject>(*content), 1u);
  EXPECT_EQ(ImageData(*First<CPDF_ImageObject>(*content)), jpeg);
  EXPECT_THAT(CollectGlyphs(*content), SizeIs(1));
  EXPECT_LT(scope.peak_bytes(), size_t{1} << 20);
}

// Each image without a matching EI hands back what follows its JPEG, and the images in that are
// ended by their markers at once: searched again to the end of the content, each would read and
// copy all that is left, a cost that grows with the square of the images (16,000 requests here,
// against about 21 for each image when it is not).
TEST_F(ContentTest, JpegImagesInWhatAnotherHandedBackAreNotSearchedToTheEndAgain) {
  Objects(std::string(kFont));
  constexpr size_t kImages = 400;
  const std::string image = "BI /W 3 /H 2 /BPC 8 /CS /G /F /DCT ID " + BareJpeg(3, 2, 1) + "EI\n";
  const CPDF_Stream* stream = Content("BT /F 10 Tf " + Repeat(image + "(x) Tj\n", kImages) + "ET");
  const AllocationScope scope;
  const auto content = Parse(stream, Dict("<< /Font << /F 1 0 R >> >>"));
  EXPECT_EQ(CountOf<CPDF_ImageObject>(*content), kImages);
  EXPECT_THAT(CollectGlyphs(*content), SizeIs(kImages));
  EXPECT_LT(scope.requests(), 12'000u);
}

// A form drawn under two states in turn is read again as its recording says, and every such draw
// shares each inline image that the recording keeps: 200 draws of 4 KB of data held 1.19 MB when
// each draw copied it, and hold 190 KB, mostly the draws' own form objects.
TEST_F(ContentTest, FormsDrawnAgainShareTheInlineImagesTheyRecorded) {
  constexpr size_t kDraws = 200;
  Objects(std::string(kFont));
  const CPDF_Stream* form =
      pdf_->AddStream("<< /Subtype /Form /BBox [0 0 1 1] >>",
                      "BI /W 4096 /H 1 /BPC 8 /CS /G ID " + std::string(4096, 'x') + " EI");
  const CPDF_Stream* stream = Content(Repeat("0 g /X Do 1 g /X Do\n", kDraws / 2));
  CPDF_Dictionary* resources =
      Dict("<< /XObject << /X " + std::to_string(form->object_number()) + " 0 R >> >>");
  const AllocationScope scope;
  const auto content = Parse(stream, resources);
  ASSERT_EQ(CountOf<CPDF_FormObject>(*content), kDraws);
  const auto image_of = [&](size_t draw) {
    const CPDF_FormObject& drawn = *First<CPDF_FormObject>(*content, draw);
    return First<CPDF_ImageObject>(*drawn.content)->image();
  };
  EXPECT_EQ(ImageData(*First<CPDF_ImageObject>(*First<CPDF_FormObject>(*content, 1)->content)),
            std::string(4096, 'x'));
  EXPECT_EQ(image_of(kDraws - 1), image_of(2));
  EXPECT_LT(scope.live_bytes(), size_t{400} << 10);
}

}  // namespace
