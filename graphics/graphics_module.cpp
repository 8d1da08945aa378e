/*
 * Creates the single graphics module and serves its gamma tables, font cache and face data.
 * Creation takes no lock, so it must finish before other threads ask for the module; the font
 * cache is made later, under the module's lock.
 */
#include "graphics/graphics_module.h"

#include <cmath>

#include "core/numeric.h"
#include "graphics/fonts/font_cache.h"
#include "graphics/fonts/font_manager.h"

namespace {

constexpr float kDisplayGamma = 2.2f;

CKV_GraphicsModule* graphics_module = nullptr;

}  // namespace

CKV_GraphicsModule::CKV_GraphicsModule() : font_manager_(std::make_unique<CKV_FontManager>()) {
  BuildGammaTable(gamma_table_22_, 2.2f);
  BuildGammaTable(gamma_table_25_, 2.5f);
}

CKV_GraphicsModule::~CKV_GraphicsModule() = default;

void CKV_GraphicsModule::BuildGammaTable(KV_GammaTable& table, float gamma) {
  for (size_t i = 0; i < table.size(); ++i) {
    // For gamma 2.2 the exponent is 1 and levels stay as they are; for 2.5 it is about 1.136,
    // which turns 128 into 117.
    const float level = std::pow(static_cast<float>(i) / 255, gamma / kDisplayGamma);
    table[i] = SaturatingCast<uint8_t>(level * 255 + 0.5f);
  }
}

CKV_FontCache* CKV_GraphicsModule::GetFontCache() {
  const CKV_ScopedLock guard(&lock_);
  if (!font_cache_) font_cache_ = std::make_unique<CKV_FontCache>();
  return font_cache_.get();
}

void CKV_GraphicsModule::EraseFaceData(FT_FaceRec_* face) {
  if (!face) return;
  const CKV_ScopedLock guard(&lock_);
  // Removes every entry of the face, but frees nothing they point to.
  face_data_.erase(face);
}

void KV_CreateGraphicsModule() {
  if (graphics_module) return;
  graphics_module = new CKV_GraphicsModule;
  // The global is already set here, so platform code can reach the module through
  // KV_GetGraphicsModule.
  if (graphics_module) KV_InitPlatform(graphics_module);
}

CKV_GraphicsModule* KV_GetGraphicsModule() { return graphics_module; }
