// The page module: it makes the page data of documents, and holds what all documents share.
#pragma once

#include "pdf/font/font_globals.h"
#include "pdf/module_defs.h"

class CPDF_PageModule final : public CPDF_PageModuleDef {
 public:
  bool IsAvailable() const { return true; }

  CPDF_DocPageData* CreateDocPageData(CPDF_Document* document) override;
  void DestroyDocPageData(CPDF_Document* document) override;
  void ClearDocPageData(CPDF_Document* document) override;

  CPDF_FontGlobals* GetFontGlobals() override { return &font_globals_; }
  void ClearStockFonts(CPDF_Document* document) override {
    font_globals_.ClearStockFonts(document);
  }
  void NotifyCJKAvailable() override { font_globals_.cmap_manager().ReloadAll(); }

 private:
  CPDF_FontGlobals font_globals_;
};
