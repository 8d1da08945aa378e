/*
 * Makes, clears and deletes a document's page data, and hands out the colour spaces that the
 * module itself holds.
 */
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

// The result points to a member, so callers must not delete it, and it dies with the module. Other
// families give null.
CPDF_ColorSpace* CPDF_PageModule::GetStockColorSpace(PDF_ColorSpaceFamily family) {
  switch (family) {
    case PDF_ColorSpaceFamily::kDeviceGray: return &gray_;
    case PDF_ColorSpaceFamily::kDeviceRgb: return &rgb_;
    case PDF_ColorSpaceFamily::kDeviceCmyk: return &cmyk_;
    case PDF_ColorSpaceFamily::kPattern: return &pattern_;
    default: return nullptr;
  }
}
