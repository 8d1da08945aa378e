// Page objects and their holders, also when they are new and empty.
#include "core/pause.h"
#include "pdf/font/font.h"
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
    for (const std::string& line : Describe(*content))
      EXPECT_EQ(line.find("empty"), std::string::npos) << line;
    if (const auto copy = content->Clone(true)) Describe(*copy);
    for (const auto& object : content->objects()) object->Transform({1, 0, 0, 1, 1, 1});
  });
  EXPECT_THAT(failures, Gt(50u));
  EXPECT_THAT(Describe(*Parse(stream, resources_)), ElementsAreArray(whole));
}

}  // namespace
