#include "pdf/page_module.h"

#include "pdf/doc_page_data.h"
#include "pdf/document.h"

CPDF_DocPageData* CPDF_PageModule::CreateDocPageData(CPDF_Document* document) {
  return new CPDF_DocPageData(document);
}

void CPDF_PageModule::DestroyDocPageData(CPDF_Document* document) {
  delete PDF_GetPageData(document);
}

void CPDF_PageModule::ClearDocPageData(CPDF_Document* document) {
  if (CPDF_DocPageData* page_data = PDF_GetPageData(document)) page_data->Clear(/*force=*/false);
}
