#include "pdf/doc_render_data.h"

#include <utility>

#include "graphics/fonts/font_cache.h"
#include "pdf/transfer_func.h"

CPDF_DocRenderData::CPDF_DocRenderData() = default;

CPDF_DocRenderData::CPDF_DocRenderData(CPDF_Document* document,
                                       std::unique_ptr<CKV_FontCache> font_cache)
    : document_(document), font_cache_(std::move(font_cache)) {}

CPDF_DocRenderData::~CPDF_DocRenderData() { Clear(/*force=*/true); }

CPDF_TransferFunc* CPDF_DocRenderData::GetTransferFunc(const CPDF_Object* object) {
  if (!object) return nullptr;
  return transfer_functions_.Get(object,
                                 [&] { return CPDF_TransferFunc::Load(document_, object); });
}

void CPDF_DocRenderData::ReleaseTransferFunc(const CPDF_Object* object) {
  transfer_functions_.DropUse(transfer_functions_.Find(object));
}

void CPDF_DocRenderData::Clear(bool force) {
  render_objects_.Clear(force);
  transfer_functions_.Clear(force);
  if (force) font_cache_.reset();
  if (font_cache_) font_cache_->FreeCache(/*release_all=*/false);
}
