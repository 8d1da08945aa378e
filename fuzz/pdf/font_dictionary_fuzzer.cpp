// The input is PDF text whose objects 1 and 2 are fonts. Objects 7, 8 and 9 are font programs for
// them to embed, and the end of the input is a string to be shown with them.
#include <algorithm>
#include <string>

#include "graphics/fonts/builtin_fonts.h"
#include "pdf/doc_page_data.h"
#include "pdf/font/font.h"
#include "tests/support/pdf/font_fixtures.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"

namespace {

std::string Programs() {
  const test_font::Tables gsub = {
      {FourCC("GSUB"), VerticalGsub({test_font::Words({1, 6, 2, 1, 1, 1})})}};
  return StreamObject(
             7, "", TrueTypeProgram({{3, 1, {{'A', 1}, {0x3042, 2}}}, {3, 2, {{'A', 3}}}}, gsub)) +
         StreamObject(8, "", TrueTypeProgram({{1, 0, {{'A', 1}}}, {3, 0, {{0xF041, 2}}}})) +
         StreamObject(9, "", BuiltinProgram(kSymbolFont));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScopedPdfModules modules;
  static const std::string programs = Programs();

  TestDocument pdf(programs + std::string(data, data + size));
  for (const uint32_t number : {1, 2}) {
    CPDF_Font* font = PDF_GetFont(pdf.get(), pdf.Dict(number));
    if (font) ExerciseFont(*font, std::span(data, size).last(std::min<size_t>(size, 12)));
  }
  return 0;
}
