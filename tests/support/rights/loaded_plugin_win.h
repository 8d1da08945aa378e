// The built Tindervane.dll and the stand-in SDK, loaded as a host would load them.
#pragma once

#include "rights/tindervane.h"
#include "rights/win/handles.h"
#include "tests/support/rights/sandbox_win.h"
#include "tools/stand_in_sdk/stand_in_sdk.h"

// A DLL beside the running program.
class LoadedLibrary {
 public:
  explicit LoadedLibrary(const wchar_t* name)
      : path_(BuiltFile(name)), library_(LoadLibraryW(path_.c_str())) {}

  const wchar_t* path() const { return path_.c_str(); }
  HMODULE module() const { return library_.get(); }

  template <typename Function>
  Function* Find(const char* name) const {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module(), name)));
  }

 private:
  std::filesystem::path path_;
  win::Library library_;
};

struct LoadedSdk : LoadedLibrary {
  LoadedSdk() : LoadedLibrary(L"stand_in_sdk.dll") {}

  stand_in::State& state = *Find<decltype(StandIn_GetState)>("StandIn_GetState")();
  uint32_t (*const release_buffer)(wchar_t*) = Find<uint32_t(wchar_t*)>("KVRMS_ReleaseBuffer");
};

struct LoadedPlugin : LoadedLibrary {
  LoadedPlugin() : LoadedLibrary(L"Tindervane.dll") {}

#define EXPORT(name) decltype(::name)* const name = Find<decltype(::name)>(#name)
  EXPORT(CheckRMSIsAvailable);
  EXPORT(CreateKestrelockDlg);
  EXPORT(GetCurIssuerAndTemplate);
  EXPORT(GetCustomTemplateCount);
  EXPORT(GetCustomTemplateInfo);
  EXPORT(GetIssuer);
  EXPORT(GetIssuerCount);
  EXPORT(GetTemplateCount);
  EXPORT(GetTemplateName);
  EXPORT(InitPreviousDlgSetting);
  EXPORT(IsEncryptToPPDF);
  EXPORT(Kestrelock_Initialize);
  EXPORT(RMSEncrypt);
  EXPORT(RMSPreTranslateMessage);
  EXPORT(ReleaseBuffer);
  EXPORT(SetProtectionMode);
  EXPORT(SetWrapperPath);
#undef EXPORT
};

// A hidden top-level window to embed dialogs in.
inline win::Owner<HWND, DestroyWindow> MakeHostWindow(DWORD extended_style = 0) {
  return win::Owner<HWND, DestroyWindow>(CreateWindowExW(extended_style, L"Static", L"Host",
                                                         WS_OVERLAPPEDWINDOW, 40, 30, 700, 600,
                                                         nullptr, nullptr, nullptr, nullptr));
}
