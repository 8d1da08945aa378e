// Page objects and their holders, also when they are new and empty.
#include <atomic>
#include <functional>
#include <thread>

#include "core/memory/memory.h"
#include "core/pause.h"
#include "pdf/colorspace/color_space.h"
#include "pdf/doc_page_data.h"
#include "pdf/font/font.h"
#include "pdf/page/content_marks.h"
#include "pdf/page/content_parser.h"
#include "pdf/page/image.h"
#include "tests/pdf/page/content_fixture.h"
#include "tests/support/core/allocation.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Gt;

constexpr PDF_PageObjectType kTypes[] = {
    PDF_PageObjectType::kText,    PDF_PageObjectType::kPath, PDF_PageObjectType::kImage,
    PDF_PageObjectType::kShading, PDF_PageObjectType::kForm, PDF_PageObjectType::kEmpty,
};

// Resources of most kinds for small contents.
constexpr std::string_view kObjects =
    "1 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
    "2 0 obj << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function "
    "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> endobj\n"
    "3 0 obj << /Type /ExtGState /ca 0.5 /BM /Screen /OP true >> endobj\n";
constexpr std::string_view kResources =
    "<< /Font << /F 1 0 R >> /Shading << /S 2 0 R >> /ExtGState << /G 3 0 R >> "
    "/XObject << /Fm 5 0 R >> >>";
constexpr std::string_view kContent =
    "/G gs 0 0 5 5 re W n q 2 0 0 2 1 1 cm BT /F 9 Tf [(ab) -50 (c)] TJ 5 Tr (d) Tj ET "
    "0 0 m 3 4 l S /S sh BI /W 1 /H 1 /BPC 8 /CS /G ID x EI /Fm Do Q";

class PageObjects : public ContentTest {
 protected:
  void SetUp() override {
    Objects(std::string(kObjects) +
            StreamObject(5, "/Subtype /Form /BBox [0 0 9 9]", "/Span BMC 1 1 2 2 re f EMC"));
    resources_ = Dict(kResources);
  }

  CPDF_Dictionary* resources_ = nullptr;
};

// A new object has none of its parts, and a copy of it has none either.
TEST_F(PageObjects, EmptyObjectsCopyAndTransformAsEmpty) {
  for (const PDF_PageObjectType type : kTypes) {
    SCOPED_TRACE(static_cast<int>(type));
    const auto object = PDF_CreatePageObject(type);
    ASSERT_NE(object, nullptr);
    const auto clone = object->Clone(/*with_marks=*/true);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->type(), type);
    EXPECT_TRUE(clone->Copy(*object, true));
    EXPECT_TRUE(object->Copy(*object, true));
    object->Transform({2, 0, 0, 2, 3, 3});
    clone->Transform({2, 0, 0, 2, 3, 3});
  }
  EXPECT_EQ(PDF_CreatePageObject(static_cast<PDF_PageObjectType>(6)), nullptr);
  EXPECT_FALSE(PDF_CreatePageObject(PDF_PageObjectType::kText)
                   ->Copy(*PDF_CreatePageObject(PDF_PageObjectType::kPath), true));
}

// Copying an object onto itself keeps it as it was; copies match their source.
TEST_F(PageObjects, CopiesMatchTheirSourceAndASelfCopyChangesNothing) {
  const auto content = Parse(Content(kContent), resources_);
  const std::vector<std::string> parsed = Describe(*content);
  ASSERT_THAT(parsed, testing::SizeIs(7));
  for (const auto& object : content->objects()) EXPECT_TRUE(object->Copy(*object, true));
  EXPECT_THAT(Describe(*content), ElementsAreArray(parsed));

  auto copy = content->Clone(/*with_marks=*/true);
  ASSERT_NE(copy, nullptr);
  EXPECT_THAT(Describe(*copy), ElementsAreArray(parsed));
  for (size_t i = 0; i < content->GetObjectCount(); ++i)
    EXPECT_TRUE(copy->objects()[i]->Copy(*content->objects()[i], true));
  content->ClearObjects();
  EXPECT_THAT(Describe(*copy), ElementsAreArray(parsed));  // an inline image has its own stream
}

