#include "pdf/doc_render_data.h"

#include <utility>

#include "graphics/fonts/font_cache.h"

CPDF_DocRenderData::CPDF_DocRenderData() = default;

CPDF_DocRenderData::CPDF_DocRenderData(CPDF_Document* document,
                                       std::unique_ptr<CKV_FontCache> font_cache)
    : document_(document), font_cache_(std::move(font_cache)) {}

CPDF_DocRenderData::~CPDF_DocRenderData() { Clear(/*force=*/true); }

void CPDF_DocRenderData::Clear(bool force) {
  render_objects_.Clear(force);
  if (force) font_cache_.reset();
  if (font_cache_) font_cache_->FreeCache(/*release_all=*/false);
}
