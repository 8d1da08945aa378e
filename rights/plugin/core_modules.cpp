#include "rights/plugin/core_modules.h"

#include "graphics/graphics_module.h"

CoreModules::CoreModules() : codecs_(Codec_CreateModuleManager()) {
  KV_CreateGraphicsModule();
  CKV_GraphicsModule* graphics = KV_GetGraphicsModule();
  if (graphics) graphics->SetCodecModuleManager(codecs_);
}

// The graphics module is never destroyed.
CoreModules::~CoreModules() {
  if (CKV_GraphicsModule* graphics = KV_GetGraphicsModule())
    graphics->SetCodecModuleManager(nullptr);
  Codec_DestroyModuleManager(codecs_);
}