TEST_F(PageObjects, AHolderWithoutAStreamFails) {
  CPDF_FormContent content(pdf_->get(), resources_, nullptr);
  content.ParseContent();
  EXPECT_EQ(content.status(), PDF_ParseStatus::kFailed);
  EXPECT_EQ(content.GetObjectCount(), 0u);
  ASSERT_NE(content.Clone(true), nullptr);
  EXPECT_EQ(content.Clone(true)->status(), PDF_ParseStatus::kFailed);
}

// A clone has no parser, so one taken midway cannot go on; it keeps what the content uses.
TEST_F(PageObjects, AClonedContentKeepsItsFlagsAndCannotResume) {
  std::string data;
  while (data.size() < 3 * 20480) data += std::string(kContent) + "\n";
  auto content = std::make_unique<CPDF_FormContent>(pdf_->get(), resources_, Content(data));
  content->StartParse();
  CKV_Pause pause;
  content->ContinueParse(&pause);
  ASSERT_EQ(content->status(), PDF_ParseStatus::kParsing);
  const auto midway = content->Clone(true);
  ASSERT_NE(midway, nullptr);
  EXPECT_EQ(midway->status(), PDF_ParseStatus::kFailed);
  midway->ContinueParse(nullptr);
  EXPECT_EQ(midway->status(), PDF_ParseStatus::kFailed);

  content->ContinueParse(nullptr);
  ASSERT_EQ(content->status(), PDF_ParseStatus::kDone);
  const auto done = content->Clone(true);
  EXPECT_EQ(done->status(), PDF_ParseStatus::kDone);
  for (const auto* features : {&content->features(), &done->features()}) {
    EXPECT_TRUE(features->blend);
    EXPECT_TRUE(features->transparency);
    EXPECT_TRUE(features->overprint);
  }
}

// A failed request for memory fails the content whose work made it, and no other: not one that
// another thread parses meanwhile, nor one that is continued on another thread while the thread
// that began it fails a request of other work.
TEST_F(PageObjects, AFailedRequestFailsOnlyTheContentOfItsThread) {
  std::string data;
  while (data.size() < 4 * 20480) data += std::string(kContent) + "\n";
  const auto fail_a_request = [] { EXPECT_EQ(KV_AllocArray(SIZE_MAX, 2), nullptr); };
  auto content = std::make_unique<CPDF_FormContent>(pdf_->get(), resources_, Content(data));
  content->StartParse();
  CKV_Pause pause;
  content->ContinueParse(&pause);
  std::thread(fail_a_request).join();
  std::thread([&] { content->ContinueParse(&pause); }).join();
  fail_a_request();
  std::atomic<bool> parsed = false;
  std::thread failing([&] {
    while (!parsed) fail_a_request();
  });
  content->ContinueParse(nullptr);
  parsed = true;
  failing.join();
  EXPECT_EQ(content->status(), PDF_ParseStatus::kDone);
  EXPECT_EQ(Describe(*content).size(), Describe(*Parse(Content(data), resources_)).size());

  // One of its own, made between two of its pieces, belongs to other work too.
  content = std::make_unique<CPDF_FormContent>(pdf_->get(), resources_, Content(data));
  content->StartParse();
  content->ContinueParse(&pause);
  fail_a_request();
  content->ContinueParse(nullptr);
  EXPECT_EQ(content->status(), PDF_ParseStatus::kDone);
}

struct SegmentCase {
  std::vector<std::string> strings;
  std::vector<float> kernings;
  std::vector<uint32_t> codes;
  std::vector<float> separator_slots;
};

