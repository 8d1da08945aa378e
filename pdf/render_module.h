// The render module: it makes the render data of documents, and render caches.
#pragma once

#include "pdf/doc_render_data.h"
#include "pdf/module_defs.h"

class CPDF_RenderModule final : public CPDF_RenderModuleDef {
 public:
  bool IsAvailable() const { return true; }

  CPDF_DocRenderData* CreateDocRenderData(CPDF_Document* document) override;
  void DestroyDocRenderData(CPDF_DocRenderData* render_data) override;
  void ClearDocRenderData(CPDF_DocRenderData* render_data) override;
  // This data belongs to the module and is built without a document, unlike what
  // CreateDocRenderData returns; it must not go to DestroyDocRenderData.
  CPDF_DocRenderData* GetRenderGlobals() override { return &globals_; }
  CPDF_RenderCache* CreateRenderCache(void* key) override;
  void DestroyRenderCache(CPDF_RenderCache* cache) override;
  // Callers get the member itself, so a change made through the pointer is seen by all.
  ValuePair* GetValuePair() override { return &value_pair_; }

 private:
  CPDF_DocRenderData globals_;
  ValuePair value_pair_ = {0, 100};
};
