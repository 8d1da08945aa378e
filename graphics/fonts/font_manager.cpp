/*
 * Keeps font files in memory under one mutex and hands out their faces by use count. A GetCached
 * call that finds nothing is followed by the matching AddCached call, which takes over the bytes,
 * opens the face and returns it already counted; ReleaseFace takes a use back and at zero drops
 * faces and bytes together. Substitutes are left to the hook and the mapper, and the mapper calls
 * back into the cache while the mutex is held, so the same thread must be able to lock it again.
 */
#include "graphics/fonts/font_manager.h"

#include <algorithm>
#include <utility>

#include "core/byte_reader.h"
#include "graphics/fonts/sfnt/file_layout.h"
#include "graphics/graphics_module.h"

namespace {

// The weight and slant are part of the key: "Foo", 700 and italic give "Foo,700I".
CKV_ByteString FileKey(const CKV_ByteString& face_name, int32_t weight, bool italic) {
  CKV_ByteString key;
  key.Format("%s,%d%c", face_name.c_str(), weight, italic ? 'I' : 'N');
  return key;
}

CKV_ByteString CollectionKey(size_t size, uint32_t checksum) {
  CKV_ByteString key;
  // A checksum above 0x7FFFFFFF prints as negative, 0xFFFFFFFF as -1; that is harmless, since
  // lookup and insertion build the key alike.
  key.Format("%d:%d", static_cast<int32_t>(size), static_cast<int32_t>(checksum));
  return key;
}

// As many of the fonts that the header announces as have their offset inside the data.
size_t CountCollectionMembers(std::span<const uint8_t> collection) {
  ByteReader in(collection);
  uint32_t count = 0;
  if (!in.Seek(sfnt::kFontCountOffset) || !in.ReadBE(count)) return 0;
  // Counts whole offsets only: with 10 bytes left after the count, a header that announces 5 fonts
  // gives 2.
  return std::min<size_t>(count, in.remaining() / sizeof(uint32_t));
}

}  // namespace

int32_t KV_GetTTCFaceIndex(std::span<const uint8_t> collection, uint32_t font_offset) {
  const size_t count = CountCollectionMembers(collection);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* offset = &collection[sfnt::kCollectionHeaderSize + i * sizeof(uint32_t)];
    // With offsets 32 and 5000 in the header, a font_offset of 5000 gives 1.
    if (LoadBE<uint32_t>(offset) == font_offset) return static_cast<int32_t>(i);
  }
  return 0;
}

FT_Library CKV_FontManager::InitFontLibrary() {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  // A failed start leaves library_ null, so the next call tries again.
  if (!library_) library_ = fonts::CreateFontLibrary();
  return library_.get();
}

FT_Face CKV_FontManager::FindSubstFont(const CKV_ByteString& face_name, bool truetype,
                                       uint32_t font_flags, int32_t weight, int32_t italic_angle,
                                       int32_t code_page, CKV_SubstFont* subst) {
  const CKV_ScopedLock lock(&mutex_);
  InitFontLibrary();
  // The first face wins. Both mappers write to the same subst, so notes of a hook that finds
  // nothing remain for the next.
  for (IKV_FontMapper* mapper : {mapper_hook_, static_cast<IKV_FontMapper*>(mapper_.get())}) {
    if (!mapper) continue;
    if (FT_Face face = mapper->FindSubstituteFont(face_name, truetype, font_flags, weight,
                                                  italic_angle, code_page, subst)) {
      return face;
    }
  }
  return nullptr;
}

FT_Face CKV_FontManager::GetMultipleMasterFace(uint32_t font_flags, int32_t weight,
                                               int32_t italic_angle, CKV_SubstFont* subst) {
  if (!mapper_) return nullptr;
  // No standard font is named, so this takes the multiple-master branch, where a weight of 0 keeps
  // the one already in subst.
  return mapper_->UseInternalSubst(subst, kNoStandardFont, italic_angle,
                                   static_cast<int16_t>(weight),
                                   font_flags & font_flag::kSerif ? pitch_family::kRoman : 0);
}

FT_Face CKV_FontManager::GetCachedFace(const CKV_ByteString& face_name, int32_t weight, bool italic,
                                       const uint8_t** data) {
  const CKV_ScopedLock lock(&mutex_);
  CKV_CachedFace* entry = FindEntry(FileKey(face_name, weight, italic));
  if (!entry) return nullptr;
  // The bytes belong to the entry, so the pointer holds only until the last use is released.
  if (data) *data = entry->data.data();
  ++entry->use_count;
  return entry->faces[0].get();
}

