#include "pdf/document.h"

#include "pdf/module_manager.h"
#include "pdf/objects/stream.h"
#include "pdf/parser.h"

// Cached patterns and Type 3 glyphs hold page objects, which use stock fonts and render data. All
// of them point into the objects, which go last.
CPDF_Document::~CPDF_Document() {
  closing_ = true;
  if (CPDF_PageModuleDef* module = PDF_GetPageModule()) {
    module->DestroyDocPageData(this);
    page_data_ = nullptr;
    module->ClearStockFonts(this);
  }
  if (CPDF_RenderModuleDef* module = PDF_GetRenderModule()) {
    module->DestroyDocRenderData(render_data_);
    render_data_ = nullptr;
  }
}

int32_t CPDF_Document::GetFileVersion() const {
  return parser() ? parser()->file_version() : own_file_version_;
}

bool CPDF_Document::IsFormStream(uint32_t object_number, bool* is_form) {
  const CKV_ScopedLock lock(&objects_.mutex_);
  const CPDF_Object* loaded = objects_.FindLoaded(object_number);
  if (!loaded && parser()) return parser()->IsFormStream(object_number, is_form);
  const auto* stream = PDF_Cast<CPDF_Stream>(loaded);
  *is_form = stream && stream->GetDict() && stream->GetDict()->GetStringView("Subtype") == "Form";
  return true;
}

CPDF_DocPageData* CPDF_Document::GetPageData() {
  const CKV_ScopedLock lock(&page_data_mutex_);
  if (page_data_ || closing_) return page_data_;
  if (CPDF_PageModuleDef* module = PDF_GetPageModule())
    page_data_ = module->CreateDocPageData(this);
  return page_data_;
}

CPDF_DocRenderData* CPDF_Document::GetRenderData() {
  const CKV_ScopedLock lock(&render_data_mutex_);
  if (render_data_ || closing_) return render_data_;
  if (CPDF_RenderModuleDef* module = PDF_GetRenderModule())
    render_data_ = module->CreateDocRenderData(this);
  return render_data_;
}
