// Starts the module managers of the PDF core, joins them to each other, and ends them.
#pragma once

#include "codec/module_manager.h"
#include "core/memory/memory.h"

// A manager that cannot be created stays null, and the steps that need it are skipped.
class CoreModules : public CKV_Object {
 public:
  CoreModules();
  CoreModules(const CoreModules&) = delete;
  CoreModules& operator=(const CoreModules&) = delete;
  ~CoreModules();

 private:
  CCodec_ModuleManager* codecs_;
};
