// Block allocation for the nodes of the maps and the list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "core/memory/memory.h"

// The header of a block of nodes. An owner's blocks form a chain, and are freed all together.
struct alignas(std::max_align_t) CKV_Plex {
  // Links a block of `count` nodes at the head of the chain; null when memory is short.
  static CKV_Plex* Create(IKV_Allocator* allocator, CKV_Plex*& head, uint32_t count,
                          uint32_t node_size);
  static void FreeChain(CKV_Plex* first, IKV_Allocator* allocator);

  void* nodes() { return this + 1; }

  CKV_Plex* next;
};

// Hands out nodes from a chain of blocks, and recycles them.
template <typename Node>
class CKV_NodePool {
 public:
  CKV_NodePool(int32_t nodes_per_block, IKV_Allocator* allocator)
      : allocator_(allocator), nodes_per_block_(std::max(nodes_per_block, 1)) {}
  CKV_NodePool(const CKV_NodePool&) = delete;
  CKV_NodePool& operator=(const CKV_NodePool&) = delete;
  ~CKV_NodePool() { FreeBlocks(); }

  IKV_Allocator& allocator() const { return AllocatorOrDefault(allocator_); }

  // A value-initialised node, or null when memory is short.
  Node* New() {
    if (!free_ && !AddBlock()) return nullptr;
    void* storage = std::exchange(free_, free_->next);
    return ::new (storage) Node();
  }

  void Delete(Node* node) {
    std::destroy_at(node);
    Recycle(node);
  }

  // Runs no destructors: nodes that need theirs must have been deleted.
  void FreeBlocks() {
    CKV_Plex::FreeChain(std::exchange(blocks_, nullptr), allocator_);
    free_ = nullptr;
  }

 private:
  struct FreeNode {
    FreeNode* next;
  };

  void Recycle(void* storage) { free_ = ::new (storage) FreeNode{free_}; }

  bool AddBlock() {
    static_assert(sizeof(Node) >= sizeof(FreeNode) && alignof(Node) <= alignof(CKV_Plex));
    CKV_Plex* block = CKV_Plex::Create(allocator_, blocks_, static_cast<uint32_t>(nodes_per_block_),
                                       sizeof(Node));
    if (!block) return false;
    // Last first, so that they are handed out in address order.
    Node* nodes = static_cast<Node*>(block->nodes());
    for (int32_t i = nodes_per_block_ - 1; i >= 0; --i) Recycle(nodes + i);
    return true;
  }

  IKV_Allocator* const allocator_;
  const int32_t nodes_per_block_;
  CKV_Plex* blocks_ = nullptr;
  FreeNode* free_ = nullptr;
};
