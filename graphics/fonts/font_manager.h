// The owner of the font engine and of the faces that fonts share.
//
// Locks, outermost first: the manager's, the mapper's, the graphics module's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "core/locks/mutex.h"
#include "core/memory/heap_array.h"
#include "core/memory/heap_vector.h"
#include "core/strings/byte_string.h"
#include "graphics/fonts/builtin_fonts.h"
#include "graphics/fonts/font_engine.h"
#include "graphics/fonts/font_mapper.h"

// A font file in memory, with the faces that read from it.
struct CKV_CachedFace {
  CKV_ByteString key;
  HeapArray<uint8_t> data;
  HeapArray<KV_FacePtr> faces;  // one for each font in a collection, made on demand
  int32_t use_count = 0;        // faces handed out and not yet released
};

// The member of a collection whose header lies at the offset; 0 when there is none.
int32_t KV_GetTTCFaceIndex(std::span<const uint8_t> collection, uint32_t font_offset);

class CKV_FontManager : public CKV_Object {
 public:
  // Null only when it could not be allocated.
  CKV_FontMapper* mapper() const { return mapper_.get(); }

  // Starts the engine unless it runs already, and answers it; null on failure.
  FT_Library InitFontLibrary();

  // Finds a face for a font that is not embedded: see IKV_FontMapper. Give it back with
  // ReleaseFace.
  FT_Face FindSubstFont(const CKV_ByteString& face_name, bool truetype, uint32_t font_flags,
                        int32_t weight, int32_t italic_angle, int32_t code_page,
                        CKV_SubstFont* subst);

  // Takes only the module's lock, so the caller may hold that.
  FT_Face GetMultipleMasterFace(uint32_t font_flags, int32_t weight, int32_t italic_angle,
                                CKV_SubstFont* subst);

  // The cache of installed fonts. Each face that these answer counts as one use of its file, which
  // is freed with the last ReleaseFace. `data` may be null.
  FT_Face GetCachedFace(const CKV_ByteString& face_name, int32_t weight, bool italic,
                        const uint8_t** data = nullptr);
  FT_Face AddCachedFace(const CKV_ByteString& face_name, int32_t weight, bool italic,
                        HeapArray<uint8_t> data, int32_t face_index);
  FT_Face GetCachedTTCFace(uint32_t size, uint32_t checksum, uint32_t font_offset,
                           const uint8_t** data = nullptr);
  FT_Face AddCachedTTCFace(uint32_t checksum, HeapArray<uint8_t> collection, uint32_t font_offset);

  // Ignores a face that is not in the cache, such as a built-in one.
  void ReleaseFace(FT_Face face);

  // A face of the caller's own. The data must outlive it.
  KV_FacePtr CreateMemoryFace(std::span<const uint8_t> data, int32_t face_index);

  bool GetBuiltinFontData(int32_t index, std::span<const uint8_t>* data) const;
  bool HasFontOverride(int32_t index) const { return !overrides_[index].empty(); }

  // For start-up. The source is taken over; the data and the hook, which is asked before the
  // mapper, are borrowed.
  void SetSystemFontInfo(IKV_SystemFontInfo* source);
  void SetFontOverride(int32_t index, std::span<const uint8_t> data) { overrides_[index] = data; }
  void SetMapperHook(IKV_FontMapper* hook) { mapper_hook_ = hook; }

 private:
  CKV_CachedFace* FindEntry(const CKV_ByteString& key);
  FT_Face UseCollectionMember(CKV_CachedFace& entry, uint32_t font_offset);

  KV_Mutex mutex_;
  KV_FontLibraryPtr library_;  // declared before all that holds faces, so that it dies after them
  HeapVector<CKV_CachedFace> face_cache_;
  std::unique_ptr<CKV_FontMapper> mapper_ = std::make_unique<CKV_FontMapper>(this);
  IKV_FontMapper* mapper_hook_ = nullptr;
  std::array<std::span<const uint8_t>, kBuiltinFontCount> overrides_;
};