// The count is that of the codes stored, and a missing kerning is 0.
TEST_F(PageObjects, SegmentsAreJoinedBySeparators) {
  constexpr uint32_t kSep = CPDF_TextObject::kSeparator;
  const SegmentCase kCases[] = {
      {{}, {}, {}, {}},
      {{"a"}, {}, {'a'}, {}},
      {{"ab", "c"}, {}, {'a', 'b', kSep, 'c'}, {0}},
      {{"ab", "c"}, {-250}, {'a', 'b', kSep, 'c'}, {-250}},
      {{"a", "b", "c"}, {5}, {'a', kSep, 'b', kSep, 'c'}, {5, 0}},
  };
  for (const auto& [strings, kernings, codes, slots] : kCases) {
    SCOPED_TRACE(codes.size());
    CPDF_TextObject text;
    text.text_state.SetFont(CPDF_Font::GetStockFont(pdf_->get(), "Helvetica"));
    std::vector<CKV_ByteString> segments;
    for (const std::string& string : strings) segments.emplace_back(string.c_str());
    ASSERT_TRUE(text.SetSegments(segments, kernings));
    EXPECT_THAT(std::vector<uint32_t>(text.char_codes().begin(), text.char_codes().end()),
                ElementsAreArray(codes));
    std::vector<float> found;
    for (size_t i = 0; i < codes.size(); ++i) {
      if (codes[i] == kSep) found.push_back(text.GetCharPosition(i));
    }
    EXPECT_THAT(found, ElementsAreArray(slots));
  }
}

// Only JPEG 2000 data may leave its colour space out and still be no mask.
TEST_F(PageObjects, ImagesWithoutColorSpaceAreMasksUnlessJpeg2000) {
  const std::pair<std::string_view, bool> kCases[] = {
      {"", true},
      {"/ColorSpace /DeviceGray", false},
      {"/ColorSpace /DeviceGray /ImageMask true", true},
      {"/Filter /JPXDecode", false},
      {"/Filter /JPXDecode /ImageMask true", true},
      {"/Filter [/FlateDecode /JPXDecode]", false},
      {"/Filter [/JPXDecode /FlateDecode]", true},
  };
  for (const auto& [entries, mask] : kCases) {
    CPDF_Image image(pdf_->get());
    ASSERT_TRUE(image.LoadImage(pdf_->AddStream("<< " + std::string(entries) + " >>", "")));
    EXPECT_EQ(image.is_mask(), mask) << entries;
  }
}

// Each step that runs out of memory leaves a content that can be used and destroyed.
TEST_F(PageObjects, FailedAllocationsLoseOnlyWhatTheyWereFor) {
  const CPDF_Stream* stream = Content(kContent);
  const std::vector<std::string> whole = Describe(*Parse(stream, resources_));
  const size_t failures = ForEachAllocationFailure([&](const AllocationScope&) {
    const auto content = Parse(stream, resources_);
    if (!content) return;
    EXPECT_NE(content->status(), PDF_ParseStatus::kParsing);
    // What is left out is said: a content that lost an object to a failure is no success.
    if (content->status() == PDF_ParseStatus::kDone) {
      EXPECT_THAT(Describe(*content), ElementsAreArray(whole));
    }
    for (const std::string& line : Describe(*content))
      EXPECT_EQ(line.find("empty"), std::string::npos) << line;
    if (const auto copy = content->Clone(true)) Describe(*copy);
    for (const auto& object : content->objects()) object->Transform({1, 0, 0, 1, 1, 1});
  });
  EXPECT_THAT(failures, Gt(50u));
  EXPECT_THAT(Describe(*Parse(stream, resources_)), ElementsAreArray(whole));
}

std::vector<float> Values(const CPDF_ColorValue& color) {
  return {color.values().begin(), color.values().end()};
}

