// Plain access to one file, below the file streams. It takes no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/memory/allocator.h"
#include "core/streams/file_mode.h"
#include "core/strings/string_view.h"

// While the file is closed, and on failure, counts and the size are 0 and positions are -1.
class IKVCRT_FileAccess {
 public:
  virtual ~IKVCRT_FileAccess() = default;

  // False while a file is open.
  virtual bool Open(CKV_WideStringView path, uint32_t mode) = 0;
  virtual bool Open(CKV_ByteStringView path, uint32_t mode) = 0;
  virtual void Close() = 0;

  // Destroys the object, which was made with `allocator`.
  virtual void Release(IKV_Allocator* allocator) = 0;

  virtual int64_t GetSize() = 0;
  virtual int64_t GetPosition() = 0;
  virtual int64_t SetPosition(int64_t position) = 0;

  // These answer the count of bytes moved, and leave the position behind them.
  virtual size_t Read(void* buffer, size_t size) = 0;
  virtual size_t Write(const void* data, size_t size) = 0;
  virtual size_t ReadPos(void* buffer, size_t size, int64_t position) = 0;
  virtual size_t WritePos(const void* data, size_t size, int64_t position) = 0;

  virtual bool Flush() = 0;

  // Moves both the position and the end of the file to `size`.
  virtual bool Truncate(int64_t size) = 0;
};

struct KV_FileAccessReleaser {
  void operator()(IKVCRT_FileAccess* file) const { file->Release(allocator); }

  IKV_Allocator* allocator = nullptr;
};

using KV_FileAccessPtr = std::unique_ptr<IKVCRT_FileAccess, KV_FileAccessReleaser>;

// A closed file access; null when memory is short.
KV_FileAccessPtr KV_CreateFileAccess(IKV_Allocator* allocator = nullptr);
