// The mechanism of the per-document caches: objects that are built once, and whose uses are
// counted.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "core/containers/ptr_map.h"
#include "core/locks/mutex.h"

// An entry keeps its address for as long as its cache lives, and outlasts its object. So whoever
// remembers the entry can tell that the object is gone, as after a forced clear.
template <typename T>
struct PDF_CacheEntry {
  T* object = nullptr;
  int32_t use_count = 0;  // includes the cache's own use
  bool loading = false;
};

// Every operation takes the cache's re-entrant lock, so loaders and destructors may use the cache.
// T may be incomplete wherever no operation is called and no cache is made or destroyed.
template <typename Key, typename T, typename Deleter = std::default_delete<T>>
class PDF_CountedCache {
 public:
  using Entry = PDF_CacheEntry<T>;
  using Owner = std::unique_ptr<T, Deleter>;

  ~PDF_CountedCache() { Clear(/*force=*/true); }

  // For a caller that makes several operations one step.
  KV_Mutex* mutex() { return &mutex_; }

  // The key's object with one more use. When there is none, `load()` makes it and answers an Owner.
  // A file can make loads nest without end, so a key that is still being loaded answers null, and
  // so does any load inside kMaxNestedLoads others.
  template <typename Loader>
  T* Get(Key key, Loader&& load) {
    const CKV_ScopedLock lock(&mutex_);
    Entry* entry = entries_.FindOrInsert(key);
    if (!entry) return nullptr;
    if (entry->object) return Retain(entry);
    if (entry->loading || nested_loads_ == kMaxNestedLoads) return nullptr;

    entry->loading = true;
    ++nested_loads_;
    Owner loaded = load();
    --nested_loads_;
    *entry = {.object = loaded.release(), .use_count = 1};
    return Retain(entry);
  }

  // Null for a key that was never asked for. Takes no use.
  Entry* Find(Key key) {
    const CKV_ScopedLock lock(&mutex_);
    return entries_.Find(key);
  }

  // The entry of an object for which `matches(const T&)` holds, or null. Takes no use.
  template <typename Predicate>
  Entry* FindIf(Predicate&& matches) {
    const CKV_ScopedLock lock(&mutex_);
    for (auto& [key, entry] : entries_) {
      if (entry.object && matches(std::as_const(*entry.object))) return &entry;
    }
    return nullptr;
  }

  // The next four accept null and an entry without object, so they take what Find answers.

  // The object with one more use.
  T* Retain(Entry* entry) {
    const CKV_ScopedLock lock(&mutex_);
    if (!entry || !entry->object) return nullptr;
    ++entry->use_count;
    return entry->object;
  }

  // Gives back a use, and leaves the object to Clear even if it was the last.
  void DropUse(Entry* entry) {
    const CKV_ScopedLock lock(&mutex_);
    if (entry && entry->object && entry->use_count > 0) --entry->use_count;
  }

  // Gives back a use. The object is destroyed when that was the cache's own, or with `force`.
  void Release(Entry* entry, bool force = false) {
    const CKV_ScopedLock lock(&mutex_);
    DropUse(entry);
    if (entry && (force || entry->use_count == 0)) Evict(entry);
  }

  // Destroys the object, whoever uses it.
  void Evict(Entry* entry) {
    const CKV_ScopedLock lock(&mutex_);
    if (!entry) return;
    // The entry is emptied first: an object may hold uses of itself, and give them back as it dies.
    entry->use_count = 0;
    const Owner doomed(std::exchange(entry->object, nullptr));
  }

  // Destroys the objects that only the cache uses or, with `force`, all. It never waits: while
  // another thread has the lock, nothing happens.
  void Clear(bool force) {
    const CKV_ScopedTryLock lock(&mutex_);
    if (!lock) return;
    // A dying object may give back the last use of one that the walk has passed.
    while (EvictUnused(force)) {
    }
  }

 private:
  static constexpr int kMaxNestedLoads = 64;

  bool EvictUnused(bool force) {
    bool evicted = false;
    for (auto& [key, entry] : entries_) {
      if (!entry.object || (entry.use_count > 1 && !force)) continue;
      Evict(&entry);
      evicted = true;
    }
    return evicted;
  }

  KV_Mutex mutex_;
  CKV_MapPtrTemplate<Key, Entry> entries_;
  int nested_loads_ = 0;
};
