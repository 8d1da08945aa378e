#include "rights/plugin/app.h"

#include "rights/lang/lang_module.h"

// Frees the 70 KB that the C++ runtime, linked into this DLL, sets aside at load for exceptions.
namespace __gnu_cxx {
void __freeres();
}

namespace {

// Not a static object, whose destructor would also run when the process exits.
CTindervaneApp* the_app = nullptr;

}  // namespace

CTindervaneApp& TheApp() { return *the_app; }

CTindervaneApp::~CTindervaneApp() {
  dialogs_.Clear();
  list_protector.reset();
  sdk_module.reset();
}

bool CTindervaneApp::InitInstance() {
  if (!core_modules_) core_modules_ = std::make_unique<CoreModules>();
  const auto host = edition == HostEdition::kEditor ? HostKind::kEditor : HostKind::kReader;
  LangInitialize(host, u"Tindervane", /*use_install_folder=*/true);
  return true;
}

void CTindervaneApp::ExitInstance() { core_modules_.reset(); }

std::shared_ptr<TemplateDialog> CTindervaneApp::CurrentDialog() const {
  auto dialog = (redaction_mode ? redaction_dialog_ : picker_).lock();
  return dialog && dialog->window() ? dialog : nullptr;
}

bool CTindervaneApp::AdoptDialog(const std::shared_ptr<TemplateDialog>& dialog) {
  for (size_t i = dialogs_.size(); i-- > 0;) {
    if (!dialogs_[i]->window()) dialogs_.RemoveAt(i);
  }
  if (!dialogs_.Append(dialog)) return false;
  (dialog->IsForRedaction() ? redaction_dialog_ : picker_) = dialog;
  return true;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* process_is_ending) {
  if (reason == DLL_PROCESS_ATTACH) {
    the_app = new CTindervaneApp;
    return the_app && the_app->InitInstance();
  }
  // At the end of the process the SDK has already been shut down and the host's windows are past
  // answering, so neither may be called; Windows takes everything back.
  if (reason == DLL_PROCESS_DETACH && the_app && !process_is_ending) {
    the_app->ExitInstance();
    delete the_app;
    __gnu_cxx::__freeres();
  }
  return TRUE;
}
