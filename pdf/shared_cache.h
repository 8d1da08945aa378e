// What is built once from a document object and then held by all who use it: a function, a
// ToUnicode map, a width array. The holders are counted, and the last one destroys it; a
// per-document cache keeps one holding of its own, so that the next user finds it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/containers/ptr_map.h"
#include "core/locks/mutex.h"
#include "core/memory/memory.h"
#include "pdf/objects/object.h"

// One holding of an immutable T. The holdings of an object share one count, kept beside it, and
// the last of them destroys the object.
template <typename T>
class PDF_Shared {
 public:
  PDF_Shared() = default;
  PDF_Shared(std::nullptr_t) {}  // NOLINT: as a pointer converts
  // Null, and the object destroyed, when memory for the count runs out.
  explicit PDF_Shared(std::unique_ptr<T> object)
      : holding_(object ? new Owner(std::move(object)) : nullptr) {}
  PDF_Shared(const PDF_Shared& other) : holding_(other.holding_) {
    if (holding_) holding_->holders.fetch_add(1, std::memory_order_relaxed);
  }
  PDF_Shared(PDF_Shared&& other) noexcept : holding_(std::exchange(other.holding_, nullptr)) {}
  PDF_Shared& operator=(PDF_Shared other) noexcept {
    std::swap(holding_, other.holding_);
    return *this;
  }
  ~PDF_Shared() {
    if (holding_ && holding_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete holding_;
  }

  T* get() const { return holding_ ? holding_->object : nullptr; }
  T& operator*() const { return *get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return holding_ != nullptr; }
  bool operator==(std::nullptr_t) const { return holding_ == nullptr; }

  // How many hold the object, this one included; 0 for null.
  int32_t holders() const { return holding_ ? holding_->holders.load() : 0; }

  // A T made in the same block as its count. Null when memory runs out.
  template <typename... Args>
  static PDF_Shared Make(Args&&... args) {
    return PDF_Shared(new Beside(std::forward<Args>(args)...));
  }

 private:
  struct Holding : CKV_Object {
    virtual ~Holding() = default;
    std::atomic<int32_t> holders = 1;
    T* object = nullptr;
  };
  // One made elsewhere, which may be of a class derived from T.
  struct Owner final : Holding {
    explicit Owner(std::unique_ptr<T> owned) : owned(std::move(owned)) {
      this->object = this->owned.get();
    }
    std::unique_ptr<T> owned;
  };
  struct Beside final : Holding {
    template <typename... Args>
    explicit Beside(Args&&... args) : value(std::forward<Args>(args)...) {
      this->object = &value;
    }
    T value;
  };

  explicit PDF_Shared(Holding* holding) : holding_(holding) {}

  Holding* holding_ = nullptr;
};

template <typename T, typename... Args>
PDF_Shared<T> PDF_MakeShared(Args&&... args) {
  return PDF_Shared<T>::Make(std::forward<Args>(args)...);
}

// Whether the object is, or lies in, an indirect object, which its document keeps to the end.
inline bool PDF_LivesWithDocument(const CPDF_Object& object) {
  const CPDF_Object* outermost = &object;
  while (outermost->container()) outermost = outermost->container();
  return outermost->object_number() != 0;
}

// Objects by the document object they are built from. A failed build is remembered as well, so
// that no user repeats it. The key must outlive the cache or be evicted before it dies.
template <typename Key, typename T>
class PDF_SharedCache {
 public:
  // For a caller that makes several operations one step.
  KV_Mutex* mutex() { return &mutex_; }

  // The key's object, which `build()` makes (as a PDF_Shared<T>, maybe null) when it is not known.
  // A key that is being built answers null: objects can name each other in a cycle.
  template <typename Builder>
  PDF_Shared<T> Get(Key key, Builder&& build) {
    const CKV_ScopedLock lock(&mutex_);
    Entry* entry = entries_.FindOrInsert(key);
    if (!entry) return build();
    if (entry->state == State::kBuilt) return entry->object;
    if (entry->state == State::kBuilding) return nullptr;
    entry->state = State::kBuilding;
    PDF_Shared<T> built = build();
    // Entries keep their place while others are added.
    *entry = {.object = built, .state = State::kBuilt};
    ++builds_;
    return built;
  }

  // Builds so far, a measure of what the cache spares.
  size_t builds() const { return builds_; }

  // Forgets the objects that nobody else holds or, with `force`, all. It never waits: while another
  // thread has the lock, nothing happens.
  void Clear(bool force) {
    const CKV_ScopedTryLock lock(&mutex_);
    if (!lock) return;
    // A dying object may give back the last holding of one that the walk has passed.
    for (bool forgot = true; forgot;) {
      forgot = false;
      for (auto& [key, entry] : entries_) {
        if (entry.state != State::kBuilt || (!force && entry.object.holders() > 1)) continue;
        entry = {};
        forgot = true;
      }
    }
  }

  // Forgets the object built from `key`.
  void Evict(Key key) {
    const CKV_ScopedLock lock(&mutex_);
    if (Entry* entry = entries_.Find(key); entry && entry->state == State::kBuilt) *entry = {};
  }

 private:
  enum class State : uint8_t { kUnknown, kBuilding, kBuilt };

  struct Entry {
    PDF_Shared<T> object;
    State state = State::kUnknown;
  };

  KV_Mutex mutex_;
  CKV_MapPtrTemplate<Key, Entry> entries_;
  size_t builds_ = 0;
};
