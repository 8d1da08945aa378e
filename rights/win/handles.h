// Owners of the Windows handles that the front end holds.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace win {

template <auto kClose>
struct Closer {
  void operator()(auto handle) const { kClose(handle); }
};

template <typename Handle, auto kClose>
using Owner = std::unique_ptr<std::remove_pointer_t<Handle>, Closer<kClose>>;

using Font = Owner<HFONT, DeleteObject>;
using Hook = Owner<HHOOK, UnhookWindowsHookEx>;
using Library = Owner<HMODULE, FreeLibrary>;
using RegistryKey = Owner<HKEY, RegCloseKey>;

// Null when the key is missing or access is denied.
inline RegistryKey OpenKey(HKEY root, const wchar_t* path, REGSAM access) {
  HKEY key = nullptr;
  return RegistryKey(RegOpenKeyExW(root, path, 0, access, &key) == ERROR_SUCCESS ? key : nullptr);
}

// The device context of a window's client area or, for null, of the screen.
class DeviceContext {
 public:
  explicit DeviceContext(HWND window) : window_(window), context_(GetDC(window)) {}
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  ~DeviceContext() { ReleaseDC(window_, context_); }

  HDC get() const { return context_; }

 private:
  HWND window_;
  HDC context_;
};

}  // namespace win
