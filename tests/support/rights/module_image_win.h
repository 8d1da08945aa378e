// Looks into a loaded module, and comes between it and Windows.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

template <typename T>
T* InImage(HMODULE module, uintptr_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(module) + offset);
}

inline const IMAGE_NT_HEADERS& HeadersOf(HMODULE module) {
  return *InImage<IMAGE_NT_HEADERS>(module, InImage<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
}

template <typename T>
T* Directory(HMODULE module, int index) {
  return InImage<T>(module, HeadersOf(module).OptionalHeader.DataDirectory[index].VirtualAddress);
}

// Redirects the module's calls of one imported function, until the module is freed.
template <typename Function>
void ReplaceImport(HMODULE module, std::string_view name, Function* replacement) {
  for (auto* library = Directory<IMAGE_IMPORT_DESCRIPTOR>(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
       library->Name; ++library) {
    auto* slot = InImage<Function*>(module, library->FirstThunk);
    for (auto* entry = InImage<uintptr_t>(module, library->OriginalFirstThunk); *entry;
         ++entry, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(*entry)) continue;
      if (name != InImage<char>(module, *entry + offsetof(IMAGE_IMPORT_BY_NAME, Name))) continue;
      DWORD protection = 0;
      VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
      *slot = replacement;
    }
  }
}
