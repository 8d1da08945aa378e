/*
 * Hands the module's font manager a new CWin32FontInfo, or does nothing without a manager.
 */
#include "graphics/fonts/font_info_win.h"
#include "graphics/fonts/font_manager.h"
#include "graphics/graphics_module.h"

void KV_InitPlatform(CKV_GraphicsModule* module) {
  if (CKV_FontManager* manager = module->font_manager()) {
    manager->SetSystemFontInfo(new CWin32FontInfo);
  }
}
