// The interpreter's operators, on contents that once went wrong.
#include <functional>
#include <tuple>

#include "pdf/colorspace/color_space.h"
#include "pdf/doc_page_data.h"
#include "pdf/font/font.h"
#include "pdf/module_manager.h"
#include "pdf/page/content_marks.h"
#include "tests/pdf/page/content_fixture.h"
#include "tests/support/pdf/glyph_list.h"
#include "tests/support/pdf/stream_encoders.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatNear;
using testing::Pointwise;
using testing::SizeIs;

constexpr std::string_view kHelvetica =
    "1 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";

std::string Text(std::span<const uint8_t> bytes) {
  return std::string(CKV_ByteStringView(bytes).AsStd());
}

std::vector<float> Values(const CPDF_ColorValue& color) {
  return {color.values().begin(), color.values().end()};
}

// What a string or a number is made of, read off the objects that use it.
TEST_F(ContentTest, TokensAreReadAsISO32000Writes) {
  Objects(std::string(kHelvetica));
  CPDF_Dictionary* resources = Dict("<< /Font << /F 1 0 R >> >>");
  const std::pair<std::string_view, std::vector<uint32_t>> kStrings[] = {
      {"(a(b)c) Tj", {'a', '(', 'b', ')', 'c'}},
      {"(x\\\ny\\\r\nz) Tj", {'x', 'y', 'z'}},
      {"(\\101\\7) Tj", {65, 7}},
      {"(\\0053\\777) Tj", {5, '3', 255}},
      {"(\\n\\q\\)) Tj", {'\n', 'q', ')'}},
      {"(\\r\\t\\b\\f\\(\\\\) Tj", {'\r', '\t', '\b', '\f', '(', '\\'}},
      {"(\\12x\\5y\\\rz) Tj", {10, 'x', 5, 'y', 'z'}},
      {"<41 4 > Tj", {65, 64}},
      {"<> Tj (k) Tj", {'k'}},
      {"[(u) Tj", {'u'}},
      {"(s) truex Tj (t) Tj", {'t'}},
      {"(v) Bt Tj (w) Tj", {'w'}},
  };
  for (const auto& [text, codes] : kStrings) {
    SCOPED_TRACE(text);
    const auto content = Parse("BT /F 10 Tf " + std::string(text) + " ET", resources);
    ASSERT_EQ(content->GetObjectCount(), 1u);
    const auto* shown = First<CPDF_TextObject>(*content);
    ASSERT_NE(shown, nullptr);
    EXPECT_THAT(std::vector<uint32_t>(shown->char_codes().begin(), shown->char_codes().end()),
                ElementsAreArray(codes));
  }

  const std::pair<std::string_view, std::vector<float>> kNumbers[] = {
      {"1 2 m 3 4 l", {1, 2, 3, 4}},          {"1 2 m 5 1-2.5 6 l", {1, 2, 5, 6}},
      {"1 2 m -1.5 .5 l", {1, 2, -1.5, 0.5}}, {"1 2 m 12abc 3 4 l", {1, 2, 3, 4}},
      {"1 2 m 7 7 foo 3 4 l", {1, 2, 3, 4}},
  };
  for (const auto& [text, points] : kNumbers) {
    SCOPED_TRACE(text);
    const auto content = Parse(std::string(text) + " S");
    const auto* path = First<CPDF_PathObject>(*content);
    ASSERT_NE(path, nullptr);
    std::vector<float> found;
    for (const KV_PathPoint& point : path->path->points())
      found.insert(found.end(), {point.x, point.y});
    EXPECT_THAT(found, ElementsAreArray(points));
  }
  // Of eighteen operands, cm takes the newest six.
  const auto sixteen = Parse("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 cm 0 0 m 1 0 l S");
  const CKV_Matrix& matrix = First<CPDF_PathObject>(*sixteen)->matrix;
  EXPECT_THAT((std::vector<float>{matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f}),
              ElementsAre(13, 14, 15, 16, 17, 18));
  // A wrong count for m, l or c ends the content.
  for (const char* text : {"0 0 m 1 2 3 c", "9 1 2 m", "0 0 m 1 l"})
    EXPECT_EQ(Parse(std::string(text) + " 0 0 10 10 re f")->GetObjectCount(), 0u) << text;
}

// Names are decoded wherever they stand; only the map of resource names keeps them as written.
TEST_F(ContentTest, NamesAreDecodedInArraysAndDictionaries) {
  const auto content = Parse("/P <</K#41 /V#42 /L [/N#43 /D]>> BDC /Q [/A#42] BDC 0 0 1 1 re f",
                             nullptr, {.resource_name_map = true});
  const auto* path = First<CPDF_PathObject>(*content);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->marks->size(), 2u);
  const auto* properties = PDF_Cast<CPDF_Dictionary>((*path->marks)[0]->parameter());
  ASSERT_NE(properties, nullptr);
  EXPECT_EQ(properties->GetStringView("KA"), "VB");
  ASSERT_NE(properties->GetArray("L"), nullptr);
  EXPECT_EQ(properties->GetArray("L")->GetStringViewAt(0), "NC");
  const auto* array = PDF_Cast<CPDF_Array>((*path->marks)[1]->parameter());
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->GetStringViewAt(0), "AB");
  for (const char* written : {"P", "K#41", "V#42", "N#43", "A#42"})
    EXPECT_TRUE(content->resource_names().Find(written) != nullptr) << written;
  EXPECT_EQ(content->resource_names().Find("KA"), nullptr);
}

// Without a recursion set of the caller's, two forms that draw each other twice still end.
TEST_F(ContentTest, FormsThatDrawEachOtherRunOnceEach) {
  Objects(StreamObject(1, "/Subtype /Form /Resources 3 0 R", "0 0 1 1 re f /B Do /B Do") +
          StreamObject(2, "/Subtype /Form /Resources 3 0 R", "0 0 2 2 re f /A Do /A Do") +
          "3 0 obj << /XObject << /A 1 0 R /B 2 0 R >> >> endobj\n");
  for (const bool as_objects : {false, true}) {
    const auto content = Parse(Content("/A Do"), pdf_->Dict(3), {.forms_as_objects = as_objects});
    size_t paths = 0;
    const std::function<void(const CPDF_FormContent&)> count = [&](const CPDF_FormContent& c) {
      paths += CountOf<CPDF_PathObject>(c);
      for (size_t i = 0; const auto* form = First<CPDF_FormObject>(c, i); ++i)
        count(*form->content);
    };
    count(*content);
    // A, then B twice inside it; A is refused inside B.
    EXPECT_EQ(paths, 3u) << as_objects;
  }
}

