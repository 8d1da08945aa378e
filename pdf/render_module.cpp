/*
 * Creates and destroys render data and render caches with plain new and delete, giving each
 * document's data a font cache of its own.
 */
#include "pdf/render_module.h"

#include <memory>

#include "graphics/fonts/font_cache.h"
#include "pdf/render_cache.h"

CPDF_DocRenderData* CPDF_RenderModule::CreateDocRenderData(CPDF_Document* document) {
  return new CPDF_DocRenderData(document, std::make_unique<CKV_FontCache>());
}

void CPDF_RenderModule::DestroyDocRenderData(CPDF_DocRenderData* render_data) {
  delete render_data;
}

void CPDF_RenderModule::ClearDocRenderData(CPDF_DocRenderData* render_data) {
  // Null is accepted, and the clear is not a forced one.
  if (render_data) render_data->Clear(/*force=*/false);
}

CPDF_RenderCache* CPDF_RenderModule::CreateRenderCache(void* key) {
  return new CPDF_RenderCache(key);
}

void CPDF_RenderModule::DestroyRenderCache(CPDF_RenderCache* cache) { delete cache; }
