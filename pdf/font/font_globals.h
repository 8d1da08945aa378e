// What the fonts of all documents share. The page module holds the one instance.
#pragma once

#include <array>
#include <memory>

#include "core/containers/ptr_map.h"
#include "core/locks/mutex.h"
#include "graphics/fonts/builtin_fonts.h"
#include "pdf/cmap/builtin_cmaps.h"
#include "pdf/cmap/cmap_manager.h"
#include "pdf/objects/dictionary.h"

class CPDF_Document;
class CPDF_Font;

class CPDF_FontGlobals {
 public:
  CPDF_FontGlobals();
  ~CPDF_FontGlobals();

  CPDF_CMapManager& cmap_manager() { return cmap_manager_; }

  // Loads the font on first use; null when that fails. The document is only a key.
  CPDF_Font* GetStockFont(const CPDF_Document* document, KV_StandardFontIndex index);
  void ClearStockFonts(const CPDF_Document* document);

  // Built-in data is for the four CJK collections, and is registered before any font is loaded.
  const PDF_BuiltinCollection& builtin_collection(PDF_CharacterCollection collection) const {
    return builtin_collections_[static_cast<size_t>(collection)];
  }
  void RegisterBuiltinCollection(PDF_CharacterCollection collection,
                                 const PDF_BuiltinCollection& data) {
    if (pdf::IsCJK(collection)) builtin_collections_[static_cast<size_t>(collection)] = data;
  }

 private:
  struct StockFont {
    PDF_Owned<CPDF_Dictionary> dictionary;
    std::unique_ptr<CPDF_Font> font;
  };
  struct StockFonts : CKV_Object, std::array<StockFont, kStandardFontCount> {};

  std::array<PDF_BuiltinCollection, kCollectionCount> builtin_collections_;
  CPDF_CMapManager cmap_manager_;
  KV_Mutex stock_fonts_mutex_;
  CKV_MapPtrTemplate<const CPDF_Document*, std::unique_ptr<StockFonts>> stock_fonts_;
};

// Null until the page module has been installed.
CPDF_FontGlobals* PDF_GetFontGlobals();