// A form written like a page: each use adopts its entries once, and earlier objects keep theirs.
TEST_F(ContentTest, AFormDictionaryWithContentsServesEveryDo) {
  Objects(std::string(kHelvetica) +
          "2 0 obj << /Subtype /Form /Contents 3 0 R /BBox [0 0 9 9] "
          "/Resources << /Font << /F 1 0 R >> >> >> endobj\n" +
          StreamObject(3, "", "BT /F 5 Tf (d) Tj ET"));
  CPDF_Dictionary* resources = Dict("<< /XObject << /D 2 0 R >> >>");
  const auto first = Parse("/D Do /D Do", resources);
  const auto second = Parse("/D Do", resources);
  ASSERT_EQ(CountOf<CPDF_FormObject>(*first), 2u);
  for (const auto* content : {first.get(), second.get()}) {
    for (size_t i = 0; const auto* form = First<CPDF_FormObject>(*content, i); ++i) {
      ASSERT_NE(form->content->resources(), nullptr);
      EXPECT_NE(form->content->resources()->GetDict("Font"), nullptr);
      EXPECT_THAT(CollectGlyphs(*form->content), SizeIs(1));
    }
  }
  EXPECT_THAT(CollectGlyphs(*first), SizeIs(2));
  EXPECT_EQ(First<CPDF_FormObject>(*first, 1)->content->resources(),
            First<CPDF_FormObject>(*second)->content->resources());
}

struct InlineCase {
  std::string_view content;
  std::vector<std::string> images;  // the data of each
  size_t paths;
};

// Keywords count only as words of their own; a bad size makes no image and skips to EI.
TEST_F(ContentTest, InlineImagesEndWhereTheirDataEnds) {
  const InlineCase kCases[] = {
      {"BI /W 2 /H 2 /BPC 8 /CS /G ID EI\x01\x02 EI", {"EI\x01\x02"}, 0},
      {"BI /W 1 /H 1 /BPC 8 /CS /G /ID1 1 /XEI 2 ID x EI", {"x"}, 0},
      {"BI /W 1 /H 1 /BPC 8 /CS /G /ID 5 ID x EI", {"x"}, 0},
      {"BI /W 1 /H 1 /BPC 8 /CS /G /S (a ID b EI) /T <49 44> ID x EI", {"x"}, 0},
      {"BI /W 1 /H 1 /BPC 8 /CS /G % ID\n ID x EI", {"x"}, 0},
      {"BI /W 1 /H 1 /BPC 8 /CS /G EI 0 0 1 1 re f", {}, 1},
      {"BI /W 100000 /H 100000 /BPC 8 /CS /RGB ID abc EI 0 0 1 1 re f", {}, 1},
      {"BI /W -1 /H 2 /BPC 8 /CS /G ID abc EI 0 0 1 1 re f", {}, 1},
      {"BI /W 2 /H -2 /BPC 8 /CS /G ID abc EI 0 0 1 1 re f", {}, 1},
      {"BI /W 3 /H 1 /BPC 8 /CS /G ID abcdEI EI 0 0 1 1 re f", {"abc"}, 1},
      {"BI /W 2 /H 1 /BPC 8 /CS /G /F /Fl ID xy", {"xy"}, 0},
      {"BI /W 2 /H 1 /BPC 8 /CS /G ID xy", {}, 0},
  };
  for (const auto& [text, images, paths] : kCases) {
    SCOPED_TRACE(text);
    const auto content = Parse(text);
    std::vector<std::string> found;
    for (size_t i = 0; const auto* image = First<CPDF_ImageObject>(*content, i); ++i)
      found.push_back(ImageData(*image));
    EXPECT_EQ(found, images);
    EXPECT_EQ(CountOf<CPDF_PathObject>(*content), paths);
  }
}

