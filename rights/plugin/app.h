// The application object: all state of the front end, from loading the library to freeing it.
#pragma once

#include <memory>

#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"
#include "core/strings/wide_string.h"
#include "rights/plugin/core_modules.h"
#include "rights/plugin/policy.h"
#include "rights/plugin/sdk_objects.h"
#include "rights/plugin/template_dialog.h"
#include "rights/win/handles.h"

// What a user chose in a dialog. The indices are the SDK's.
struct TemplateChoice {
  CKV_WideString issuer;
  int issuer_index = 0;
  CKV_WideString template_name;
  int template_index = 0;
  bool custom = false;
};

class CTindervaneApp : public CKV_Object {
 public:
  ~CTindervaneApp();

  bool InitInstance();
  void ExitInstance();

  // The dialog of the protection mode; null when there is none or its window is gone.
  std::shared_ptr<TemplateDialog> CurrentDialog() const;
  // Makes it the current dialog of its mode. The one it replaces stays for the host to dispose of.
  bool AdoptDialog(const std::shared_ptr<TemplateDialog>& dialog);

  HostEdition edition = HostEdition::kEditor;
  bool redaction_mode = false;
  CKV_WideString wrapper_path;
  TemplateChoice previous;
  win::Library sdk_module;
  // Serves the list queries alone; everything else makes a protector of its own.
  Protector list_protector;

 private:
  // Every dialog whose window may still exist, and among them the current ones.
  HeapVector<std::shared_ptr<TemplateDialog>> dialogs_;
  std::weak_ptr<TemplateDialog> picker_;
  std::weak_ptr<TemplateDialog> redaction_dialog_;
  std::unique_ptr<CoreModules> core_modules_;
};

CTindervaneApp& TheApp();
