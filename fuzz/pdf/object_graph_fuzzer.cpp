// The input is PDF text, whose objects may refer to one another in any way. Each is read, cloned
// and changed.
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "pdf/doc_page_data.h"
#include "pdf/filters/stream_filter.h"
#include "pdf/objects/word_reader.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"

namespace {

constexpr uint32_t kObjects = 10;

void Read(const CPDF_Object& object) {
  object.GetString();
  object.GetInteger();
  object.GetNumber();
  if (const auto* array = PDF_Cast<CPDF_Array>(&object)) {
    array->GetMatrix();
    array->GetRect();
    for (size_t i = 0; i < array->size(); ++i) array->GetDictAt(i);
  }
  if (const CPDF_Dictionary* dictionary = object.GetDict()) {
    for (const auto& [key, value] : *dictionary) dictionary->GetRect(key);
  }
}

void Change(CPDF_Object& object, CPDF_IndirectObjects& holder) {
  if (auto* array = PDF_Cast<CPDF_Array>(&object)) {
    array->SetAt(1, PDF_Owned<>(array), &holder);
    array->Add(array->RemoveAt(0), &holder);
  }
  if (CPDF_Dictionary* dictionary = object.GetDict()) {
    dictionary->ReplaceKey("F", "Filter");
    dictionary->SetAt("Self", PDF_Owned<>(&object), &holder);
  }
}

// A page's Contents parts in turn, a block at a time as the content parser takes them, so that a
// part named many times is not held as many times.
void ReadInTurn(const CPDF_Stream* contents) {
  const std::unique_ptr<CPDF_StreamFilter> reader = PDF_CreateFilterChain(contents);
  std::array<uint8_t, 20480> block;
  while (reader && reader->ReadBlock(block) == block.size()) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScopedPdfModules modules;

  PDF_SyntaxWordReader words({data, size});
  while (!words.GetWord().IsEmpty()) {
  }
  if (words.position() != size) std::abort();

  TestDocument pdf(std::string(data, data + size));
  for (uint32_t number = 1; number <= kObjects; ++number) {
    bool is_form = false;
    pdf->IsFormStream(number, &is_form);
    CPDF_Object* object = pdf.Object(number);
    if (!object) continue;
    Read(*object);
    Change(*object, pdf->objects());
    if (PDF_Owned<> copy = object->Clone(/*follow_references=*/true)) {
      Read(*copy);
      pdf->objects().AddIndirectObject(std::move(copy));
    }
    PDF_GetFontFileStreamAcc(pdf.get(), pdf.Stream(number));
  }
  for (const TestDocument::Page& page : pdf.Pages()) ReadInTurn(pdf.Contents(page));
  return 0;
}
