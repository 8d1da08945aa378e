// Keeps what a renderer makes for one page alive until the page is done with.
#pragma once

#include <memory>

#include "core/containers/ptr_map.h"
#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"

// The base of whatever a renderer caches. The PDF layer only destroys these.
class CPDF_RenderObject : public CKV_Object {
 public:
  virtual ~CPDF_RenderObject() = default;
};

class CPDF_RenderCache : public CKV_Object {
 public:
  explicit CPDF_RenderCache(void* key) : key_(key) {}
  ~CPDF_RenderCache() { Clear(); }

  void* key() const { return key_; }

  // Lists an object under the source that it was made from. False when memory runs out.
  bool Add(const void* source, std::unique_ptr<CPDF_RenderObject> object);

  // The object being worked on: one of the cache's own, or a borrowed one, such as a listed one.
  CPDF_RenderObject* current() const { return current_; }
  void SetCurrent(std::unique_ptr<CPDF_RenderObject> object);
  void BorrowCurrent(CPDF_RenderObject* object);

  void Clear();

 private:
  void* const key_;
  CKV_MapPtrTemplate<const void*, HeapVector<std::unique_ptr<CPDF_RenderObject>>> objects_;
  CPDF_RenderObject* current_ = nullptr;
  std::unique_ptr<CPDF_RenderObject> owned_current_;
};
