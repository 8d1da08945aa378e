// The module that holds this code and its resources.
#pragma once

#include <windows.h>

// The linker puts this symbol at the start of the image, whose address is the module's handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace win {

inline HMODULE ThisModule() { return reinterpret_cast<HMODULE>(&__ImageBase); }

}  // namespace win
