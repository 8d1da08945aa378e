// The page module: it makes the page data of documents, and holds what all documents share.
#pragma once

#include "pdf/colorspace/device_space.h"
#include "pdf/colorspace/pattern_space.h"
#include "pdf/font/font_globals.h"
#include "pdf/module_defs.h"

class CPDF_PageModule final : public CPDF_PageModuleDef {
 public:
  bool IsAvailable() const { return true; }

  CPDF_DocPageData* CreateDocPageData(CPDF_Document* document) override;
  void DestroyDocPageData(CPDF_Document* document) override;
  void ClearDocPageData(CPDF_Document* document) override;

  // Points to the module's own member, so it is valid only while the module lives, and the caller
  // must not delete it.
  CPDF_FontGlobals* GetFontGlobals() override { return &font_globals_; }
  void ClearStockFonts(CPDF_Document* document) override {
    font_globals_.ClearStockFonts(document);
  }
  void NotifyCJKAvailable() override { font_globals_.cmap_manager().ReloadAll(); }

  CPDF_ColorSpace* GetStockColorSpace(PDF_ColorSpaceFamily family) override;

 private:
  // Declared before the colour spaces, so it is built before them and destroyed after them.
  CPDF_FontGlobals font_globals_;
  // Each space is built with the family that GetStockColorSpace returns it for; a further stock
  // family needs both a member here and a case there.
  CPDF_DeviceCS gray_{PDF_ColorSpaceFamily::kDeviceGray};
  CPDF_DeviceCS rgb_{PDF_ColorSpaceFamily::kDeviceRgb};
  CPDF_DeviceCS cmyk_{PDF_ColorSpaceFamily::kDeviceCmyk};
  CPDF_PatternCS pattern_;
};
