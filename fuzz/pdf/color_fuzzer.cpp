// The input is PDF text. Each object is loaded and evaluated as a function, a transfer function, a
// colour space, a pattern and a shading; afterwards nothing in the cache may be in use.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "pdf/colorspace/color_value.h"
#include "pdf/colorspace/mesh_stream.h"
#include "pdf/doc_page_data.h"
#include "pdf/doc_render_data.h"
#include "tests/support/pdf/default_profiles.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"

namespace {

// Object numbers run from 1 to this value, both when the objects are exercised and when the cache
// is checked.
constexpr uint32_t kObjects = 6;
// Values inside 0 to 1, beyond it on either side, and not finite.
constexpr float kProbes[] = {0, 0.3f, 1, 2.5f, -1e30f, INFINITY, NAN};

// Sets every input to the same probe. A null function is ignored, and one with more than 65536
// outputs is passed over, which bounds the results buffer.
void Evaluate(CPDF_Function* function) {
  if (!function || function->output_count() > 1 << 16) return;
  std::vector<float> results(function->output_count());
  for (const float probe : kProbes) {
    std::vector<float> inputs(function->input_count(), probe);
    size_t count = 0;
    const bool succeeded = function->Call(inputs, results, count);
    // A successful call must count every output and a failed one none: with three outputs, only 3
    // and 0 pass.
    if (count != (succeeded ? results.size() : 0)) std::abort();
    // Offers room for half the outputs, rounded down, so a function with one output gets an empty
    // span.
    function->CallFirst(inputs, std::span(results).first(results.size() / 2));
  }
}

void Convert(CPDF_ColorSpace* space, PDF_RenderIntent intent) {
  if (!space) return;
  space->EnableSimpleCmyk(intent == PDF_RenderIntent::kSaturation);
  for (const float probe : kProbes) {
    std::vector<float> values(space->component_count(), probe);
    float c, m, y, k;
    // Here c, m and y receive red, green and blue; the next call overwrites them with inks.
    space->ToRgb(values.data(), c, m, y, intent);
    space->ToCmykWithFallback(values.data(), c, m, y, k, intent, probe > 0);
  }

  constexpr int32_t kPixels = 3;
  std::vector<uint8_t> row(kPixels * space->component_count()), bgr(kPixels * 3), cmyk(kPixels * 4);
  // Steps of 127 cut to a byte give 0, 127, 254, 125, 252 and so on, so neighbouring components
  // differ.
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 127);
  space->RowToBgr(bgr.data(), row.data(), kPixels, 100, 100, intent, false);
  space->RowToCmyk(cmyk.data(), row.data(), kPixels, 100, 100, true, intent, false);
  if (const CPDF_ColorSpace* base = space->GetBaseSpace())
    space->IndexToBaseBytes(1, std::vector<uint8_t>(base->component_count()).data());
  // The setting stays with the space, so it is undone before the same space can be met again.
  space->EnableSimpleCmyk(false);
}

void Measure(CPDF_Pattern* pattern) {
  if (!pattern || pattern->type() != PDF_PatternType::kShading) return;
  auto& shading = static_cast<CPDF_ShadingPattern&>(*pattern);
  // The second call repeats the load on a pattern that is already loaded; the functions are read
  // only after both succeed.
  if (!shading.Load() || !shading.Load()) return;
  for (const auto& function : shading.functions()) Evaluate(function.get());
  PDF_GetMeshShadingBBox(shading.shading_object(), shading.shading_type(), shading.pattern_matrix(),
                         shading.functions(), shading.color_space());
}

void Exercise(TestDocument& pdf, uint32_t number) {
  const CPDF_Object* object = pdf.Object(number);
  const PDF_RenderIntent intent{static_cast<int32_t>(number % kRenderIntentCount)};
  Evaluate(PDF_LoadFunction(pdf.get(), object).get());
  if (CPDF_DocRenderData* render_data = pdf->GetRenderData()) render_data->GetTransferFunc(object);

  // This colour and the copy made of it end with the function, so they hold nothing when the cache
  // is checked.
  CPDF_ColorValue color;
  color.SetColorSpace(PDF_GetColorSpace(pdf.get(), object, pdf.Dict(1)));
  Convert(color.color_space(), intent);
  if (color.color_space()) Convert(color.color_space()->GetColorantSpace("A"), intent);

  color.SetPatternValue(PDF_GetPattern(pdf.get(), object, number % 2, nullptr), kProbes);
  Measure(color.pattern());
  int32_t r, g, b;
  CPDF_ColorValue(color).ToRgbInt(r, g, b, intent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScopedPdfModules modules;
  [[maybe_unused]] static const bool has_profiles = InstallDefaultProfiles();

  TestDocument pdf(std::string(data, data + size));
  for (uint32_t number = 1; number <= kObjects; ++number) Exercise(pdf, number);

  CPDF_DocPageData* page_data = pdf->GetPageData();
  if (!page_data) return 0;
  // An unforced clear comes first, so that what the loop still finds is something left in use.
  page_data->Clear(/*force=*/false);
  for (uint32_t number = 1; number <= kObjects; ++number) {
    const auto* pattern = page_data->FindPatternEntry(pdf.Object(number));
    if (page_data->GetCopiedColorSpace(pdf.Object(number)) || (pattern && pattern->object))
      std::abort();
  }
  return 0;
}
