// kvprobe glyphs: where each glyph of each page stands, and its text.

#include <cstdio>
#include <string>

#include "core/charset/unicode.h"
#include "pdf/page/page_objects.h"
#include "tests/support/pdf/glyph_list.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"
#include "tools/kvprobe/command.h"

namespace kvprobe {
namespace {

// Takes its arguments by value, since they go on to a C variadic call. The text is copied into the
// returned string.
template <typename... Arguments>
std::string Format(const char* format, Arguments... arguments) {
  char text[128];  // two floats have at most 39 digits each
  // snprintf never writes past the array, so a longer text would be cut at 127 characters.
  std::snprintf(text, sizeof text, format, arguments...);
  return text;
}

std::string CodePoints(const CKV_WideString& text) {
  std::string list;
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    char32_t code_point = text[i];
    // A high surrogate is joined with the low one after it, and ++i steps over that second half:
    // D83D DE00 gives 1F600. A half without its partner is listed by its own number.
    if (i + 1 < text.GetLength() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]))
      code_point = CombineSurrogates(code_point, text[++i]);
    list += Format(list.empty() ? "%04X" : " %04X", unsigned{code_point});
  }
  // The dash keeps the last column from being empty for a glyph without text.
  return list.empty() ? "-" : list;
}

void ListGlyphs(const Arguments& arguments) {
  const std::vector<uint8_t> bytes = ReadFile(arguments.input);
  // Declared before the document, so it is destroyed after it.
  const ScopedPdfModules modules;
  TestDocument document(std::string(bytes.begin(), bytes.end()));
  const std::vector<TestDocument::Page> pages = document.Pages();
  if (pages.empty()) throw Refusal("not a PDF file with pages");

  OutputFile out(arguments.output);
  // Pages count from 1, so 0 means that no page was cut. A later cut page does not replace the
  // first.
  unsigned first_cut = 0;
  for (unsigned number = 1; const TestDocument::Page& page : pages) {
    CPDF_FormContent content(document.get(), page.resources, document.Contents(page));
    content.SetStoredSize(document.ContentsStoredSize(page));
    content.ParseContent();
    if (content.status() != PDF_ParseStatus::kDone)
      throw Refusal(Format("the content of page %u cannot be read", number));
    if (content.cut() && first_cut == 0) first_cut = number;
    for (const PlacedGlyph& glyph : CollectGlyphs(content)) {
      out.Write(Format("%u\t%.2f\t%.2f\t", number, glyph.origin.x, glyph.origin.y) +
                CodePoints(glyph.font->GetCharText(glyph.code)) + '\n');
    }
    ++number;
  }
  out.Close();
  // What was read is written, but it is not the whole file.
  if (first_cut != 0)
    throw Refusal(
        Format("the content of page %u was cut short: its glyphs are listed in part", first_cut));
}

const Command kCommand("glyphs", "IN OUT", ListGlyphs);

}  // namespace
}  // namespace kvprobe