// Each setter changes its own side. Too few values leave the values as they were, and the RGB that
// is kept follows what was set. The state gives back the pattern uses it was handed.
TEST_F(PageObjects, ColorSettersChangeTheirOwnSide) {
  const CPDF_Stream* tiling = pdf_->AddStream(
      "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 "
      "/Resources << >> >>",
      "0 0 1 1 re f");
  CPDF_DocPageData* page_data = PDF_GetPageData(pdf_->get());
  ASSERT_NE(page_data, nullptr);
  {
    CPDF_ColorStateRef colors;
    const float red[] = {1, 0, 0};
    colors.SetFillColor(PDF_GetStockColorSpace(PDF_ColorSpaceFamily::kDeviceRgb),
                        std::span(red).first(1));
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->fill.color.color_space()->family(), PDF_ColorSpaceFamily::kDeviceRgb);
    EXPECT_THAT(Values(colors->fill.color), ElementsAre(0, 0, 0));
    colors.SetFillColor(nullptr, red);
    EXPECT_THAT(Values(colors->fill.color), ElementsAre(1, 0, 0));
    EXPECT_EQ(colors->fill.rgb, 0x0000FFu);
    EXPECT_FALSE(colors->stroke.color.HasValue());

    const float gray[] = {0.5f};
    colors.SetStrokeColor(nullptr, gray);
    EXPECT_EQ(colors->stroke.color.color_space()->family(), PDF_ColorSpaceFamily::kDeviceGray);
    EXPECT_THAT(Values(colors->stroke.color), ElementsAre(0.5f));
    EXPECT_EQ(colors->stroke.rgb, 0x808080u);

    colors.SetStrokePattern(PDF_GetPattern(pdf_->get(), tiling, false, nullptr), {});
    ASSERT_NE(colors->stroke.color.pattern(), nullptr);
    EXPECT_EQ(colors->stroke.rgb, PDF_Paint::kColoredTilingRgb);
    EXPECT_EQ(colors->fill.color.pattern(), nullptr);
    EXPECT_EQ(colors->fill.rgb, 0x0000FFu);
    colors.SetFillPattern(PDF_GetPattern(pdf_->get(), tiling, false, nullptr), {});
    EXPECT_EQ(colors->fill.color.pattern(), colors->stroke.color.pattern());
    EXPECT_EQ(colors->fill.rgb, PDF_Paint::kColoredTilingRgb);
    EXPECT_EQ(page_data->FindPatternEntry(tiling)->use_count, 3);  // the cache's and the two
  }
  page_data->Clear(/*force=*/false);
  const auto* entry = page_data->FindPatternEntry(tiling);
  EXPECT_TRUE(!entry || !entry->object);
}

std::string Describe(const PDF_Paint& paint) {
  if (!paint.color.HasValue()) return "none";
  std::string text = std::to_string(static_cast<int>(paint.color.color_space()->family()));
  for (const float value : paint.color.values()) text += ' ' + std::to_string(value);
  return text + (paint.color.pattern() ? " pattern " : " ") + std::to_string(paint.rgb);
}

// The device colour setter gives what the general one gives, from every kind of state before it,
// and leaves a record that someone else holds as it was.
TEST_F(PageObjects, FullColorSetterEqualsTheGeneralOne) {
  const CPDF_Stream* tiling = pdf_->AddStream(
      "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 "
      "/Resources << >> >>",
      "0 0 1 1 re f");
  using enum PDF_ColorSpaceFamily;
  using Ref = CPDF_ColorStateRef;
  const float values[] = {0.25f, 1.5f, 0.5f, 0.75f};
  const auto stock = PDF_GetStockColorSpace;
  const std::function<void(Ref&)> befores[] = {
      [](Ref&) {},
      [&](Ref& colors) { colors.SetColor(Ref::kFill, stock(kDeviceRgb), values); },
      [&](Ref& colors) { colors.SetColor(Ref::kStroke, stock(kDeviceGray), values); },
      [&](Ref& colors) {
        colors.SetColor(Ref::kFill, stock(kDeviceCmyk), values);
        colors.SetColor(Ref::kStroke, stock(kDeviceRgb), std::span(values).last(3));
      },
      [&](Ref& colors) {
        colors.SetPattern(Ref::kFill, PDF_GetPattern(pdf_->get(), tiling, false, nullptr), {});
        colors.SetPattern(Ref::kStroke, PDF_GetPattern(pdf_->get(), tiling, false, nullptr), {});
      },
  };
  for (size_t before = 0; before < std::size(befores); ++before) {
    for (const Ref::Side side : {Ref::kFill, Ref::kStroke}) {
      for (const auto family : {kDeviceGray, kDeviceRgb, kDeviceCmyk}) {
        for (const bool shared : {false, true}) {
          Ref general, full;
          befores[before](general);
          befores[before](full);
          const Ref holder = shared ? full : Ref();
          const std::string held = holder ? Describe(holder->fill) + Describe(holder->stroke) : "";
          const std::string side_before = full ? Describe(full.get()->*side) : "";
          general.SetColor(side, stock(family), values);
          full.SetFullColor(side, stock(family), values);
          SCOPED_TRACE(testing::Message() << before << (side == Ref::kFill ? " fill " : " stroke ")
                                          << static_cast<int>(family) << (shared ? " shared" : ""));
          ASSERT_TRUE(full);
          EXPECT_EQ(Describe(full->fill), Describe(general->fill));
          EXPECT_EQ(Describe(full->stroke), Describe(general->stroke));
          // The colour held already, set again, leaves a shared record shared.
          const bool same = side_before == Describe(full.get()->*side);
          EXPECT_EQ(full.use_count(), shared && same ? 2 : 1);
          if (holder) {
            EXPECT_EQ(Describe(holder->fill) + Describe(holder->stroke), held);
          }
        }
      }
    }
  }
  PDF_GetPageData(pdf_->get())->Clear(/*force=*/false);
}