FT_Face CKV_FontManager::AddCachedFace(const CKV_ByteString& face_name, int32_t weight, bool italic,
                                       HeapArray<uint8_t> data, int32_t face_index) {
  const CKV_ScopedLock lock(&mutex_);
  // The count starts at 1 for the face returned below. On failure the local entry frees
  // everything, its faces before its data.
  CKV_CachedFace entry{FileKey(face_name, weight, italic), std::move(data), {}, 1};
  if (!entry.faces.Allocate(1)) return nullptr;
  entry.faces[0] = CreateMemoryFace(entry.data, face_index);
  // Taken before the move empties the entry. The face goes on reading the bytes, so moving the
  // entry must not change their address.
  FT_Face face = entry.faces[0].get();
  return face && face_cache_.Append(std::move(entry)) ? face : nullptr;
}

FT_Face CKV_FontManager::GetCachedTTCFace(uint32_t size, uint32_t checksum, uint32_t font_offset,
                                          const uint8_t** data) {
  const CKV_ScopedLock lock(&mutex_);
  CKV_CachedFace* entry = FindEntry(CollectionKey(size, checksum));
  if (!entry) return nullptr;
  if (data) *data = entry->data.data();
  return UseCollectionMember(*entry, font_offset);
}

FT_Face CKV_FontManager::AddCachedTTCFace(uint32_t checksum, HeapArray<uint8_t> collection,
                                          uint32_t font_offset) {
  const CKV_ScopedLock lock(&mutex_);
  // The braces evaluate from left to right, so the size is read before the collection is moved
  // away. The count starts at 0 because UseCollectionMember adds the first use.
  CKV_CachedFace entry{CollectionKey(collection.size(), checksum), std::move(collection), {}, 0};
  // At least one slot, because KV_GetTTCFaceIndex falls back to 0 even when the header lists
  // nothing.
  if (!entry.faces.Allocate(std::max<size_t>(CountCollectionMembers(entry.data), 1)))
    return nullptr;
  FT_Face face = UseCollectionMember(entry, font_offset);
  return face && face_cache_.Append(std::move(entry)) ? face : nullptr;
}

void CKV_FontManager::ReleaseFace(FT_Face face) {
  // Members of a collection that were not opened yet are null in the cache, so a null face would
  // match them.
  if (!face) return;
  const CKV_ScopedLock lock(&mutex_);
  CKV_CachedFace* entry = std::ranges::find_if(face_cache_, [&](const CKV_CachedFace& cached) {
    return std::ranges::count(cached.faces, face, &KV_FacePtr::get) > 0;
  });
  // Uses are counted for the file, not the face: two members handed out three times in all need
  // three releases.
  if (entry == face_cache_.end() || --entry->use_count > 0) return;
  if (CKV_GraphicsModule* module = KV_GetGraphicsModule()) {
    for (const KV_FacePtr& member : entry->faces) module->EraseFaceData(member.get());
  }
  entry->faces.Reset();  // before the data that they read
  face_cache_.RemoveAt(static_cast<size_t>(entry - face_cache_.begin()));
}

KV_FacePtr CKV_FontManager::CreateMemoryFace(std::span<const uint8_t> data, int32_t face_index) {
  return fonts::OpenMemoryFace(InitFontLibrary(), data, face_index);
}

bool CKV_FontManager::GetBuiltinFontData(int32_t index, std::span<const uint8_t>* data) const {
  // Asked first, so an index that it refuses does not reach overrides_.
  if (!KV_GetBuiltinFontData(index, data)) return false;
  if (HasFontOverride(index)) *data = overrides_[index];
  return true;
}

void CKV_FontManager::SetSystemFontInfo(IKV_SystemFontInfo* source) {
  if (mapper_) {
    mapper_->SetSystemFontInfo(source);
  } else if (source) {
    // The source was taken over in any case, and without a mapper nobody else would release it.
    source->Release();
  }
}

// The newest entry wins. One that it hides stays until its faces have come back.
CKV_CachedFace* CKV_FontManager::FindEntry(const CKV_ByteString& key) {
  if (key.IsEmpty()) return nullptr;  // there was no memory for it
  for (size_t i = face_cache_.size(); i-- > 0;) {
    if (face_cache_[i].key == key) return &face_cache_[i];
  }
  return nullptr;
}

FT_Face CKV_FontManager::UseCollectionMember(CKV_CachedFace& entry, uint32_t font_offset) {
  const int32_t index = KV_GetTTCFaceIndex(entry.data, font_offset);
  KV_FacePtr& face = entry.faces[static_cast<size_t>(index)];
  // Opened on first use and kept in its slot, so later requests for the member share one face. A
  // face that fails to open adds no use.
  if (!face) face = CreateMemoryFace(entry.data, index);
  if (face) ++entry.use_count;
  return face.get();
}
