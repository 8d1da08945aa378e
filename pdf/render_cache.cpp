/*
 * Files objects under their source and tracks a current one, owned or borrowed.
 */
#include "pdf/render_cache.h"

#include <utility>

bool CPDF_RenderCache::Add(const void* source, std::unique_ptr<CPDF_RenderObject> object) {
  auto* list = objects_.FindOrInsert(source);
  return list && list->Append(std::move(object));
}

void CPDF_RenderCache::SetCurrent(std::unique_ptr<CPDF_RenderObject> object) {
  // Read before the move empties `object`.
  current_ = object.get();
  owned_current_ = std::move(object);
}

void CPDF_RenderCache::BorrowCurrent(CPDF_RenderObject* object) {
  // Borrowing the owned object must not destroy it.
  if (object != owned_current_.get()) owned_current_.reset();
  current_ = object;
}

void CPDF_RenderCache::Clear() {
  objects_.RemoveAll();
  SetCurrent(nullptr);
}
