/*
 * Gives the graphics and PDF modules one shared codec manager before their font, page and render
 * parts start, and takes it away again before destroying it.
 */
#include "rights/plugin/core_modules.h"

#include "graphics/fonts/font_manager.h"
#include "graphics/graphics_module.h"
#include "pdf/module_manager.h"

CoreModules::CoreModules() : codecs_(Codec_CreateModuleManager()) {
  KV_CreateGraphicsModule();
  CKV_GraphicsModule* graphics = KV_GetGraphicsModule();
  if (graphics) graphics->SetCodecModuleManager(codecs_);

  PDF_CreateModuleManager();
  CPDF_ModuleManager* pdf = PDF_GetModuleManager();
  if (pdf) pdf->SetCodecModuleManager(codecs_);

  if (graphics && graphics->font_manager()) graphics->font_manager()->InitFontLibrary();
  if (pdf) {
    pdf->InitPageModule();
    pdf->InitRenderModule();
  }
}

// The codecs go last, since the others refer to them. The graphics module is never destroyed.
CoreModules::~CoreModules() {
  PDF_DestroyModuleManager();
  CKV_GraphicsModule* graphics = KV_GetGraphicsModule();
  // The graphics module lives on, and without this it would keep a pointer to the destroyed
  // codecs.
  if (graphics) graphics->SetCodecModuleManager(nullptr);
  Codec_DestroyModuleManager(codecs_);
}
