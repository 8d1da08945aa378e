// Rendered glyphs, kept for each face for as long as somebody uses them.
#pragma once

#include <cstdint>
#include <memory>

#include "core/containers/byte_string_map.h"
#include "core/containers/ptr_map.h"
#include "core/locks/mutex.h"
#include "core/memory/memory.h"
#include "graphics/dib/dib_bitmap.h"
#include "graphics/path_data.h"

class CKV_Font;

// The bytes of the pixels and of the palette that the format calls for. Accepts null.
int32_t KV_GetBitmapMemorySize(const CKV_DIBSource* bitmap);

// Whoever fills it holds its mutex.
struct CKV_FaceCache : CKV_LockObject, CKV_Object {
  // By glyph key. A user may keep a bitmap beyond the life of the cache.
  struct SizeCache : CKV_MapPtrTemplate<uint64_t, std::shared_ptr<CKV_DIBitmap>>, CKV_Object {};

  int32_t GetMemorySize() const;

  CKV_MapByteStringTemplate<std::unique_ptr<SizeCache>> sizes;
  CKV_MapPtrTemplate<uint64_t, std::unique_ptr<CKV_PathData>> outlines;
  std::unique_ptr<CKV_DIBitmap> scratch_bitmap;
};

// The graphics module's lock is never taken under this cache's.
class CKV_FontCache : public CKV_LockObject, public CKV_Object {
 public:
  static constexpr int32_t kMemoryLimit = 1 << 20;

  ~CKV_FontCache();

  // The font's face cache, made if need be, with one more use. Null without memory.
  CKV_FaceCache* AcquireFont(const CKV_Font* font);

  // Drops one use, and frees the face cache with the last.
  void ReleaseFont(const CKV_Font* font);

  // Frees the face caches that are not shared, or all. Does nothing rather than wait for the lock.
  void FreeCache(bool release_all = false);

  // Users count what they add, and sweep above kMemoryLimit. Only FreeCache lowers the total.
  void AddMemory(int32_t bytes);
  int32_t GetMemoryTotal() const;

 private:
  struct Entry {
    bool IsShared() const { return use_count > 1; }

    std::unique_ptr<CKV_FaceCache> cache;
    int32_t use_count = 0;
  };
  using Entries = CKV_MapPtrTemplate<uint64_t, Entry>;

  Entries& EntriesFor(const CKV_Font* font);
  void Sweep(Entries& entries, bool release_all);

  Entries face_entries_;      // by the address of the face
  Entries faceless_entries_;  // by the attachment of the substitute record
  int32_t memory_total_ = 0;
};
