/*
 * Brings the modules up in order of need, with the codecs first because both the graphics and the
 * PDF module are given them. The destructor takes the PDF module down and detaches the graphics
 * module before it destroys the codecs.
 */
#include "tests/support/pdf/scoped_modules.h"

#include "graphics/fonts/font_manager.h"
#include "graphics/graphics_module.h"
#include "pdf/module_manager.h"

ScopedPdfModules::ScopedPdfModules() : codecs_(Codec_CreateModuleManager()) {
  KV_CreateGraphicsModule();
  KV_GetGraphicsModule()->SetCodecModuleManager(codecs_);
  PDF_CreateModuleManager();
  CPDF_ModuleManager* manager = PDF_GetModuleManager();
  manager->SetCodecModuleManager(codecs_);
  KV_GetGraphicsModule()->font_manager()->InitFontLibrary();
  manager->InitPageModule();
  manager->InitRenderModule();
}

ScopedPdfModules::~ScopedPdfModules() {
  PDF_DestroyModuleManager();
  KV_GetGraphicsModule()->SetCodecModuleManager(nullptr);
  Codec_DestroyModuleManager(codecs_);
}
