#include "graphics/graphics_module.h"

// The native build sees no installed fonts, so that its results do not depend on the machine.
void KV_InitPlatform(CKV_GraphicsModule* /*module*/) {}