// A copy of a mark list shares its entries; each removal takes only what it names.
TEST_F(PageObjects, MarkListsRemoveWhatTheyAreTold) {
  const CPDF_Object* properties = pdf_->Parse("<< /MCID 1 >>");
  CPDF_ContentMarkList list;
  ASSERT_TRUE(list.AddMark("A", properties, /*owned=*/false));
  ASSERT_TRUE(list.AddMark("B", properties, /*owned=*/true));
  ASSERT_TRUE(list.AddMark("C", pdf_->Parse("5"), /*owned=*/true));
  EXPECT_EQ(list[0]->parameter(), properties);
  ASSERT_NE(list[1]->parameter(), nullptr);
  EXPECT_NE(list[1]->parameter(), properties);
  EXPECT_EQ(list[2]->kind(), CPDF_ContentMarkEntry::Kind::kNone);

  const auto tags = [](const CPDF_ContentMarkList& marks) {
    std::string found;
    for (size_t i = 0; i < marks.size(); ++i) found += CKV_ByteStringView(marks[i]->tag()).AsStd();
    return found;
  };
  const CPDF_ContentMarkList copy(list);
  EXPECT_EQ(copy[1].get(), list[1].get());
  list.RemoveAt(1);
  list.RemoveAt(5);
  EXPECT_EQ(tags(list), "AC");
  list.DeleteLastMark();
  EXPECT_EQ(tags(list), "A");
  list.RemoveAll();
  list.DeleteLastMark();
  EXPECT_EQ(tags(list), "");
  EXPECT_EQ(tags(copy), "ABC");
  EXPECT_EQ(copy[1].use_count(), 1);
}

// A parser cleared midway is idle and reads no further; it may then start afresh.
TEST_F(PageObjects, AClearedContentParserGoesNoFurther) {
  std::string data;
  while (data.size() < 3 * 20480) data += std::string(kContent) + "\n";
  const CPDF_Stream* stream = Content(data);
  const size_t whole = Parse(stream, resources_)->GetObjectCount();
  CPDF_FormContent holder(pdf_->get(), resources_, stream);
  CPDF_ContentParser parser;
  parser.Start(holder, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  CKV_Pause pause;
  parser.Continue(&pause);
  ASSERT_EQ(parser.status(), PDF_ParseStatus::kParsing);
  const size_t midway = holder.GetObjectCount();
  EXPECT_GT(midway, 0u);
  EXPECT_LT(midway, whole);
  parser.Clear();
  EXPECT_EQ(parser.status(), PDF_ParseStatus::kNotParsed);
  parser.Continue(nullptr);
  EXPECT_EQ(parser.status(), PDF_ParseStatus::kNotParsed);
  EXPECT_EQ(holder.GetObjectCount(), midway);

  holder.ClearObjects();
  parser.Start(holder, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  parser.Continue(nullptr);
  EXPECT_EQ(parser.status(), PDF_ParseStatus::kDone);
  EXPECT_EQ(holder.GetObjectCount(), whole);
}

}  // namespace
