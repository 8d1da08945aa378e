// A doubly linked list of pointers, which owns its nodes but not what they point at.
#pragma once

#include <cstdint>
#include <iterator>

#include "core/containers/plex.h"

class CKV_PtrList {
 public:
  struct Node {
    Node* next;
    Node* prev;
    void* data;
  };

  class Iterator {
   public:
    explicit Iterator(const Node* node) : node_(node) {}
    void* operator*() const { return node_->data; }
    Iterator& operator++() {
      node_ = node_->next;
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return !node_; }

   private:
    const Node* node_;
  };

  explicit CKV_PtrList(int32_t nodes_per_block, IKV_Allocator* allocator = nullptr)
      : nodes_(nodes_per_block, allocator) {}

  int32_t GetCount() const { return count_; }
  const Node* GetHead() const { return head_; }
  const Node* GetTail() const { return tail_; }
  Iterator begin() const { return Iterator(head_); }
  std::default_sentinel_t end() const { return {}; }

  // The new node; null, with the list unchanged, when memory is short.
  const Node* AddTail(void* data);
  void RemoveAll();

 private:
  CKV_NodePool<Node> nodes_;
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int32_t count_ = 0;
};
