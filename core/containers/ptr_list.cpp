#include "core/containers/ptr_list.h"

const CKV_PtrList::Node* CKV_PtrList::AddTail(void* data) {
  Node* node = nodes_.New();
  if (!node) return nullptr;
  *node = {.next = nullptr, .prev = tail_, .data = data};
  (tail_ ? tail_->next : head_) = node;
  tail_ = node;
  ++count_;
  return node;
}

void CKV_PtrList::RemoveAll() {
  head_ = tail_ = nullptr;
  count_ = 0;
  nodes_.FreeBlocks();
}
