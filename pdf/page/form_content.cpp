/*
 * Holds the page objects of one content stream and steers the parser that fills them. StartParse
 * creates the parser, ContinueParse runs it until it pauses or ends, and after each step the
 * parser's status is copied here. The parser exists only while the status is kParsing, so a
 * finished or failed content keeps just its objects and results.
 */
#include "pdf/page/form_content.h"

#include <algorithm>
#include <utility>

#include "pdf/doc_page_data.h"
#include "pdf/objects/objects.h"
#include "pdf/page/content_parser.h"
#include "pdf/page/graphics_object.h"

// The initializer of resources_ reads form_dictionary_, so that member must stay declared before
// it.
CPDF_FormContent::CPDF_FormContent(CPDF_Document* document, CPDF_Dictionary* page_resources,
                                   const CPDF_Stream* form_stream,
                                   CPDF_Dictionary* parent_resources)
    : document_(document),
      form_stream_(form_stream),
      form_dictionary_(form_stream ? form_stream->GetDict() : nullptr),
      page_resources_(page_resources),
      resources_(PDF_ChooseResources(form_dictionary_, parent_resources, page_resources)) {
  LoadTransparencyGroup();
}

CPDF_FormContent::~CPDF_FormContent() = default;

void CPDF_FormContent::LoadTransparencyGroup() {
  const CPDF_Dictionary* group = form_dictionary_ ? form_dictionary_->GetDict("Group") : nullptr;
  if (!group || group->GetStringView("S") != "Transparency") return;
  transparency_flags_ =
      kGroup | (group->GetInteger("I") ? kIsolated : 0) | (group->GetInteger("K") ? kKnockout : 0);
  group_color_space_ =
      PDF_ColorSpaceUse(PDF_GetColorSpace(document_, group->GetElementValue("CS"), resources_));
}

uint64_t CPDF_FormContent::stored_size() const {
  if (stored_size_) return *stored_size_;
  return form_stream_ ? form_stream_->raw_size() : 0;
}

std::unique_ptr<CPDF_FormContent> CPDF_FormContent::Clone(bool with_marks) const {
  // Passing resources_ as the parent's gives the clone the same choice again: the form's own
  // Resources still win, and otherwise resources_ is taken as it is.
  auto clone =
      std::make_unique<CPDF_FormContent>(document_, page_resources_, form_stream_, resources_);
  if (!clone) return nullptr;
  for (const auto& object : objects_) {
    if (!clone->AppendObject(object->Clone(with_marks))) return nullptr;
  }
  clone->features_ = features_;
  clone->cut_ = cut_;
  clone->stored_size_ = stored_size_;
  // The clone gets no parser, so with kParsing it would be stuck: ContinueParse would return at
  // once and StartParse would refuse to begin.
  clone->status_ = status_ == PDF_ParseStatus::kParsing ? PDF_ParseStatus::kFailed : status_;
  return clone;
}

void CPDF_FormContent::StartParse(const CPDF_ParseState* state, const CKV_Matrix* parent_matrix,
                                  CPDF_Type3Glyph* glyph, const CPDF_ParseOptions* options,
                                  int32_t level, PDF_FormRecursionSet* running_forms,
                                  bool clear_first) {
  if (clear_first) ClearObjects();
  // A failed content passes this test and may be parsed again; clear_first gets past it in every
  // state, because ClearObjects has just reset the status.
  if (status_ == PDF_ParseStatus::kParsing || status_ == PDF_ParseStatus::kDone) return;
  resource_names_.RemoveAll();
  parser_ = std::make_unique<CPDF_ContentParser>();
  if (parser_) parser_->Start(*this, state, parent_matrix, glyph, options, level, running_forms);
  TakeParserStatus();
}

void CPDF_FormContent::ContinueParse(IKV_Pause* pause) {
  if (!parser_) return;
  parser_->Continue(pause);
  TakeParserStatus();
}

void CPDF_FormContent::TakeParserStatus() {
  // A missing parser here means that its allocation failed in StartParse, as ContinueParse returns
  // earlier without one.
  status_ = parser_ ? parser_->status() : PDF_ParseStatus::kFailed;
  if (status_ != PDF_ParseStatus::kParsing) parser_.reset();
}

void CPDF_FormContent::ParseContent(const CPDF_ParseState* state, const CKV_Matrix* parent_matrix,
                                    CPDF_Type3Glyph* glyph, const CPDF_ParseOptions* options,
                                    int32_t level, PDF_FormRecursionSet* running_forms,
                                    bool clear_first) {
  StartParse(state, parent_matrix, glyph, options, level, running_forms, clear_first);
  // Without a pause the parser loops until its status leaves kParsing, so the content is done or
  // failed on return. If StartParse left no parser, this call does nothing.
  ContinueParse(nullptr);
}

bool CPDF_FormContent::AppendObject(std::unique_ptr<CPDF_GraphicsObject> object) {
  return object && objects_.Append(std::move(object));
}

void CPDF_FormContent::ClearObjects() {
  parser_.reset();
  status_ = PDF_ParseStatus::kNotParsed;
  cut_ = false;
  objects_.Clear();
}

CKV_FloatRect CPDF_FormContent::CalcBoundingBox() const {
  // The loop's start values would otherwise be returned as the box.
  if (objects_.empty()) return {};
  constexpr float kFar = 1000000;
  CKV_FloatRect all(kFar, -kFar, kFar, -kFar);
  for (const auto& object : objects_) {
    all.left = std::min(all.left, object->box.left);
    all.right = std::max(all.right, object->box.right);
    all.bottom = std::min(all.bottom, object->box.bottom);
    all.top = std::max(all.top, object->box.top);
  }
  return all;
}

CPDF_Dictionary* PDF_ChooseResources(const CPDF_Dictionary* form, CPDF_Dictionary* parent_resources,
                                     CPDF_Dictionary* page_resources) {
  // A form's own Resources replace the others as a whole; they are not merged, so the parent's
  // entries do not fill gaps in them.
  if (CPDF_Dictionary* own = form ? form->GetDict("Resources") : nullptr) return own;
  return parent_resources ? parent_resources : page_resources;
}
