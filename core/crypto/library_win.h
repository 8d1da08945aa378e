// A DLL that is loaded at run time, from a place that a stray file cannot occupy.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace core {

class Library {
 public:
  Library() = default;

  static Library FromSystemFolder(const wchar_t* name) {
    return Library(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  }

  // Windows refuses a relative path here, and does not search the current directory for the
  // library's own imports.
  static Library FromAbsolutePath(const wchar_t* path) {
    return Library(LoadLibraryExW(
        path, nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS));
  }

  explicit operator bool() const { return module_ != nullptr; }

  // False when the library or the entry point is missing.
  template <typename Function>
  bool Bind(const char* name, Function*& function) const {
    void* address =
        module_ ? reinterpret_cast<void*>(GetProcAddress(module_.get(), name)) : nullptr;
    function = reinterpret_cast<Function*>(address);
    return function != nullptr;
  }

 private:
  struct Unloader {
    void operator()(HMODULE module) const { FreeLibrary(module); }
  };

  explicit Library(HMODULE module) : module_(module) {}

  std::unique_ptr<std::remove_pointer_t<HMODULE>, Unloader> module_;
};

}  // namespace core
