// What drawing a document needs beyond its page resources.
#pragma once

#include <memory>

#include "core/memory/memory.h"
#include "pdf/counted_cache.h"
#include "pdf/render_cache.h"

class CKV_FontCache;
class CPDF_Document;

class CPDF_DocRenderData : public CKV_Object {
 public:
  using RenderObjects = PDF_CountedCache<const void*, CPDF_RenderObject>;

  // The render globals have neither a document nor a font cache.
  CPDF_DocRenderData();
  CPDF_DocRenderData(CPDF_Document* document, std::unique_ptr<CKV_FontCache> font_cache);
  ~CPDF_DocRenderData();

  CPDF_Document* document() const { return document_; }

  // Null after a forced clear.
  CKV_FontCache* font_cache() const { return font_cache_.get(); }
  RenderObjects& render_objects() { return render_objects_; }

  // Destroys what nobody uses or, with `force`, everything. Skips what another thread has locked.
  void Clear(bool force);

 private:
  CPDF_Document* const document_ = nullptr;
  std::unique_ptr<CKV_FontCache> font_cache_;
  RenderObjects render_objects_;
};
