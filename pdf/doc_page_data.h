// A document's cache of what is built from its page resources, so that a resource on many pages is
// built once. Each successful Get takes a use, which the caller gives back with the matching
// Release. A null key answers null or does nothing.
#pragma once

#include <memory>

#include "core/containers/ptr_map.h"
#include "core/locks/mutex.h"
#include "core/memory/memory.h"
#include "pdf/counted_cache.h"
#include "pdf/objects/object.h"

class CPDF_Document;
class CPDF_Font;
class CPDF_StreamAccessor;

class CPDF_DocPageData : public CKV_Object {
 public:
  explicit CPDF_DocPageData(CPDF_Document* document);
  ~CPDF_DocPageData();

  CPDF_Document* document() const { return document_; }

  // Destroys what nobody uses or, with `force`, everything. Skips what another thread has locked.
  void Clear(bool force);

  // Fonts. With `find_only`, nothing is loaded. Finding an entry takes no use.
  CPDF_Font* GetFont(const CPDF_Dictionary* dictionary, bool find_only = false);
  PDF_CacheEntry<CPDF_Font>* FindFontEntry(const CPDF_Dictionary* dictionary);
  void ReleaseFont(const CPDF_Dictionary* dictionary, bool force = false);

  // Font files. The accessor is cached even when the stream fails to load.
  CPDF_StreamAccessor* GetFontFileStreamAcc(const CPDF_Stream* stream);
  void ReleaseFontFileStreamAcc(const CPDF_Stream* stream, bool force = false);

  // A lock of the object's own, which lives as long as the cache.
  KV_Mutex* GetObjectLock(const CPDF_Object* object);

 private:
  struct ObjectLock : CKV_Object, CKV_LockObject {};

  CPDF_Document* const document_;

  PDF_CountedCache<const CPDF_Stream*, CPDF_StreamAccessor> font_files_;
  PDF_CountedCache<const CPDF_Dictionary*, CPDF_Font> fonts_;

  KV_Mutex object_locks_mutex_;
  CKV_MapPtrTemplate<const CPDF_Object*, std::unique_ptr<ObjectLock>> object_locks_;
};

// The same through a document. They answer null, or do nothing, without a document or page data.

CPDF_Font* PDF_GetFont(CPDF_Document* document, const CPDF_Dictionary* dictionary);
CPDF_StreamAccessor* PDF_GetFontFileStreamAcc(CPDF_Document* document, const CPDF_Stream* stream);
