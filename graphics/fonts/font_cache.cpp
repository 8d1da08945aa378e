/*
 * Hands out one reference-counted face cache per face, or per substitute record for fonts without
 * a face, and keeps a running total of the memory that users report. Acquiring adds a use and
 * releasing drops one, so the font must yield the same key both times. Sweeping takes the measured
 * size of what it frees off the total.
 */
#include "graphics/fonts/font_cache.h"

#include <algorithm>

#include "core/numeric.h"
#include "graphics/fonts/font.h"

namespace {

uint64_t KeyOf(const CKV_Font* font) {
  if (font->face()) return reinterpret_cast<uintptr_t>(font->face());
  return font->subst_font() ? font->subst_font()->attachment : 0;
}

}  // namespace

int32_t KV_GetBitmapMemorySize(const CKV_DIBSource* bitmap) {
  if (!bitmap || !bitmap->GetBuffer()) return 0;
  const bool has_palette = bitmap->bpp() <= 8 && !bitmap->IsMask();
  // Four bytes for each palette entry: 4 << 8 is 1024 bytes at 8 bits per pixel, and 4 << 1 is 8
  // at 1 bit.
  const int64_t palette = has_palette ? sizeof(uint32_t) << bitmap->bpp() : 0;
  return SaturatingCast<int32_t>(int64_t{bitmap->height()} * bitmap->pitch() + palette);
}

int32_t CKV_FaceCache::GetMemorySize() const {
  constexpr int64_t kBytesPerPoint = 12;
  const CKV_ScopedLock lock(mutex());
  int64_t total = KV_GetBitmapMemorySize(scratch_bitmap.get());
  for (const auto& size : sizes) {
    for (const auto& glyph : *size.value) total += KV_GetBitmapMemorySize(glyph.value.get());
  }
  for (const auto& outline : outlines)
    total += kBytesPerPoint * std::ssize(outline.value->points());
  return SaturatingCast<int32_t>(total);
}

CKV_FontCache::~CKV_FontCache() {
  const CKV_ScopedLock lock(mutex());
  FreeCache(/*release_all=*/true);
}

CKV_FaceCache* CKV_FontCache::AcquireFont(const CKV_Font* font) {
  const CKV_ScopedLock lock(mutex());
  Entry* entry = EntriesFor(font).FindOrInsert(KeyOf(font));
  if (!entry) return nullptr;
  if (!entry->cache) entry->cache = std::make_unique<CKV_FaceCache>();
  if (!entry->cache) {
    // Sweep dereferences the cache of each entry it frees, so an entry without one must not stay
    // in the map.
    EntriesFor(font).RemoveKey(KeyOf(font));
    return nullptr;
  }
  ++entry->use_count;
  return entry->cache.get();
}

void CKV_FontCache::ReleaseFont(const CKV_Font* font) {
  const CKV_ScopedLock lock(mutex());
  Entry* entry = EntriesFor(font).Find(KeyOf(font));
  if (entry && --entry->use_count == 0) EntriesFor(font).RemoveKey(KeyOf(font));
}

void CKV_FontCache::FreeCache(bool release_all) {
  if (const CKV_ScopedTryLock lock(mutex()); lock) {
    Sweep(face_entries_, release_all);
    Sweep(faceless_entries_, release_all);
  }
}

void CKV_FontCache::AddMemory(int32_t bytes) {
  const CKV_ScopedLock lock(mutex());
  // Stops at 0, since a sweep may subtract more than users had reported.
  memory_total_ = std::max(SaturatingAdd(memory_total_, bytes), 0);
}

int32_t CKV_FontCache::GetMemoryTotal() const {
  const CKV_ScopedLock lock(mutex());
  return memory_total_;
}

CKV_FontCache::Entries& CKV_FontCache::EntriesFor(const CKV_Font* font) {
  return font->face() ? face_entries_ : faceless_entries_;
}

void CKV_FontCache::Sweep(Entries& entries, bool release_all) {
  for (auto next = entries.begin(); next != entries.end();) {
    const auto& [key, entry] = *next;
    ++next;  // before its entry goes
    if (entry.IsShared() && !release_all) continue;
    // The size must be read before RemoveKey destroys the cache. AddMemory locks the mutex that
    // FreeCache already holds, so it must be re-entrant.
    AddMemory(-entry.cache->GetMemorySize());
    entries.RemoveKey(key);
  }
}
