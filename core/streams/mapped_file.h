// A scratch file that is read and written through a moving window of mapped memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory/memory.h"
#include "core/streams/native_file.h"
#include "core/streams/stream.h"
#include "core/strings/wide_string.h"

// The file grows, with zeros, to hold whatever is read or written, and is deleted with the object.
// It has one owner and no lock.
class CKV_MMapedFile final : public IKV_FileStream, public CKV_Object {
 public:
  // Opens or creates the file, rounds it up to whole pages and maps `size` bytes at `offset`, a
  // multiple of 64 KiB. When they do not lie inside the file, or anything fails, there is no view.
  CKV_MMapedFile(const CKV_WideString& path, int64_t offset, size_t size);
  ~CKV_MMapedFile() override;

  // Moves the window, unless it covers the range already. On failure there may be no view.
  bool MapWindow(int64_t offset, size_t size);
  uint8_t* GetViewBuffer() const { return view_.data(); }
  int64_t GetViewOffset() const { return view_offset_; }
  size_t GetViewSize() const { return view_.size(); }

  void Release() override { delete this; }
  IKV_FileStream* Retain() override { return nullptr; }
  bool IsEOF() override { return false; }
  int64_t GetPosition() override { return position_; }
  int64_t GetSize() override { return file_size_; }
  size_t ReadBlock(void* buffer, size_t size) override;
  bool ReadBlock(void* buffer, int64_t offset, size_t size) override;
  // Writes at the position, not at the end.
  bool WriteBlock(const void* data, size_t size) override;
  bool WriteBlock(const void* data, int64_t offset, size_t size) override;
  bool Flush() override;

 private:
  using MapResult = core::NativeFile::MapResult;

  bool Extend(int64_t size);
  void Unmap();
  MapResult Map(int64_t offset, size_t size);
  MapResult MoveWindow(int64_t offset, size_t size);
  std::span<uint8_t> ViewFrom(int64_t offset) const;
  std::span<uint8_t> MapSomeOf(int64_t offset, size_t size);

  template <typename Copy>
  bool Transfer(int64_t offset, size_t size, Copy copy);

  const CKV_WideString path_;
  core::NativeFile file_;
  int64_t file_size_ = 0;
  std::span<uint8_t> view_;
  int64_t view_offset_ = 0;
  int64_t position_ = 0;
};

// Null only when memory is short: callers check the view.
KV_StreamPtr<CKV_MMapedFile> KV_CreateMMapedFile(const CKV_WideString& path, int64_t offset,
                                                 size_t size);
