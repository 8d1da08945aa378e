// The CJK data package: an archive of the predefined CMaps and of the CID-to-Unicode tables, made
// by tools/generators/cjk_package.py. Its numbers are 32 bits wide and little-endian.
//
//   header      "KVFC", a word that is not read, entry count, record size, directory offset
//   directory   for each entry: name (64 bytes), data offset, stored size, compressed flag (1 byte)
//
// The entries hold the blobs of map_blobs.h, each as it is or as a zlib stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "core/streams/stream.h"
#include "core/strings/string_view.h"

// Keeps its file open until it dies. One thread at a time uses it.
class PDF_CJKPackage : public CKV_Object {
 public:
  // Null when the file is missing or is no package.
  static std::unique_ptr<PDF_CJKPackage> Open(const char* path);

  // The first entry of that name, in any case. False when there is none or when it is damaged.
  bool ReadEntry(CKV_ByteStringView name, HeapArray<uint8_t>& data);

 private:
  struct Entry {
    uint32_t offset = 0;
    uint32_t size = 0;
    uint8_t compressed = 0;
  };

  bool ReadHeader();
  std::optional<Entry> FindEntry(CKV_ByteStringView name);
  bool Read(int64_t offset, std::span<uint8_t> buffer);

  KV_StreamPtr<IKV_FileRead> file_;
  uint32_t entry_count_ = 0;
  uint32_t record_size_ = 0;
  uint32_t directory_offset_ = 0;
};
