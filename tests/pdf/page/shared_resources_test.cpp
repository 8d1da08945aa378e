// What a page shares is built once: a direct resource is known by where it stands, so that its
// uses, however many, find the one object built from it.
#include <string>

#include "pdf/colorspace/pattern.h"
#include "pdf/doc_page_data.h"
#include "pdf/page/shading_object.h"
#include "tests/pdf/page/content_fixture.h"

namespace {

std::string Repeat(const std::string& piece, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

class SharedResources : public ContentTest {
 protected:
  static constexpr size_t kUses = 1000;
};

TEST_F(SharedResources, ADirectPatternOrShadingIsBuiltOnceForAllItsUses) {
  const std::string shading =
      "<< /ShadingType 2 /ColorSpace [/Indexed /DeviceRGB 1 <000000FFFFFF>] /Coords [0 0 1 0]"
      " /Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >>";
  Objects("1 0 obj << /Pattern << /P1 << /PatternType 2 /Shading " + shading +
          " >> >> /Shading << /S1 " + shading + " >> >> endobj");
  CPDF_Dictionary* resources = pdf_->Dict(1);
  const uint32_t highest_number = pdf_->get()->objects().highest_number();
  CPDF_DocPageData& page_data = *pdf_->get()->GetPageData();

  for (const char* kind : {"Pattern", "Shading"}) {
    const std::string piece =
        kind == std::string("Pattern") ? "/Pattern cs /P1 scn 0 0 1 1 re f\n" : "/S1 sh\n";
    const auto content = Parse(Repeat(piece, kUses), resources);
    ASSERT_EQ(content->GetObjectCount(), kUses);
    const CPDF_Object* source = resources->GetDict(kind)->GetElement(kind[0] == 'P' ? "P1" : "S1");
    const auto* entry = page_data.FindPatternEntry(source);
    ASSERT_TRUE(entry && entry->object) << kind;
    for (const auto& object : content->objects()) {
      if (const auto* shading = PDF_PageObjectAs<CPDF_ShadingObject>(*object)) {
        EXPECT_EQ(shading->pattern.get(), entry->object);
      }
    }

    // A shading, which sh loads, holds the one use of its colour space beside the cache's own.
    if (kind[0] == 'P') continue;
    const auto& pattern = static_cast<const CPDF_ShadingPattern&>(*entry->object);
    const CPDF_Object* space = pattern.shading_object()->GetDict()->GetElement("ColorSpace");
    const auto* space_entry = page_data.FindColorSpaceEntry(space);
    ASSERT_TRUE(space_entry && space_entry->object) << kind;
    EXPECT_EQ(space_entry->use_count, 2) << kind;
  }
  EXPECT_EQ(pdf_->get()->objects().highest_number(), highest_number + 2);  // the two contents
}

// A pattern given again with its values changes nothing, and is not stored again; other values,
// another pattern or a pattern given on the other side still are.
TEST_F(SharedResources, APatternGivenAgainReadsAsGivenOnce) {
  Objects(
      "1 0 obj << /ColorSpace << /G [/Pattern /DeviceGray] >> /Pattern << /P1 2 0 R /P2 3 0 R >> >>"
      " endobj\n"
      "2 0 obj << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceGray"
      " /Coords [0 0 1 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >>"
      " endobj\n"
      "3 0 obj << /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1"
      " /Resources << >> /Length 0 >> stream\n\nendstream endobj");
  CPDF_Dictionary* resources = pdf_->Dict(1);
  const struct {
    const char* content;
    const char* read_as;
  } kCases[] = {
      {"/Pattern cs /P1 scn /P1 scn 0 0 1 1 re f", "/Pattern cs /P1 scn 0 0 1 1 re f"},
      {"/Pattern cs /P1 scn q /P1 scn 0 0 1 1 re f Q 0 0 1 1 re f",
       "/Pattern cs /P1 scn 0 0 1 1 re f 0 0 1 1 re f"},
      {"/G cs 0.25 /P2 scn 0.25 /P2 scn 0.75 /P2 scn 0 0 1 1 re f",
       "/G cs 0.75 /P2 scn 0 0 1 1 re f"},
      {"/Pattern cs /P2 scn /P1 scn 0 0 1 1 re f", "/Pattern cs /P1 scn 0 0 1 1 re f"},
      {"/Pattern cs /Pattern CS /P1 scn /P1 SCN 0 0 1 1 re B",
       "/Pattern cs /Pattern CS /P1 SCN /P1 scn 0 0 1 1 re B"},
  };
  for (const auto& [content, read_as] : kCases) {
    EXPECT_EQ(Describe(*Parse(content, resources)), Describe(*Parse(read_as, resources)))
        << content;
  }
}

}  // namespace
