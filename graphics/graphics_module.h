// The process-wide object of the graphics layer: created at start-up and never destroyed.

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "core/locks/mutex.h"
#include "core/memory/memory.h"

class CCodec_ModuleManager;
class CKV_FontCache;
class CKV_FontManager;
class IKV_FontProvider;
class IKV_FontSource;
struct FT_FaceRec_;

using KV_GammaTable = std::array<uint8_t, 256>;

// An outside replacement for KV_QuantizeToPalette. It answers 0 when it fails.
using KV_ConvertHook = int (*)(uint8_t* dest, int dest_pitch, int width, int height,
                               const uint8_t* source, int source_left, int source_top,
                               int source_width, int source_height, int source_bpp,
                               uint32_t* palette);

// The setters are for start-up: what they store is read without a lock.
class CKV_GraphicsModule : public CKV_Object {
 public:
  static constexpr int32_t kDefaultBitmapMemoryLimit = 200 << 20;
  static constexpr int32_t kDefaultStretchThreshold = 60 << 20;

  CKV_GraphicsModule();
  ~CKV_GraphicsModule();

  // The correction from `gamma` to a display of gamma 2.2.
  static void BuildGammaTable(KV_GammaTable& table, float gamma);
  const KV_GammaTable& gamma_table_22() const { return gamma_table_22_; }
  const KV_GammaTable& gamma_table_25() const { return gamma_table_25_; }

  // Guards every call into FreeType, and the face data. It is the innermost of the font locks.
  KV_Mutex* lock() { return &lock_; }

  // Null only when it could not be allocated.
  CKV_FontManager* font_manager() const { return font_manager_.get(); }

  // Made on first use; null when that fails.
  CKV_FontCache* GetFontCache();

  // Not owned, and normally null: see graphics/fonts/external_fonts.h.
  IKV_FontProvider* font_provider() const { return font_provider_; }
  void SetFontProvider(IKV_FontProvider* provider) { font_provider_ = provider; }
  IKV_FontSource* font_source() const { return font_source_; }
  void SetFontSource(IKV_FontSource* source) { font_source_ = source; }

  // What has been attached to a face, without ownership, until the face is released.
  std::multimap<FT_FaceRec_*, void*>& face_data() { return face_data_; }
  void EraseFaceData(FT_FaceRec_* face);

  // Not owned, and null until start-up has stored it.
  CCodec_ModuleManager* codec_module_manager() const { return codec_module_manager_; }
  void SetCodecModuleManager(CCodec_ModuleManager* manager) { codec_module_manager_ = manager; }

  // A bitmap of this many bytes or more fails without running the out-of-memory handler.
  int32_t bitmap_memory_limit() const { return bitmap_memory_limit_; }

  // A source of fewer bytes is stretched in one go, without pauses.
  int32_t stretch_threshold() const { return stretch_threshold_; }
  void SetStretchThreshold(int32_t bytes) { stretch_threshold_ = bytes; }

  KV_ConvertHook convert_hook() const { return convert_hook_; }
  void SetConvertHook(KV_ConvertHook hook) { convert_hook_ = hook; }

 private:
  KV_GammaTable gamma_table_22_;
  KV_GammaTable gamma_table_25_;
  KV_Mutex lock_;
  std::multimap<FT_FaceRec_*, void*> face_data_;
  std::unique_ptr<CKV_FontManager> font_manager_;
  std::unique_ptr<CKV_FontCache> font_cache_;
  IKV_FontProvider* font_provider_ = nullptr;
  IKV_FontSource* font_source_ = nullptr;
  CCodec_ModuleManager* codec_module_manager_ = nullptr;
  int32_t bitmap_memory_limit_ = kDefaultBitmapMemoryLimit;
  int32_t stretch_threshold_ = kDefaultStretchThreshold;
  KV_ConvertHook convert_hook_ = nullptr;
};

// Does nothing when the module exists already.
void KV_CreateGraphicsModule();

// Gives the module's font manager the fonts that are installed in the system.
void KV_InitPlatform(CKV_GraphicsModule* module);

// Null before creation, and when the module could not be allocated.
CKV_GraphicsModule* KV_GetGraphicsModule();

// The module's lock for a CKV_ScopedLock; without a module there is none to take.
inline KV_Mutex* KV_GetGraphicsLock() {
  CKV_GraphicsModule* module = KV_GetGraphicsModule();
  return module ? module->lock() : nullptr;
}
