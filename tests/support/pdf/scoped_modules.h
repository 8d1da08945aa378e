// Starts the core's modules as the plug-in does, and shuts them down again.
#pragma once

#include "codec/module_manager.h"

// Only one may live at a time, and it must outlive every document.
class ScopedPdfModules {
 public:
  ScopedPdfModules();
  ScopedPdfModules(const ScopedPdfModules&) = delete;
  ScopedPdfModules& operator=(const ScopedPdfModules&) = delete;
  ~ScopedPdfModules();

 private:
  CCodec_ModuleManager* const codecs_;
};
