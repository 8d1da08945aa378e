// Streams over files. They may be shared between threads. Each factory answers null when the file
// cannot be opened or memory is short.
#pragma once

#include <cstdint>

#include "core/memory/allocator.h"
#include "core/streams/file_mode.h"
#include "core/streams/stream.h"

KV_StreamPtr<IKV_FileStream> KV_CreateFileStream(const char* path, uint32_t mode,
                                                 IKV_Allocator* allocator = nullptr);
KV_StreamPtr<IKV_FileStream> KV_CreateFileStream(const char16_t* path, uint32_t mode,
                                                 IKV_Allocator* allocator = nullptr);

// These take either kind of path.

template <typename Char>
KV_StreamPtr<IKV_FileRead> KV_CreateFileRead(const Char* path, IKV_Allocator* allocator = nullptr) {
  return KV_CreateFileStream(path, kFileModeRead, allocator);
}

template <typename Char>
KV_StreamPtr<IKV_FileWrite> KV_CreateFileWrite(const Char* path,
                                               IKV_Allocator* allocator = nullptr) {
  return KV_CreateFileStream(path, kFileModeTruncate, allocator);
}
