// Marked content (ISO 32000-1, 14.6), and the metrics of Type 3 glyphs (9.6.5).

#include <utility>

#include "pdf/page/interpreter/stream_content_parser.h"

namespace {

bool IsContainer(const CPDF_Object* object) {
  return PDF_Cast<CPDF_Dictionary>(object) || PDF_Cast<CPDF_Array>(object);
}

}  // namespace

void CPDF_StreamContentParser::BeginMarkedContent() {
  AddMark(operands_.GetString(0), nullptr, /*owned=*/false);
}

void CPDF_StreamContentParser::BeginMarkedContentWithProperties() {
  const CKV_ByteString tag = operands_.GetString(1);
  const CPDF_Object* operand = operands_.GetObject(0);
  if (const auto* name = PDF_Cast<CPDF_Name>(operand)) {
    const CPDF_Object* resource = FindResource("Properties", name->value());
    if (!resource || IsContainer(resource)) AddMark(tag, resource, /*owned=*/false);
  } else if (IsContainer(operand)) {
    AddMark(tag, operand, /*owned=*/true);
  }
}

void CPDF_StreamContentParser::AddMark(const CKV_ByteString& tag, const CPDF_Object* properties,
                                       bool owned) {
  CPDF_ContentMarkList* list = options_.marked_content ? marks_.GetModify() : nullptr;
  if (list && !list->AddMark(tag, properties, owned) && list->size() == 0) marks_.Release();
}

void CPDF_StreamContentParser::EndMarkedContent() {
  if (!marks_) return;
  const size_t count = marks_->size();
  // When no object has the mark, one is made for it.
  const bool unused = marks_.use_count() == 1 && !marks_->IsLastMarkShared();
  if (unused) {
    auto empty = std::make_unique<CPDF_EmptyObject>();
    if (empty) empty->marks = marks_;
    AppendObject(std::move(empty));
  }
  if (count == 1) return marks_.Release();
  if (CPDF_ContentMarkList* list = marks_.GetModify()) list->DeleteLastMark();
}

void CPDF_StreamContentParser::SetGlyphWidth() {
  glyph_width_ = Number(1);
  color_allowed_ = true;
}

void CPDF_StreamContentParser::SetGlyphWidthAndBox() {
  glyph_width_ = Number(5);
  glyph_box_ = {Number(3), Number(1), Number(2), Number(0)};
  color_allowed_ = false;
}
