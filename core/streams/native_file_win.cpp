#include <windows.h>

#include "core/streams/native_file.h"

namespace {

using Access = core::NativeFile::Access;

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

const wchar_t* AsWide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// The failure value, INVALID_HANDLE_VALUE, is -1 too.
template <typename CreateFunction, typename Char>
intptr_t OpenHandle(CreateFunction create, const Char* path, Access access) {
  const DWORD rights = access == Access::kRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  const DWORD sharing =
      FILE_SHARE_READ | FILE_SHARE_WRITE | (access == Access::kScratch ? FILE_SHARE_DELETE : 0);
  const DWORD creation = access == Access::kRead       ? OPEN_EXISTING
                         : access == Access::kTruncate ? CREATE_ALWAYS
                                                       : OPEN_ALWAYS;
  return reinterpret_cast<intptr_t>(
      create(path, rights, sharing, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr));
}

int64_t MovePointer(intptr_t handle, int64_t distance, DWORD origin) {
  LARGE_INTEGER position;
  return SetFilePointerEx(AsHandle(handle), {.QuadPart = distance}, &position, origin)
             ? position.QuadPart
             : -1;
}

core::NativeFile::MapResult MapFailure(DWORD error) {
  return error == ERROR_NOT_ENOUGH_MEMORY ? core::NativeFile::MapResult::kOutOfMemory
                                          : core::NativeFile::MapResult::kFailed;
}

}  // namespace

size_t KV_GetPageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

namespace core {

void NativeFile::Remove(const char16_t* path) { DeleteFileW(AsWide(path)); }

bool NativeFile::Open(const char* path, Access access) {
  handle_ = OpenHandle(CreateFileA, path, access);
  return IsOpen();
}

bool NativeFile::Open(const char16_t* path, Access access) {
  handle_ = OpenHandle(CreateFileW, AsWide(path), access);
  return IsOpen();
}

void NativeFile::Close() {
  if (IsOpen()) CloseHandle(AsHandle(handle_));
  handle_ = kClosed;
}

int64_t NativeFile::Size() const {
  LARGE_INTEGER size;
  return IsOpen() && GetFileSizeEx(AsHandle(handle_), &size) ? size.QuadPart : 0;
}

int64_t NativeFile::Tell() const { return IsOpen() ? MovePointer(handle_, 0, FILE_CURRENT) : -1; }

bool NativeFile::Seek(int64_t position) {
  return IsOpen() && MovePointer(handle_, position, FILE_BEGIN) >= 0;
}

bool NativeFile::SetEnd(int64_t size) { return Seek(size) && SetEndOfFile(AsHandle(handle_)); }

bool NativeFile::Flush() { return IsOpen() && FlushFileBuffers(AsHandle(handle_)); }

std::optional<size_t> NativeFile::Read(void* buffer, uint32_t size) {
  DWORD count = 0;
  if (!IsOpen() || !ReadFile(AsHandle(handle_), buffer, size, &count, nullptr)) return std::nullopt;
  return count;
}

std::optional<size_t> NativeFile::Write(const void* data, uint32_t size) {
  DWORD count = 0;
  if (!IsOpen() || !WriteFile(AsHandle(handle_), data, size, &count, nullptr)) return std::nullopt;
  return count;
}

NativeFile::MapResult NativeFile::Map(int64_t offset, size_t size, std::span<uint8_t>& view) {
  if (!IsOpen()) return MapResult::kFailed;
  const HANDLE mapping =
      CreateFileMappingW(AsHandle(handle_), nullptr, PAGE_READWRITE, 0, 0, nullptr);
  if (!mapping) return MapFailure(GetLastError());
  void* start = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, static_cast<DWORD>(offset >> 32),
                              static_cast<DWORD>(offset), size);
  const DWORD error = GetLastError();
  CloseHandle(mapping);  // The view keeps it alive.
  if (!start) return MapFailure(error);
  view = {static_cast<uint8_t*>(start), size};
  return MapResult::kMapped;
}

void NativeFile::Unmap(std::span<uint8_t> view) { UnmapViewOfFile(view.data()); }

bool NativeFile::FlushView(std::span<uint8_t> view) {
  return FlushViewOfFile(view.data(), view.size());
}

}  // namespace core
