// What drawing a document needs beyond its page resources.
#pragma once

#include <memory>

#include "core/memory/memory.h"
#include "pdf/counted_cache.h"
#include "pdf/render_cache.h"

class CKV_FontCache;
class CPDF_Document;
class CPDF_Object;
class CPDF_TransferFunc;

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

  // Takes a use of the transfer function of a TR entry, which must outlive it; null for an invalid
  // one. Only Clear destroys it.
  CPDF_TransferFunc* GetTransferFunc(const CPDF_Object* object);
  void ReleaseTransferFunc(const CPDF_Object* object);

  // Destroys what nobody uses or, with `force`, everything. Skips what another thread has locked.
  void Clear(bool force);

 private:
  CPDF_Document* const document_ = nullptr;
  std::unique_ptr<CKV_FontCache> font_cache_;
  RenderObjects render_objects_;
  PDF_CountedCache<const CPDF_Object*, CPDF_TransferFunc> transfer_functions_;
};