// A Flate stream of one stored block, whose data therefore stands in it as it is.
std::string StoredFlate(std::string_view data) {
  uint32_t a = 1, b = 0;
  for (const char byte : data) {
    a = (a + static_cast<uint8_t>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  const uint32_t adler = b << 16 | a;
  const auto size = static_cast<uint16_t>(data.size());
  std::string stream = {'\x78',
                        '\x01',
                        '\x01',
                        static_cast<char>(size & 0xFF),
                        static_cast<char>(size >> 8),
                        static_cast<char>(~size & 0xFF),
                        static_cast<char>((~size >> 8) & 0xFF)};
  stream += data;
  for (const int shift : {24, 16, 8, 0}) stream += static_cast<char>(adler >> shift);
  return stream;
}

// White space and EI inside Flate data end it only where the data could end.
TEST_F(ContentTest, AFalseEIInFlateDataIsPassedOver) {
  const std::string samples = "ab EI\x01\x02\x03 EI\x80 cdefgh";
  ASSERT_EQ(samples.size(), 19u);
  const std::string flate = StoredFlate(samples);
  const auto content = Parse("BI /W 19 /H 1 /BPC 8 /CS /G /F /Fl ID " + flate + " EI 0 0 1 1 re f");
  ASSERT_EQ(CountOf<CPDF_ImageObject>(*content), 1u);
  EXPECT_EQ(ImageData(*First<CPDF_ImageObject>(*content)), flate);
  EXPECT_EQ(CountOf<CPDF_PathObject>(*content), 1u);
}

// The dictionary's own strings do not disturb its text, which the next image may share.
TEST_F(ContentTest, AnInlineDictionaryKeepsItsStrings) {
  const auto content = Parse(
      "BI /W 2 /H 1 /BPC 8 /CS /G /Note (a note) /Alt (more) ID xy EI "
      "BI /W 2 /H 1 /BPC 8 /CS /G /Note (a note) /Alt (more) ID zw EI");
  ASSERT_EQ(CountOf<CPDF_ImageObject>(*content), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const CPDF_Image& image = *First<CPDF_ImageObject>(*content, i)->image();
    EXPECT_EQ(image.width(), 2);
    ASSERT_NE(image.inline_dictionary(), nullptr);
    EXPECT_EQ(image.inline_dictionary()->GetStringView("Note"), "a note");
    EXPECT_EQ(image.inline_dictionary()->GetStringView("Alt"), "more");
  }
  EXPECT_EQ(ImageData(*First<CPDF_ImageObject>(*content, 1)), "zw");
}

// JPEG data knows its end, so an EI right behind it ends the image, even as the last word.
TEST_F(ContentTest, AnEIBehindJpegDataEndsTheImage) {
  Objects(std::string(kHelvetica));
  const std::vector<uint8_t> samples(64, 0x80);
  const std::string jpeg = Text(EncodeJpeg(samples, 8));
  const std::string begin = "BT /F 10 Tf BI /W 8 /H 8 /BPC 8 /CS /G /F /DCT ID ";
  const std::pair<std::string, size_t> kCases[] = {
      {begin + jpeg + "EI", 0},
      {begin + jpeg + "EI(x) Tj", 1},
      {begin + jpeg + " EI (x) Tj", 1},
  };
  CPDF_Dictionary* resources = Dict("<< /Font << /F 1 0 R >> >>");
  for (const auto& [text, glyphs] : kCases) {
    SCOPED_TRACE(text.substr(jpeg.size()));
    const auto content = Parse(text, resources);
    ASSERT_EQ(CountOf<CPDF_ImageObject>(*content), 1u);
    EXPECT_EQ(ImageData(*First<CPDF_ImageObject>(*content)), jpeg);
    EXPECT_THAT(CollectGlyphs(*content), SizeIs(glyphs));
  }
}

// The cache knows an inline space by its array, whose address a later array may be given.
TEST_F(ContentTest, ADroppedInlineImageLeavesNoSpaceCached) {
  std::string text;
  for (int i = 0; i < 20; ++i) {
    text +=
        "BI /W -1 /H 1 /BPC 8 /CS [/CalGray << /WhitePoint [1 1 1] >>] ID a EI "
        "BI /W 1 /H 1 /BPC 8 /CS [/CalRGB << /WhitePoint [1 1 1] >>] ID abc EI ";
  }
  const auto content = Parse(text);
  ASSERT_EQ(CountOf<CPDF_ImageObject>(*content), 20u);
  for (size_t i = 0; i < 20; ++i)
    EXPECT_EQ(ImageData(*First<CPDF_ImageObject>(*content, i)), "abc");
}

struct ExtGStateCase {
  std::string_view entries;
  float fill_alpha, stroke_alpha;
  KV_BlendType blend;
  bool fill_overprint, stroke_overprint;
  PDF_ContentFeatures features;
};

// Keys are known by their first four bytes; a newer key wins in any order.
TEST_F(ContentTest, ExtGStatesApplyKeyByKey) {
  const ExtGStateCase kCases[] = {
      {"/CA 1.5 /ca -2", 0, 1, KV_BlendType::kNormal, false, false, {.transparency = true}},
      {"/ca 0.5", 0.5, 1, KV_BlendType::kNormal, false, false, {.transparency = true}},
      {"/BM /Multiply", 1, 1, KV_BlendType::kMultiply, false, false, {}},
      {"/BM [/Screen /Normal]",
       1,
       1,
       KV_BlendType::kScreen,
       false,
       false,
       {.blend = true, .transparency = true}},
      {"/OP true", 1, 1, KV_BlendType::kNormal, true, true, {.overprint = true}},
      {"/op false /OP true", 1, 1, KV_BlendType::kNormal, false, true, {.overprint = true}},
      {"/SMaskX << /S /Alpha >>",
       1,
       1,
       KV_BlendType::kNormal,
       false,
       false,
       {.transparency = true}},
      // Whichever of the two comes last, a soft mask was set.
      {"/SMask << /S /Alpha >> /SMaskX /None",
       1,
       1,
       KV_BlendType::kNormal,
       false,
       false,
       {.transparency = true}},
      {"/SMaskX << /S /Alpha >> /SMask /None",
       1,
       1,
       KV_BlendType::kNormal,
       false,
       false,
       {.transparency = true}},
  };
  for (const auto& [entries, fill_alpha, stroke_alpha, blend, fill_op, stroke_op, features] :
       kCases) {
    SCOPED_TRACE(entries);
    CPDF_Dictionary* resources = Dict("<< /ExtGState << /G << " + std::string(entries) +
                                      " /TR2 /Identity /TR /Default >> >> >>");
    const auto content = Parse("/G gs 0 0 1 1 re f", resources);
    const CPDF_GeneralStateData& general = *First<CPDF_PathObject>(*content)->general_state;
    EXPECT_EQ(general.fill_alpha, fill_alpha);
    EXPECT_EQ(general.stroke_alpha, stroke_alpha);
    EXPECT_EQ(general.blend_type, blend);
    EXPECT_EQ(general.fill_overprint, fill_op);
    EXPECT_EQ(general.stroke_overprint, stroke_op);
    ASSERT_NE(general.transfer, nullptr);
    EXPECT_EQ(general.transfer->GetString(), "Identity");
    EXPECT_EQ(content->features().blend, features.blend);
    EXPECT_EQ(content->features().transparency, features.transparency);
    EXPECT_EQ(content->features().overprint, features.overprint);
  }
}

TEST_F(ContentTest, ExtGStateFontsAreDictionariesOrNames) {
  Objects(std::string(kHelvetica) +
          "2 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Courier >> endobj\n");
  CPDF_Dictionary* resources = Dict(
      "<< /Font << /F 1 0 R >> /ExtGState << /ByReference << /Font [2 0 R 12] >> "
      "/ByName << /Font [/F 14] >> /Bad << /Font [7 9] >> "
      "/Alike << /Font [2 0 R 12] /FontX 3 /Font1 /F >> "
      "/Alike2 << /FontX [2 0 R 12] /Font 3 /Font1 /F >> >> >>");
  const auto content = Parse(
      "BT /ByReference gs (a) Tj /ByName gs (b) Tj /Bad gs (c) Tj "
      "/ByName gs /Alike gs (d) Tj /ByName gs /Alike2 gs (e) Tj ET",
      resources);
  const PDF_FontUse courier(PDF_GetFont(pdf_->get(), pdf_->Dict(2)));
  const PDF_FontUse helvetica(PDF_GetFont(pdf_->get(), pdf_->Dict(1)));
  ASSERT_EQ(CountOf<CPDF_TextObject>(*content), 5u);
  const auto* a = First<CPDF_TextObject>(*content, 0);
  const auto* b = First<CPDF_TextObject>(*content, 1);
  const auto* c = First<CPDF_TextObject>(*content, 2);
  EXPECT_EQ(a->text_state.GetFont(), courier.get());
  EXPECT_EQ(a->text_state->font_size, 12);
  EXPECT_EQ(b->text_state.GetFont(), helvetica.get());
  EXPECT_EQ(b->text_state->font_size, 14);
  EXPECT_EQ(c->text_state->font_size, 9);
  // Keys that begin like Font count as Font, but only an array sets a font.
  for (size_t i : {3, 4}) {
    const auto* alike = First<CPDF_TextObject>(*content, i);
    EXPECT_EQ(alike->text_state.GetFont(), courier.get()) << i;
    EXPECT_EQ(alike->text_state->font_size, 12) << i;
  }
}

TEST_F(ContentTest, ExtGStateDashesMustBeAnArray) {
  CPDF_Dictionary* resources =
      Dict("<< /ExtGState << /Good << /D [[2 1] 3] >> /Flat << /D [5 0] >> /Bare << /D 4 >> >> >>");
  const auto content =
      Parse("/Good gs 0 0 m 1 1 l S /Flat gs 0 0 m 1 1 l S /Bare gs 0 0 m 1 1 l S", resources);
  ASSERT_EQ(CountOf<CPDF_PathObject>(*content), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const CKV_GraphStateData& pen = *First<CPDF_PathObject>(*content, i)->graph_state;
    EXPECT_THAT(std::vector<float>(pen.dashes().begin(), pen.dashes().end()), ElementsAre(2, 1));
    EXPECT_EQ(pen.dash_phase, 3);
  }
}

// Every adjustment of TJ moves the pen the same way: across for horizontal text, scaled by Tz.
TEST_F(ContentTest, TJAdjustmentsFollowTheWritingMode) {
  Objects(std::string(kHelvetica) +
          "2 0 obj << /Type /Font /Subtype /Type0 /BaseFont /V /Encoding /Identity-V "
          "/DescendantFonts [<< /Subtype /CIDFontType2 /CIDSystemInfo << /Registry (Adobe) "
          "/Ordering (Identity) /Supplement 0 >> /DW 1000 >>] >> endobj\n");
  CPDF_Dictionary* resources = Dict("<< /Font << /H 1 0 R /V 2 0 R >> >>");
  struct Case {
    std::string_view shown;
    PDF_Point pen;  // where the text behind it starts
  };
  // Helvetica's A is 667 units wide; the vertical font advances -1000 a glyph.
  const Case kCases[] = {
      {"/H 10 Tf 50 Tz [(A) 1000] TJ", {(6.67f - 10) * 0.5f, 0}},
      {"/H 10 Tf 50 Tz [1000 (A)] TJ", {(6.67f - 10) * 0.5f, 0}},
      {"/H 10 Tf 50 Tz [600 400] TJ", {-5, 0}},
      {"/H 10 Tf 50 Tz [() 1000 ()] TJ", {-5, 0}},
      {"/V 10 Tf 50 Tz [<0001> 1000] TJ", {0, -20}},
      {"/V 10 Tf 50 Tz [600 400] TJ", {0, -10}},
      // Without a font, an array with a string shows nothing and so moves nothing; one of numbers
      // alone still moves the pen, by the default size of 1.
      {"[() -1000] TJ", {0, 0}},
      {"[-1000] TJ", {1, 0}},
  };
  for (const auto& [shown, pen] : kCases) {
    SCOPED_TRACE(shown);
    const auto content = Parse("BT " + std::string(shown) + " /H 10 Tf <0001> Tj ET", resources);
    const auto* last = First<CPDF_TextObject>(*content, CountOf<CPDF_TextObject>(*content) - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_THAT((std::vector<float>{last->position.x, last->position.y}),
                Pointwise(FloatNear(1e-3), {pen.x, pen.y}));
  }
}

// Text that only clips paints nothing, and ET hands it to the clip.
TEST_F(ContentTest, ClippingTextIsKeptForTheClipOnly) {
  Objects(std::string(kHelvetica));
  CPDF_Dictionary* resources = Dict("<< /Font << /F 1 0 R >> >>");
  const std::string text = "7 Tr BT /F 10 Tf (ab) Tj [(c) 5 (d)] TJ ET 0 0 1 1 re f";
  const auto clipped = Parse(text, resources);
  ASSERT_EQ(clipped->GetObjectCount(), 1u);
  const auto* path = First<CPDF_PathObject>(*clipped);
  ASSERT_NE(path, nullptr);
  ASSERT_TRUE(path->clip_path);
  EXPECT_EQ(path->clip_path->text_count(), 3u);  // two texts and the end of their group
  EXPECT_EQ(Parse(text, resources, {.skip_graphics = true})->GetObjectCount(), 2u);
}

struct ColorCase {
  std::string_view content;
  std::vector<float> fill;
  uint32_t fill_rgb;
  std::vector<float> stroke;
};

// After d1 no colour operator counts; a new space starts at its initial colour.
TEST_F(ContentTest, ColorOperatorsObeyTheGlyphAndTheSpace) {
  Objects("1 0 obj [/Indexed /DeviceRGB 1 <00FF00FF0000>] endobj\n");
  CPDF_Dictionary* resources = Dict("<< /ColorSpace << /CS0 1 0 R >> >>");
  const ColorCase kCases[] = {
      {"0 0 0 0 1 1 d1 1 0 0 RG 0 0 0 1 K 0 1 RG 0.5 g", {}, 0, {}},
      {"0 0 d0 1 0 0 RG 0.5 g", {0.5}, 0x808080, {1, 0, 0}},
      {"1 0 0 rg /DeviceGray cs", {0}, 0, {}},
      {"0.5 g /DeviceGray cs", {0}, 0, {}},
      {"1 0 0 rg /DeviceRGB cs", {0, 0, 0}, 0, {}},
      {"1 0 0 rg /DeviceCMYK cs", {0, 0, 0, 1}, 0x212024, {}},  // as 0 0 0 1 k
      {"1 0 0 rg /CS0 cs", {0}, 0x00FF00, {}},
      {"1 0 0 RG /DeviceGray CS", {}, 0, {0}},
      {"0.25 G", {}, 0, {0.25}},
      {"0 0 0 1 k", {0, 0, 0, 1}, 0x212024, {}},
      {"/DeviceRGB CS 0.2 0.4 0.6 SC", {}, 0, {0.2f, 0.4f, 0.6f}},
      {"/DeviceRGB CS 0.5 SC", {}, 0, {0, 0, 0}},  // too few values for the space
      {"0 0 0 0 1 1 d1 0.5 G 0 0 0 1 k /DeviceRGB CS 1 1 1 SC", {}, 0, {}},
  };
  for (const auto& [text, fill, fill_rgb, stroke] : kCases) {
    SCOPED_TRACE(text);
    const auto content = Parse(std::string(text) + " 0 0 1 1 re B", resources);
    ASSERT_EQ(content->GetObjectCount(), 1u);
    const CPDF_ColorStateData& colors = *First<CPDF_PathObject>(*content)->color_state;
    EXPECT_EQ(Values(colors.fill.color), fill);
    if (!fill.empty()) {
      EXPECT_EQ(colors.fill.rgb, fill_rgb);
    }
    EXPECT_EQ(Values(colors.stroke.color), stroke);
  }
  // A wrong count for rg, RG, k or K ends the content.
  for (const char* text : {"1 0 rg", "1 0 RG", "0 0 1 k", "0 0 1 K"})
    EXPECT_EQ(Parse(std::string(text) + " 0 0 1 1 re B")->GetObjectCount(), 0u) << text;
}

std::vector<float> Entries(const CKV_Matrix& m) { return {m.a, m.b, m.c, m.d, m.e, m.f}; }

// The pen keys and the keys that only the general state has.
TEST_F(ContentTest, ExtGStateEntriesReachThePenAndTheGeneralState) {
  CPDF_Dictionary* resources = Dict(
      "<< /ExtGState << /G << /LW 3 /LC 2 /LJ 1 /ML 4.5 /op true /FL 7 /HT /Screens /OPM 1 "
      "/TK true /SA true /SM 0.25 /AIS true >> >> >>");
  const auto content = Parse("/G gs 0 0 1 1 re f 2.5 i 0 0 1 1 re f", resources);
  ASSERT_EQ(CountOf<CPDF_PathObject>(*content), 2u);
  const auto* path = First<CPDF_PathObject>(*content);
  const CKV_GraphStateData& pen = *path->graph_state;
  EXPECT_EQ(pen.line_width, 3);
  EXPECT_EQ(pen.line_cap, 2);
  EXPECT_EQ(pen.line_join, 1);
  EXPECT_EQ(pen.miter_limit, 4.5f);
  const CPDF_GeneralStateData& general = *path->general_state;
  EXPECT_TRUE(general.fill_overprint);
  EXPECT_FALSE(general.stroke_overprint);
  EXPECT_TRUE(content->features().overprint);
  EXPECT_EQ(general.flatness, 7);
  ASSERT_NE(general.halftone, nullptr);
  EXPECT_EQ(general.halftone->GetString(), "Screens");
  EXPECT_EQ(general.overprint_mode, 1);
  EXPECT_TRUE(general.text_knockout);
  EXPECT_TRUE(general.stroke_adjustment);
  EXPECT_EQ(general.smoothness, 0.25f);
  EXPECT_TRUE(general.alpha_is_shape);
  // i sets the flatness for what follows only.
  EXPECT_EQ(First<CPDF_PathObject>(*content, 1)->general_state->flatness, 2.5f);

  // Of a key and its "2" form, the latter wins in either order.
  using Field = const CPDF_Object* CPDF_GeneralStateData::*;
  const std::pair<std::string_view, Field> kKeys[] = {
      {"BG", &CPDF_GeneralStateData::black_generation},
      {"UCR", &CPDF_GeneralStateData::undercolor_removal},
      {"TR", &CPDF_GeneralStateData::transfer},
  };
  for (const auto& [key, field] : kKeys) {
    const std::string old_entry = "/" + std::string(key) + " /Old";
    const std::string new_entry = "/" + std::string(key) + "2 /New";
    const std::pair<std::string, std::string_view> kCases[] = {
        {old_entry + " " + new_entry, "New"},
        {new_entry + " " + old_entry, "New"},
        {old_entry, "Old"},
    };
    for (const auto& [entries, stored] : kCases) {
      SCOPED_TRACE(entries);
      const auto applied =
          Parse("/G gs 0 0 1 1 re f", Dict("<< /ExtGState << /G << " + entries + " >> >> >>"));
      const CPDF_Object* value = First<CPDF_PathObject>(*applied)->general_state.get()->*field;
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->GetString(), stored);
    }
  }
}

// ISO 32000-1, 8.6.5.8: four intents, and an unknown one counts as relative colorimetric. The
// operator ri is not obeyed.
TEST_F(ContentTest, RenderingIntentsAreKnownByTheirFirstFourBytes) {
  const std::pair<std::string_view, PDF_RenderIntent> kCases[] = {
      {"/AbsoluteColorimetric", PDF_RenderIntent::kAbsoluteColorimetric},
      {"/RelativeColorimetric", PDF_RenderIntent::kRelativeColorimetric},
      {"/Saturation", PDF_RenderIntent::kSaturation},
      {"/Perceptual", PDF_RenderIntent::kPerceptual},
      {"/Absolutely", PDF_RenderIntent::kAbsoluteColorimetric},
      {"/Vivid", PDF_RenderIntent::kRelativeColorimetric},
      {"3", PDF_RenderIntent::kRelativeColorimetric},
  };
  for (const auto& [name, intent] : kCases) {
    SCOPED_TRACE(name);
    CPDF_Dictionary* resources =
        Dict("<< /ExtGState << /G << /RI " + std::string(name) + " >> >> >>");
    const auto content = Parse("/Saturation ri 0 0 1 1 re f /G gs 0 0 1 1 re f", resources);
    ASSERT_EQ(CountOf<CPDF_PathObject>(*content), 2u);
    EXPECT_EQ(First<CPDF_PathObject>(*content)->general_state->render_intent,
              PDF_RenderIntent::kRelativeColorimetric);
    EXPECT_EQ(First<CPDF_PathObject>(*content, 1)->general_state->render_intent, intent);
  }
}

// A soft mask lies in the space of its ExtGState's time; any other value takes it away.
TEST_F(ContentTest, ASoftMaskKeepsTheMatrixOfItsTime) {
  Objects("1 0 obj << /S /Luminosity >> endobj\n");
  CPDF_Dictionary* resources = Dict(
      "<< /ExtGState << /M << /SMask 1 0 R >> /D << /SMask << /S /Alpha >> >> "
      "/N << /SMask /None >> >> >>");
  const auto content = Parse(
      "2 0 0 2 5 5 cm /M gs 0 0 1 1 re f 1 0 0 1 3 0 cm /D gs 0 0 1 1 re f /N gs 0 0 1 1 re f",
      resources);
  ASSERT_EQ(CountOf<CPDF_PathObject>(*content), 3u);
  const CPDF_GeneralStateData& by_reference = *First<CPDF_PathObject>(*content, 0)->general_state;
  EXPECT_EQ(by_reference.soft_mask, pdf_->Dict(1));
  EXPECT_THAT(Entries(by_reference.soft_mask_matrix), ElementsAre(2, 0, 0, 2, 5, 5));
  const CPDF_GeneralStateData& direct = *First<CPDF_PathObject>(*content, 1)->general_state;
  ASSERT_NE(direct.soft_mask, nullptr);
  EXPECT_EQ(direct.soft_mask->GetStringView("S"), "Alpha");
  EXPECT_THAT(Entries(direct.soft_mask_matrix), ElementsAre(2, 0, 0, 2, 11, 5));
  EXPECT_EQ(First<CPDF_PathObject>(*content, 2)->general_state->soft_mask, nullptr);
  EXPECT_TRUE(content->features().transparency);
  EXPECT_FALSE(Parse("/N gs 0 0 1 1 re f", resources)->features().transparency);
}

// ISO 32000-1, 11.3.5: the separable modes, then the others; Compatible is Normal. Names go by
// their first four bytes, and "Colo" by its length too.
TEST_F(ContentTest, BlendModeNamesGiveTheirModes) {
  static int reports;
  reports = 0;
  PDF_GetModuleManager()->SetErrorCallback([](int32_t code, const char* text) {
    reports += code == 2 && std::string_view(text) == "Unsupported Blend Type";
  });
  const std::tuple<std::string_view, KV_BlendType, int> kCases[] = {
      {"Normal", KV_BlendType::kNormal, 0},
      {"Compatible", KV_BlendType::kNormal, 0},
      {"Normalize", KV_BlendType::kNormal, 0},
      {"Multiply", KV_BlendType::kMultiply, 0},
      {"Screen", KV_BlendType::kScreen, 0},
      {"Overlay", KV_BlendType::kOverlay, 0},
      {"Darken", KV_BlendType::kDarken, 0},
      {"Lighten", KV_BlendType::kLighten, 0},
      {"ColorDodge", KV_BlendType::kColorDodge, 0},
      {"ColorBurn", KV_BlendType::kColorBurn, 0},
      {"HardLight", KV_BlendType::kHardLight, 0},
      {"SoftLight", KV_BlendType::kSoftLight, 0},
      {"Difference", KV_BlendType::kDifference, 0},
      {"Exclusion", KV_BlendType::kExclusion, 0},
      {"Hue", KV_BlendType::kHue, 0},
      {"Saturation", KV_BlendType::kSaturation, 0},
      {"Color", KV_BlendType::kColor, 0},
      {"Colorful", KV_BlendType::kColor, 0},
      {"Luminosity", KV_BlendType::kLuminosity, 0},
      {"Hues", KV_BlendType::kNormal, 1},
      {"multiply", KV_BlendType::kNormal, 1},
      {"", KV_BlendType::kNormal, 1},
  };
  for (const auto& [name, type, reported] : kCases) {
    SCOPED_TRACE(name);
    reports = 0;
    EXPECT_EQ(PDF_GetBlendType(name), type);
    EXPECT_EQ(reports, reported);
  }
  PDF_GetModuleManager()->SetErrorCallback(nullptr);

  // A name too long for the state changes nothing.
  CPDF_GeneralStateData general;
  general.SetBlendMode("Multiply");
  general.SetBlendMode("SoftLightSixteen");
  EXPECT_STREQ(general.blend_mode.data(), "Multiply");
  EXPECT_EQ(general.blend_type, KV_BlendType::kMultiply);
  general.SetBlendMode("SoftLightFiftee");
  EXPECT_STREQ(general.blend_mode.data(), "SoftLightFiftee");
  EXPECT_EQ(general.blend_type, KV_BlendType::kSoftLight);
}

// ISO 32000-2 changed how ColorDodge and ColorBurn treat a black or white backdrop.
TEST_F(ContentTest, PDF20DocumentsDodgeAndBurnTheirOwnWay) {
  const std::tuple<std::string_view, KV_BlendType, KV_BlendType> kCases[] = {
      {"%PDF-1.7\n", KV_BlendType::kColorDodge, KV_BlendType::kColorBurn},
      {"%PDF-2.0\n", KV_BlendType::kDodgeVariant, KV_BlendType::kBurnVariant},
  };
  for (const auto& [header, dodge, burn] : kCases) {
    SCOPED_TRACE(header);
    Objects(std::string(header));
    CPDF_Dictionary* resources =
        Dict("<< /ExtGState << /D << /BM /ColorDodge >> /B << /BM [/ColorBurn /Normal] >> >> >>");
    const auto content = Parse("/D gs 0 0 1 1 re f /B gs 0 0 1 1 re f", resources);
    ASSERT_EQ(CountOf<CPDF_PathObject>(*content), 2u);
    const CPDF_GeneralStateData& first = *First<CPDF_PathObject>(*content, 0)->general_state;
    EXPECT_EQ(first.blend_type, dodge);
    EXPECT_STREQ(first.blend_mode.data(), "ColorDodge");
    EXPECT_EQ(First<CPDF_PathObject>(*content, 1)->general_state->blend_type, burn);
    EXPECT_TRUE(content->features().blend);
  }
}

// ISO 32000-1, 11.6.6: a group starts with the Normal mode, full alphas and no soft mask, whatever
// the state it is drawn in; any other form inherits them.
TEST_F(ContentTest, ATransparencyGroupStartsWithoutBlending) {
  Objects(StreamObject(1, "/Subtype /Form /BBox [0 0 9 9]", "0 0 1 1 re f") +
          StreamObject(2,
                       "/Subtype /Form /BBox [0 0 9 9] /Group << /S /Transparency /I true /K true "
                       "/CS /DeviceRGB >>",
                       "0 0 1 1 re f"));
  CPDF_Dictionary* resources = Dict(
      "<< /XObject << /Plain 1 0 R /Group 2 0 R >> /ExtGState << /G << /ca 0.5 /CA 0.25 "
      "/BM /Multiply /SMask << /S /Alpha >> >> >> >>");
  const auto content = Parse("/G gs /Plain Do /Group Do", resources);
  ASSERT_EQ(CountOf<CPDF_FormObject>(*content), 2u);
  const auto* plain = First<CPDF_FormObject>(*content, 0);
  const auto* group = First<CPDF_FormObject>(*content, 1);
  EXPECT_EQ(plain->content->transparency_flags(), 0);
  EXPECT_EQ(group->content->transparency_flags(),
            CPDF_FormContent::kGroup | CPDF_FormContent::kIsolated | CPDF_FormContent::kKnockout);
  ASSERT_NE(group->content->group_color_space(), nullptr);
  EXPECT_EQ(group->content->group_color_space()->family(), PDF_ColorSpaceFamily::kDeviceRgb);

  const CPDF_GeneralStateData& inherited = *First<CPDF_PathObject>(*plain->content)->general_state;
  EXPECT_EQ(inherited.fill_alpha, 0.5f);
  EXPECT_EQ(inherited.stroke_alpha, 0.25f);
  EXPECT_EQ(inherited.blend_type, KV_BlendType::kMultiply);
  EXPECT_NE(inherited.soft_mask, nullptr);
  const CPDF_GeneralStateData& reset = *First<CPDF_PathObject>(*group->content)->general_state;
  EXPECT_EQ(reset.fill_alpha, 1);
  EXPECT_EQ(reset.stroke_alpha, 1);
  EXPECT_EQ(reset.blend_type, KV_BlendType::kNormal);
  EXPECT_STREQ(reset.blend_mode.data(), "Normal");
  EXPECT_EQ(reset.soft_mask, nullptr);
  // The form objects themselves keep the state they were drawn in.
  EXPECT_EQ(group->general_state->fill_alpha, 0.5f);

  // A group makes its user one that needs transparency, even without an ExtGState.
  EXPECT_FALSE(Parse("/Plain Do", resources)->features().transparency);
  EXPECT_TRUE(Parse("/Group Do", resources)->features().transparency);
}

struct TextClipCase {
  std::string_view content;
  size_t objects;
  size_t text_clips;  // entries of the clip path after the content
};

// Text shown in a clipping mode clips at ET only if the mode still clips there; otherwise ET drops
// every text clip, also those of earlier text objects.
TEST_F(ContentTest, AnETInAPaintingModeDropsTheTextClips) {
  Objects(std::string(kHelvetica));
  CPDF_Dictionary* resources = Dict("<< /Font << /F 1 0 R >> >>");
  const TextClipCase kCases[] = {
      {"7 Tr BT (ab) Tj ET", 1, 2},
      {"4 Tr BT (ab) Tj ET", 2, 2},
      {"7 Tr BT (a) Tj (b) Tj ET", 1, 3},
      {"BT 7 Tr (a) Tj 0 Tr ET", 1, 0},
      {"7 Tr BT (a) Tj ET BT (b) Tj 0 Tr ET", 1, 0},
      {"7 Tr BT (a) Tj ET 0 Tr BT (b) Tj ET", 2, 2},
  };
  for (const auto& [text, objects, text_clips] : kCases) {
    SCOPED_TRACE(text);
    const auto content = Parse("/F 10 Tf " + std::string(text) + " 0 0 1 1 re f", resources);
    EXPECT_EQ(content->GetObjectCount(), objects);
    const auto* path = First<CPDF_PathObject>(*content);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->clip_path ? path->clip_path->text_count() : 0, text_clips);
  }
}

struct OpenArrayCase {
  std::string_view content;
  std::vector<uint32_t> codes;
  float size;
};

// Operands written into an array that was never closed are still found by Tf and Tj.
TEST_F(ContentTest, AnArrayLeftOpenGivesTfAndTjTheirOperands) {
  Objects(std::string(kHelvetica));
  CPDF_Dictionary* resources = Dict("<< /Font << /F 1 0 R >> >>");
  const OpenArrayCase kCases[] = {
      {"[/F 12 Tf (ab) Tj", {'a', 'b'}, 12},
      {"[/F 12 /F 9 Tf (ab) Tj", {'a', 'b'}, 9},
      {"[(x) /F 12 Tf (ab) Tj", {'a', 'b'}, 12},
      {"/F 7 Tf [/F 12 (ab) Tj", {'a', 'b'}, 7},
  };
  const PDF_FontUse helvetica(PDF_GetFont(pdf_->get(), pdf_->Dict(1)));
  for (const auto& [text, codes, size] : kCases) {
    SCOPED_TRACE(text);
    const auto content = Parse("BT " + std::string(text) + " ET", resources);
    ASSERT_EQ(CountOf<CPDF_TextObject>(*content), 1u);
    const auto* shown = First<CPDF_TextObject>(*content);
    EXPECT_THAT(std::vector<uint32_t>(shown->char_codes().begin(), shown->char_codes().end()),
                ElementsAreArray(codes));
    EXPECT_EQ(shown->text_state->font_size, size);
    EXPECT_EQ(shown->text_state.GetFont(), helvetica.get());
  }
}

struct FlateEndCase {
  std::string dictionary;
  std::string data;
  std::string after;  // behind the EI
};

// Where the data read so far is too short for the image, or the bytes behind an EI do not look
// like content, inflating that data tells whether it is complete.
TEST_F(ContentTest, InflatingTellsWhereInlineFlateDataEnds) {
  const auto flate = [](std::string_view data) {
    return Text(EncodeFlate(CKV_ByteStringView(data).span()));
  };
  const std::string early = "a EI 0 0 9 9 re f ";
  std::string rows;
  for (int row = 0; row < 10; ++row) rows += '\0' + std::string(100, static_cast<char>(row));
  const FlateEndCase kCases[] = {
      // Far less than a tenth of the image's size.
      {"/W 100 /H 10", flate(std::string(1000, '\0')), " 0 0 1 1 re f"},
      {"/W 100 /H 10 /DP << /Predictor 10 /Columns 100 >>", flate(rows), " 0 0 1 1 re f"},
      {"/W 100 /H 10 /DP [<< /Predictor 10 /Columns 100 >>]", flate(rows), " 0 0 1 1 re f"},
      // An early EI with content behind it that the data does not end at.
      {"/W 1000 /H 1", StoredFlate(early + std::string(1000 - early.size(), 'z')), " 0 0 1 1 re f"},
      // Binary bytes behind the real EI.
      {"/W 50 /H 1", StoredFlate(std::string(50, 'q')), " \x01\x02 0 0 1 1 re f"},
  };
  for (const auto& [dictionary, data, after] : kCases) {
    SCOPED_TRACE(dictionary);
    const auto content =
        Parse("BI " + dictionary + " /BPC 8 /CS /G /F /Fl ID " + data + " EI" + after);
    ASSERT_EQ(CountOf<CPDF_ImageObject>(*content), 1u);
    EXPECT_EQ(ImageData(*First<CPDF_ImageObject>(*content)), data);
    EXPECT_EQ(CountOf<CPDF_PathObject>(*content), 1u);
  }
}

struct SkipCase {
  std::string_view content;
  bool skip_graphics;
  size_t objects;
  size_t glyphs;
};

// Skipping graphics skips images without loading them, but forms still run for their text. Only a
// form stream counts as a form then.
TEST_F(ContentTest, DoUnderSkipGraphicsRunsOnlyForms) {
  Objects(std::string(kHelvetica) +
          StreamObject(2,
                       "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
                       "/ColorSpace /DeviceGray",
                       "x") +
          StreamObject(3, "/Subtype /Form /BBox [0 0 9 9] /Resources << /Font << /F 1 0 R >> >>",
                       "BT /F 5 Tf (in) Tj ET 0 0 1 1 re f") +
          "4 0 obj << /Subtype /Form /Contents 3 0 R >> endobj\n");
  CPDF_Dictionary* resources = Dict("<< /XObject << /Im 2 0 R /Fm 3 0 R /Pg 4 0 R >> >>");
  const SkipCase kCases[] = {
      {"/Im Do /Im Do", false, 2, 0}, {"/Im Do /Im Do", true, 0, 0}, {"/Fm Do", false, 1, 2},
      {"/Fm Do", true, 1, 2},         {"/Pg Do", false, 1, 2},       {"/Pg Do", true, 0, 0},
      {"/No Do", true, 0, 0},
  };
  for (const auto& [text, skip, objects, glyphs] : kCases) {
    SCOPED_TRACE(std::string(text) + (skip ? " skipping" : ""));
    const auto content = Parse(text, resources, {.skip_graphics = skip});
    EXPECT_EQ(content->GetObjectCount(), objects);
    EXPECT_THAT(CollectGlyphs(*content), SizeIs(glyphs));
  }
}

// A form's BBox inside a rectangle of the clip it starts with takes that rectangle's place, as the
// intersection of the two is the BBox itself.
TEST_F(ContentTest, ABBoxInsideARectangleClipReplacesIt) {
  const CPDF_Stream* form = Content("0 0 1 1 re f", "/BBox [10 10 20 20]");
  CPDF_PathRef triangle;
  CKV_PathData* points = triangle.New();
  ASSERT_TRUE(points && points->SetPointCount(3));
  points->points()[0] = {-100, -100, kPathMoveTo};
  points->points()[1] = {300, -100, kPathLineTo};
  points->points()[2] = {-100, 300, kPathLineTo | kPathClose};
  const std::tuple<CPDF_PathRef, size_t, CKV_FloatRect> kCases[] = {
      {PDF_NewRectPath({0, 100, 0, 100}), 1, {10, 20, 10, 20}},
      {PDF_NewRectPath({10, 20, 10, 20}), 1, {10, 20, 10, 20}},
      {PDF_NewRectPath({100, 0, 100, 0}), 1, {10, 20, 10, 20}},
      {PDF_NewRectPath({15, 100, 0, 100}), 2, {15, 20, 10, 20}},
      {triangle, 2, {10, 20, 10, 20}},
  };
  for (size_t i = 0; const auto& [outer, paths, box] : kCases) {
    SCOPED_TRACE(i++);
    CPDF_ParseState state;
    state.clip_path.AppendPath(outer, PDF_FillType::kNonZero, /*merge=*/false);
    CPDF_FormContent holder(pdf_->get(), nullptr, form);
    holder.ParseContent(&state);
    const auto* path = First<CPDF_PathObject>(holder);
    ASSERT_NE(path, nullptr);
    ASSERT_TRUE(path->clip_path);
    EXPECT_EQ(path->clip_path->path_count(), paths);
    const CKV_FloatRect found = path->clip_path.GetClipBox();
    EXPECT_THAT((std::vector<float>{found.left, found.right, found.bottom, found.top}),
                ElementsAre(box.left, box.right, box.bottom, box.top));
  }
}

// Each object and the tags of its marks.
std::vector<std::string> Marks(const CPDF_FormContent& content) {
  std::vector<std::string> found;
  for (const auto& object : content.objects()) {
    std::string line = std::to_string(static_cast<int>(object->type()));
    for (size_t i = 0; object->marks && i < object->marks->size(); ++i)
      line += " " + std::string(CKV_ByteStringView((*object->marks)[i]->tag()).AsStd());
    found.push_back(line);
  }
  return found;
}

// ISO 32000-1, 14.6: sequences nest; a sequence with nothing in it still leaves a mark.
TEST_F(ContentTest, MarkedContentNestsAndEndsWithEMC) {
  Objects("1 0 obj << /MCID 4 >> endobj\n");
  CPDF_Dictionary* resources = Dict("<< /Properties << /MC0 1 0 R /Num 7 >> >>");
  const std::pair<std::string_view, std::vector<std::string>> kCases[] = {
      {"/A BMC 0 0 1 1 re f /B BMC 0 0 1 1 re f EMC 0 0 1 1 re f EMC 0 0 1 1 re f",
       {"2 A", "2 A B", "2 A", "2"}},
      {"/A BMC EMC", {"7 A"}},
      {"/A BMC /B BMC EMC EMC", {"7 A B"}},
      {"EMC EMC 0 0 1 1 re f", {"2"}},
      {"/A BMC /P 5 BDC EMC 0 0 1 1 re f", {"7 A", "2"}},
      {"/A BMC /P /Num BDC 0 0 1 1 re f", {"2 A"}},
      {"/P /Missing BDC 0 0 1 1 re f", {"2 P"}},
  };
  for (const auto& [text, marks] : kCases) {
    SCOPED_TRACE(text);
    EXPECT_THAT(Marks(*Parse(text, resources)), ElementsAreArray(marks));
  }
  EXPECT_THAT(Marks(*Parse("/A BMC 0 0 1 1 re f EMC", resources, {.marked_content = false})),
              ElementsAre("2"));

  // A named parameter is the resource itself; one written in the content is a copy of its own.
  const auto content =
      Parse("/P /MC0 BDC /Q <</MCID 3>> BDC /R /Missing BDC 0 0 1 1 re f", resources);
  const CPDF_ContentMarkList& list = *First<CPDF_PathObject>(*content)->marks;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->kind(), CPDF_ContentMarkEntry::Kind::kDictionary);
  EXPECT_EQ(list[0]->parameter(), pdf_->Dict(1));
  EXPECT_EQ(list[1]->kind(), CPDF_ContentMarkEntry::Kind::kOwnedDictionary);
  EXPECT_EQ(PDF_Cast<CPDF_Dictionary>(list[1]->parameter())->GetInteger("MCID"), 3);
  EXPECT_EQ(list[2]->kind(), CPDF_ContentMarkEntry::Kind::kNone);
  EXPECT_EQ(list[2]->parameter(), nullptr);

  // Properties written again as they were share the entry; any difference makes one of its own.
  const auto repeated = Parse(
      "/Q <</MCID 3 /A [1 (x)]>> BDC 0 0 1 1 re f EMC /Q <</MCID 3 /A [1 (x)]>> BDC 0 0 1 1 re f "
      "EMC "
      "/Q <</MCID 3 /A [1 <78>]>> BDC 0 0 1 1 re f EMC /R <</MCID 3 /A [1 <78>]>> BDC 0 0 1 1 re f",
      resources);
  std::vector<const CPDF_ContentMarkEntry*> entries;
  for (const auto& object : repeated->objects()) entries.push_back((*object->marks)[0].get());
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], entries[1]);
  EXPECT_NE(entries[1], entries[2]);
  EXPECT_NE(entries[2], entries[3]);
  EXPECT_EQ(entries[3]->tag(), "R");
  EXPECT_EQ(PDF_Cast<CPDF_Dictionary>(entries[2]->parameter())->GetInteger("MCID"), 3);
}

}  // namespace
