// The page module: it makes the page data of documents, and holds what all documents share.
#pragma once

#include "pdf/module_defs.h"

class CPDF_PageModule final : public CPDF_PageModuleDef {
 public:
  bool IsAvailable() const { return true; }

  CPDF_DocPageData* CreateDocPageData(CPDF_Document* document) override;
  void DestroyDocPageData(CPDF_Document* document) override;
  void ClearDocPageData(CPDF_Document* document) override;
};
