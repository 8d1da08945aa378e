// The chained hash map behind ptr_map.h and byte_string_map.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "core/containers/plex.h"
#include "core/containers/position.h"
#include "core/memory/memory.h"

// `Keys` names the stored `Key` and the `Query` that finds it, and supplies Hash, Equal and a
// Store that may fail. A value is destroyed with its entry, so a std::unique_ptr value owns its
// object and a raw pointer does not. Values stay at one address for as long as their key is there.
//
// The hashes, insertion at the head of a chain and the growth rule fix the order of iteration.
template <typename Keys, typename Value>
class CKV_HashMap {
  struct Node;

 public:
  using Key = typename Keys::Key;
  using Query = typename Keys::Query;

  struct Entry {
    Key key{};  // Never to be changed through an iterator.
    Value value{};
  };

  // For `for (auto& [key, value] : map)`. To remove entries on the way, use GetNextAssoc.
  template <typename Item>
  class Iterator {
   public:
    Iterator(const CKV_HashMap* map, Node* node) : map_(map), node_(node) {}
    Item& operator*() const { return node_->entry; }
    Iterator& operator++() {
      node_ = map_->NodeAfter(node_);
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return !node_; }

   private:
    const CKV_HashMap* map_;
    Node* node_;
  };

  CKV_HashMap() : CKV_HashMap(kDefaultBlockSize) {}
  explicit CKV_HashMap(int32_t entries_per_block, IKV_Allocator* allocator = nullptr)
      : nodes_(entries_per_block, allocator) {}
  ~CKV_HashMap() { RemoveAll(); }

  int32_t GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  uint32_t GetHashTableSize() const { return bucket_count_; }

  // The key's value where it lies, or null.
  Value* Find(Query key) { return ValueOf(FindNode(key, Keys::Hash(key))); }
  const Value* Find(Query key) const { return ValueOf(FindNode(key, Keys::Hash(key))); }

  // Leaves `value` alone when the key is absent.
  bool Lookup(Query key, Value& value) const {
    const Value* found = Find(key);
    if (found) value = *found;
    return found != nullptr;
  }

  // Null (or zero) when the key is absent.
  Value GetValueAt(Query key) const {
    const Value* found = Find(key);
    return found ? *found : Value{};
  }

  // Adds an absent key with a null value. Null, with the map unchanged, when memory is short.
  Value* FindOrInsert(Query key) {
    const uint32_t hash = Keys::Hash(key);
    Node* node = FindNode(key, hash);
    return ValueOf(node ? node : Insert(key, hash));
  }

  bool SetAt(Query key, Value value) {
    Value* slot = FindOrInsert(key);
    if (slot) *slot = std::move(value);
    return slot != nullptr;
  }

  // When memory is short this answers a null slot outside the map, and what is stored there is
  // lost. Where that matters, use SetAt or FindOrInsert.
  Value& operator[](Query key) {
    Value* slot = FindOrInsert(key);
    return slot ? *slot : scratch_ = Value{};
  }

  bool RemoveKey(Query key) {
    if (!buckets_) return false;
    Node** link = FindLink(key, Keys::Hash(key));
    if (!*link) return false;
    // The value dies last, so that its destructor finds the map in order.
    [[maybe_unused]] const Value value = Unlink(link);
    if (count_ == 0) FreeStorage();
    return true;
  }

  // Frees everything, and keeps the number of buckets for the next use.
  void RemoveAll() {
    for (uint32_t i = 0; count_ > 0; i = (i + 1) % bucket_count_) {
      while (count_ > 0 && buckets_[i]) Unlink(&buckets_[i]);
    }
    FreeStorage();
  }

  // Sets the number of buckets. An empty map allocates them now only if asked to.
  bool InitHashTable(uint32_t size, bool allocate_now = true) {
    if (size == 0) return false;
    if (count_ > 0) return Rehash(size);
    FreeStorage();
    bucket_count_ = size;
    return !allocate_now || Rehash(size);
  }

