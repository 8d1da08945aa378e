#include <windows.h>

#include <string_view>

#include "core/memory/heap_array.h"
#include "pdf/executable_path.h"

namespace pdf {

const char kPathSeparator = '\\';

CKV_ByteString ExecutableFolder() {
  constexpr DWORD kLongestPath = 32768;
  HeapArray<char16_t> buffer;
  if (!buffer.AllocateUninitialized(kLongestPath)) return {};
  const DWORD length =
      GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buffer.data()), kLongestPath);

  // The cut comes before the conversion: a double-byte character may end in a backslash.
  const std::u16string_view path(buffer.data(), length);
  const std::u16string_view folder = path.substr(0, path.rfind(u'\\'));
  return CKV_ByteString::FromUnicode(folder.data(), static_cast<int32_t>(folder.size()));
}

}  // namespace pdf
