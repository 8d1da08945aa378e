/*
 * Keeps a set of standard fonts for each document, made on request. GetStockFont finds or adds the
 * document's set, then builds a small Type1 dictionary for the wanted font and loads the font from
 * it. Both it and ClearStockFonts hold stock_fonts_mutex_ throughout. The returned pointer is
 * borrowed and ends with ClearStockFonts for that document.
 */
#include "pdf/font/font_globals.h"

#include "graphics/fonts/font_names.h"
#include "pdf/font/font.h"
#include "pdf/module_manager.h"

namespace {

PDF_Owned<CPDF_Dictionary> NewStockFontDictionary(KV_StandardFontIndex index) {
  PDF_Owned<CPDF_Dictionary> font = PDF_NewDictionary();
  if (font && font->SetAtName("Type", "Font") && font->SetAtName("Subtype", "Type1") &&
      font->SetAtName("BaseFont", fonts::StandardFontName(index)) &&
      font->SetAtName("Encoding", "WinAnsiEncoding")) {
    return font;
  }
  return nullptr;
}

}  // namespace

CPDF_FontGlobals::CPDF_FontGlobals() = default;

CPDF_FontGlobals::~CPDF_FontGlobals() = default;

CPDF_Font* CPDF_FontGlobals::GetStockFont(const CPDF_Document* document,
                                          KV_StandardFontIndex index) {
  const CKV_ScopedLock lock(&stock_fonts_mutex_);
  std::unique_ptr<StockFonts>* fonts = stock_fonts_.FindOrInsert(document);
  if (fonts && !*fonts) *fonts = std::make_unique<StockFonts>();
  if (!fonts || !*fonts) return nullptr;

  StockFont& stock = (**fonts)[index];
  // A failed load leaves the font null, so the next request tries again with a new dictionary.
  if (!stock.font) {
    stock.dictionary = NewStockFontDictionary(index);
    stock.font = PDF_LoadFont(nullptr, stock.dictionary.get());
  }
  return stock.font.get();
}

void CPDF_FontGlobals::ClearStockFonts(const CPDF_Document* document) {
  const CKV_ScopedLock lock(&stock_fonts_mutex_);
  stock_fonts_.RemoveKey(document);
}

CPDF_FontGlobals* PDF_GetFontGlobals() {
  CPDF_PageModuleDef* module = PDF_GetPageModule();
  return module ? module->GetFontGlobals() : nullptr;
}
