// The operating system's file calls, one to a function. native_file_win.cpp and
// native_file_posix.cpp hold all that differs between the platforms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

size_t KV_GetPageSize();

namespace core {

// Owns a file handle. While it is closed, every operation fails.
class NativeFile {
 public:
  enum class Access {
    kRead,
    kUpdate,
    kTruncate,
    kScratch,  // As kUpdate, and the file may be deleted while it is open.
  };

  enum class MapResult { kMapped, kOutOfMemory, kFailed };

  NativeFile() = default;
  NativeFile(const NativeFile&) = delete;
  NativeFile& operator=(const NativeFile&) = delete;
  ~NativeFile() { Close(); }

  static void Remove(const char16_t* path);

  // The file must be closed.
  bool Open(const char* path, Access access);
  bool Open(const char16_t* path, Access access);
  void Close();
  bool IsOpen() const { return handle_ != kClosed; }

  int64_t Size() const;  // 0 on failure.
  int64_t Tell() const;  // -1 on failure.
  bool Seek(int64_t position);
  bool SetEnd(int64_t size);  // Moves the position there too.
  bool Flush();

  // The count of bytes moved by one call of the system.
  std::optional<size_t> Read(void* buffer, uint32_t size);
  std::optional<size_t> Write(const void* data, uint32_t size);

  // Maps bytes that lie inside the file, for reading and writing. `offset` is a multiple of
  // kMapGranularity. The file keeps its size until the view is unmapped.
  static constexpr int64_t kMapGranularity = 0x10000;
  MapResult Map(int64_t offset, size_t size, std::span<uint8_t>& view);
  static void Unmap(std::span<uint8_t> view);
  static bool FlushView(std::span<uint8_t> view);

 private:
  static constexpr intptr_t kClosed = -1;

  intptr_t handle_ = kClosed;
};

}  // namespace core