  // The entry that GetNextAssoc or GetNextValue has just given may be removed.
  KV_Position GetStartPosition() const { return count_ > 0 ? kBeforeStart : 0; }
  void GetNextAssoc(KV_Position& position, Key& key, Value& value) const {
    const Entry& entry = Advance(position);
    key = entry.key;
    value = entry.value;
  }
  Value GetNextValue(KV_Position& position) const { return Advance(position).value; }
  const Entry& GetNextEntry(KV_Position& position) const { return Advance(position); }

  Iterator<Entry> begin() { return {this, FirstNodeFrom(0)}; }
  Iterator<const Entry> begin() const { return {this, FirstNodeFrom(0)}; }
  std::default_sentinel_t end() const { return {}; }

 private:
  static constexpr int32_t kDefaultBlockSize = 10;
  static constexpr uint32_t kInitialBuckets = 16;
  static constexpr uint32_t kMostBucketsThatDouble = 10000;
  static constexpr KV_Position kBeforeStart = ~KV_Position{0};

  struct Node {
    Node* next = nullptr;
    uint32_t hash = 0;
    Entry entry;
  };

  static Value* ValueOf(Node* node) { return node ? &node->entry.value : nullptr; }

  // The link that points at the key's node, or the null that ends its chain.
  Node** FindLink(Query key, uint32_t hash) const {
    Node** link = &buckets_[hash % bucket_count_];
    while (*link && ((*link)->hash != hash || !Keys::Equal((*link)->entry.key, key))) {
      link = &(*link)->next;
    }
    return link;
  }

  Node* FindNode(Query key, uint32_t hash) const {
    return buckets_ ? *FindLink(key, hash) : nullptr;
  }

  Node* FirstNodeFrom(uint32_t bucket) const {
    for (; buckets_ && bucket < bucket_count_; ++bucket) {
      if (buckets_[bucket]) return buckets_[bucket];
    }
    return nullptr;
  }

  Node* NodeAfter(const Node* node) const {
    return node->next ? node->next : FirstNodeFrom(node->hash % bucket_count_ + 1);
  }

  const Entry& Advance(KV_Position& position) const {
    const Node* node =
        position == kBeforeStart ? FirstNodeFrom(0) : reinterpret_cast<const Node*>(position);
    position = reinterpret_cast<KV_Position>(NodeAfter(node));
    return node->entry;
  }

  Node* Insert(Query key, uint32_t hash) {
    Key stored{};
    if (!Keys::Store(key, stored) || (!buckets_ && !Rehash(bucket_count_))) return nullptr;
    Node* node = nodes_.New();
    if (!node) return nullptr;
    node->hash = hash;
    node->entry.key = std::move(stored);
    node->next = std::exchange(buckets_[hash % bucket_count_], node);
    ++count_;
    // A table that cannot double is only slower.
    if (bucket_count_ <= kMostBucketsThatDouble && static_cast<uint32_t>(count_) >= bucket_count_) {
      Rehash(bucket_count_ * 2);
    }
    return node;
  }

  Value Unlink(Node** link) {
    Node* node = std::exchange(*link, (*link)->next);
    Value value = std::move(node->entry.value);
    nodes_.Delete(node);
    --count_;
    return value;
  }

  bool Rehash(uint32_t size) {
    auto* table = static_cast<Node**>(nodes_.allocator().Alloc(size * sizeof(Node*)));
    if (!table) return false;
    std::fill_n(table, size, nullptr);
    for (Node* node = FirstNodeFrom(0); node;) {
      Node* moved = std::exchange(node, NodeAfter(node));
      moved->next = std::exchange(table[moved->hash % size], moved);
    }
    FreeBuckets();
    buckets_ = table;
    bucket_count_ = size;
    return true;
  }

  void FreeBuckets() {
    if (buckets_) nodes_.allocator().Free(std::exchange(buckets_, nullptr));
  }

  void FreeStorage() {
    FreeBuckets();
    nodes_.FreeBlocks();
  }

  CKV_NodePool<Node> nodes_;
  Node** buckets_ = nullptr;
  uint32_t bucket_count_ = kInitialBuckets;
  int32_t count_ = 0;
  Value scratch_{};
};
