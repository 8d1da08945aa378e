// Loading of ToUnicode maps, CMaps and fonts, and the questions that are asked of every glyph.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "pdf/cmap/cmap_manager.h"
#include "pdf/font/font.h"
#include "pdf/font/unicode_map_parser.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"

namespace {

// The codes go in steps of `stride`, modulo their count, which is a power of two.
void LoadUnicodeMap(benchmark::State& state, unsigned stride) {
  const auto count = static_cast<unsigned>(state.range(0));
  std::string text = "beginbfchar\n";
  // An odd stride visits each code exactly once when the count is a power of two. With 1,024
  // codes, a stride of ~0u gives 0, 1023, 1022 and so on, and 40503 gives 0, 567, 110. The product
  // may wrap, as the count divides 2^32.
  for (unsigned i = 0; i < count; ++i) {
    char line[32];
    // The values stay within 4E00 and 9DFF, so they fit four digits and keep clear of the
    // surrogates. A line is 18 characters long.
    std::snprintf(line, sizeof line, "<%08X> <%04X>\n", i * stride % count, 0x4E00 + i % 0x5000);
    text += line;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(pdf::ParseUnicodeMap(CKV_ByteStringView(text).span(), /*cid=*/true));
  state.SetComplexityN(count);
}

void GrowingMaps(benchmark::internal::Benchmark* benchmark) {
  // Counts of 1,024 to 262,144 in steps of four, all powers of two as LoadUnicodeMap needs.
  // Complexity fits a growth curve to the times through the N set there.
  benchmark->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();
}
BENCHMARK_CAPTURE(LoadUnicodeMap, ascending, 1)->Apply(GrowingMaps);
BENCHMARK_CAPTURE(LoadUnicodeMap, descending, ~0u)->Apply(GrowingMaps);
BENCHMARK_CAPTURE(LoadUnicodeMap, scattered, 40503)->Apply(GrowingMaps);

void LoadPredefinedCMap(benchmark::State& state) {
  const ScopedPdfModules modules;
  for (auto _ : state) {
    // A new manager in each pass, so nothing that an earlier one held can shorten the lookup.
    if (!CPDF_CMapManager().FindCMapByName("UniJIS-UTF16-V", false)->predefined())
      state.SkipWithError("The CJK data package is missing.");
  }
}
BENCHMARK(LoadPredefinedCMap);

constexpr const char* kSimpleFont = "<< /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>";
constexpr const char* kCIDFont =
    "<< /Subtype /Type0 /Encoding /90ms-RKSJ-H /DescendantFonts [<< /W [231 389 500] >>] >>";

void LoadFont(benchmark::State& state, const char* font) {
  const ScopedPdfModules modules;
  TestDocument pdf;
  // Parsed once, outside the loop, so that only the loading of the font is timed.
  const CPDF_Dictionary* dictionary = pdf.ParseDict(font);
  for (auto _ : state) benchmark::DoNotOptimize(PDF_LoadFont(pdf.get(), dictionary));
}
BENCHMARK_CAPTURE(LoadFont, simple, kSimpleFont);
BENCHMARK_CAPTURE(LoadFont, cid, kCIDFont);

void MeasureString(benchmark::State& state, const char* dictionary) {
  const ScopedPdfModules modules;
  TestDocument pdf;
  const auto font = PDF_LoadFont(pdf.get(), pdf.ParseDict(dictionary));
  const auto string =
      CKV_ByteStringView("The quick brown fox \x82\xA0\x82\xA2\x8A\xBF\x8E\x9A").span();
  for (auto _ : state) {
    // NextCharCode moves `position` on, and the loop ends only through that.
    for (size_t position = 0; position < string.size();) {
      const uint32_t code = font->NextCharCode(string, position);
      CKV_Rect box;
      font->CharBox(code, box);
      benchmark::DoNotOptimize(font->CharWidth(code));
    }
  }
  // The same 28 bytes are 28 codes in the simple font but 24 in the CID font, whose encoding reads
  // the last eight bytes as pairs. Counting codes keeps the two rates comparable.
  state.SetItemsProcessed(state.iterations() * font->CountCharCodes(string));
}
BENCHMARK_CAPTURE(MeasureString, simple, kSimpleFont);
BENCHMARK_CAPTURE(MeasureString, cid, kCIDFont);

}  // namespace
