// Inline images (ISO 32000-1, 8.9.7).

#include <algorithm>
#include <utility>

#include "core/numeric.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/page/interpreter/stream_content_parser.h"

namespace {

constexpr int32_t kComponentsOfUnknownSpace = 3;

int32_t CountComponents(CPDF_Document* document, const CPDF_Object& object) {
  const PDF_ColorSpaceUse space(PDF_GetColorSpace(document, &object));
  return space ? SaturatingCast<int32_t>(space->component_count()) : kComponentsOfUnknownSpace;
}

}  // namespace

// A BI within the dictionary of another is ignored.
void CPDF_StreamContentParser::BeginInlineImage() {
  if (inline_stage_ != InlineStage::kNone) return;
  inline_stage_ = InlineStage::kScanning;
  inline_scanner_.Begin();
}

// BI pays for the dictionary of a real image; one longer than that pays for each byte it scans
// past it, about 60 instructions, besides what the byte pays as it is read.
void CPDF_StreamContentParser::ScanInlineDictionary(std::span<const uint8_t>& data) {
  using Result = pdf::InlineDictionaryScanner::Result;
  const size_t before = data.size();
  const Result result = inline_scanner_.Scan(data);
  if (inline_scanner_.text().size() > kInlineDictionaryBytesInBI &&
      !running_forms_.readings().Spend((before - data.size()) / 2)) {
    stopped_ = true;
    return;
  }
  if (result == Result::kNeedsData) return;
  if (result == Result::kComplete) BeginInlineData();
  inline_stage_ = InlineStage::kNone;
}

// Without a dictionary there is no image, and its data is read as content.
void CPDF_StreamContentParser::BeginInlineData() {
  containers_.Clear();
  const std::span<const uint8_t> text = inline_scanner_.text();
  if (!inline_dictionary_.dictionary || !std::ranges::equal(text, inline_dictionary_.text))
    inline_dictionary_ = ParseInlineDictionary(text);
  if (!inline_dictionary_.dictionary || stopped_) return;
  if (auto copy = PDF_Cast<CPDF_Dictionary>(inline_dictionary_.dictionary->Clone()))
    inline_data_.emplace(std::move(copy), inline_dictionary_.components);
}

CPDF_StreamContentParser::InlineDictionary CPDF_StreamContentParser::ParseInlineDictionary(
    std::span<const uint8_t> text) {
  InlineDictionary parsed;
  if (!parsed.text.Assign(text)) return {};
  inline_stage_ = InlineStage::kParsingDictionary;
  containers_.BeginBareDictionary();
  Interpret(parsed.text.span());
  RunKeyword(syntax_.Finish());
  parsed.dictionary = containers_.TakeBareDictionary();
  if (!parsed.dictionary) return {};
  pdf::ExpandAbbreviations(*parsed.dictionary);
  parsed.components = ResolveInlineColorSpace(*parsed.dictionary);
  return parsed;
}

// Answers the number of components. A named space that has no object number, and so could not be
// found from the image, is put into the dictionary: as a reference to the document's one copy of
// it, which all the images that name it share.
std::optional<int32_t> CPDF_StreamContentParser::ResolveInlineColorSpace(
    CPDF_Dictionary& dictionary) {
  const CPDF_Object* space = dictionary.GetElement("ColorSpace");
  const auto* name = PDF_Cast<CPDF_Name>(space);
  if (name && !pdf::IsDeviceSpaceName(name->value())) {
    if (recording_) recording_->DependOnResources();
    const CPDF_Object* resource = FindResource("ColorSpace", name->value());
    if (!resource) return std::nullopt;
    if (resource->object_number() != 0) return CountComponents(document(), *resource);
    CPDF_DocPageData* page_data = PDF_GetPageData(document());
    PDF_Owned<> shared = page_data ? page_data->ShareDirectObject(*resource) : resource->Clone();
    // The cache may know the copy that all share, but not one that dies with the image.
    const CPDF_Object* known =
        PDF_Cast<CPDF_Reference>(shared.get()) ? shared->GetDirect() : nullptr;
    const int32_t components = CountComponents(document(), known ? *known : *resource);
    if (shared) dictionary.SetAt("ColorSpace", std::move(shared));
    return components;
  }
  if (!space) return std::nullopt;
  const int32_t components = CountComponents(document(), *space);
  // The dictionary dies long before the cache, which knows a space by its address.
  if (CPDF_DocPageData* page_data = PDF_GetPageData(document()))
    page_data->EvictColorSpacesIn(space);
  return components;
}

void CPDF_StreamContentParser::FinishInlineImage() {
  PDF_Owned<CPDF_Stream> stream = inline_data_->TakeStream();
  inline_data_.reset();
  if (recording_ && stream && !recording_->AddInlineImage(document(), *stream)) FailRecording();
  AddImageObject({document(), std::move(stream), /*is_inline=*/true});
}
