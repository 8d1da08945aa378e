// The input is PDF text. Each of its first streams is interpreted as a content, with pauses,
// against resources that name every one of those objects in every resource class. The resources are
// object 99 too, so that forms, patterns and Type 3 fonts can draw themselves. Afterwards the cache
// may hold no use of anything.
#include <cstdlib>
#include <memory>
#include <string>

#include "core/pause.h"
#include "pdf/doc_page_data.h"
#include "pdf/page/page_objects.h"
#include "tests/support/pdf/glyph_list.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"

namespace {

constexpr uint32_t kObjects = 8;
constexpr uint32_t kResources = 99;

std::string ResourcesObject() {
  std::string names;
  for (uint32_t number = 1; number <= kObjects; ++number)
    names += " /R" + std::to_string(number) + " " + std::to_string(number) + " 0 R";
  std::string text = "\n" + std::to_string(kResources) + " 0 obj <<";
  for (const char* resource_class :
       {"Font", "XObject", "ColorSpace", "Pattern", "Shading", "ExtGState", "Properties"})
    text += " /" + std::string(resource_class) + " <<" + names + " >>";
  return text + " >> endobj\n";
}

class EveryOtherPause final : public IKV_Pause {
 public:
  bool NeedToPauseNow() override { return pause_ = !pause_; }

 private:
  bool pause_ = false;
};

void Exercise(const CPDF_FormContent& content) {
  content.CalcBoundingBox();
  CollectGlyphs(content);
  const auto copy = content.Clone(/*with_marks=*/true);
  if (!copy) return;
  for (const auto& object : copy->objects()) {
    object->Copy(*object, true);
    object->Transform({0.5f, 1, -1, 2, 3, 4});
    object->GetBBox(nullptr);
    if (const auto* form = PDF_PageObjectAs<CPDF_FormObject>(*object); form && form->content)
      Exercise(*form->content);
  }
}

void Interpret(TestDocument& pdf, const CPDF_Stream& stream, uint32_t variant) {
  const CPDF_ParseOptions options = {.skip_graphics = (variant & 1) != 0,
                                     .marked_content = (variant & 2) == 0,
                                     .forms_as_objects = (variant & 4) == 0,
                                     .resource_name_map = (variant & 8) != 0};
  const CKV_Matrix base = {1, 0, 0, -1, 0, 792};
  const auto content = std::make_unique<CPDF_FormContent>(pdf.get(), pdf.Dict(kResources), &stream);
  if (!content) return;
  content->StartParse(nullptr, &base, nullptr, &options);
  EveryOtherPause pause;
  while (content->status() == PDF_ParseStatus::kParsing) content->ContinueParse(&pause);
  Exercise(*content);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScopedPdfModules modules;

  TestDocument pdf(std::string(data, data + size) + ResourcesObject());
  for (uint32_t number = 1; number <= kObjects; ++number) {
    if (const CPDF_Stream* stream = pdf.Stream(number)) Interpret(pdf, *stream, number);
  }

  // A Type 3 glyph holds what it draws, even its own font, until the document goes.
  for (uint32_t number = 1; number < kResources; ++number) {
    const CPDF_Dictionary* dictionary = pdf.Dict(number);
    if (dictionary && dictionary->GetStringView("Subtype") == "Type3") return 0;
  }
  CPDF_DocPageData* page_data = pdf->GetPageData();
  if (!page_data) return 0;
  page_data->Clear(/*force=*/false);
  for (uint32_t number = 1; number <= kObjects; ++number) {
    const CPDF_Object* object = pdf.Object(number);
    const auto* font = page_data->FindFontEntry(PDF_Cast<CPDF_Dictionary>(object));
    const auto* pattern = page_data->FindPatternEntry(object);
    if ((font && font->object) || (pattern && pattern->object) ||
        page_data->GetCopiedColorSpace(object))
      std::abort();
  }
  return 0;
}
