// The core's one lock, which the thread that holds it may take again, and its scoped guards.
#pragma once

#include <cstddef>

class KV_Mutex;

// All five accept null: nothing happens, and the answer is false.
bool KV_MutexInit(KV_Mutex* mutex);
void KV_MutexDestroy(KV_Mutex* mutex);
void KV_MutexLock(KV_Mutex* mutex);
[[nodiscard]] bool KV_MutexTryLock(KV_Mutex* mutex);
void KV_MutexUnlock(KV_Mutex* mutex);

// Initialises and destroys itself, so an owner only declares one. It must be free when it dies.
class KV_Mutex {
 public:
  KV_Mutex() { KV_MutexInit(this); }
  KV_Mutex(const KV_Mutex&) = delete;
  KV_Mutex& operator=(const KV_Mutex&) = delete;
  ~KV_Mutex() { KV_MutexDestroy(this); }

 private:
  friend bool KV_MutexInit(KV_Mutex*);
  friend void KV_MutexDestroy(KV_Mutex*);
  friend void KV_MutexLock(KV_Mutex*);
  friend bool KV_MutexTryLock(KV_Mutex*);
  friend void KV_MutexUnlock(KV_Mutex*);

  // The platform's part.
  bool InitNative();
  void DestroyNative();
  void LockNative();
  bool TryLockNative();
  void UnlockNative();

  template <typename Native>
  Native* As() {
    static_assert(sizeof(Native) <= sizeof(native_) && alignof(Native) <= alignof(void*));
    return reinterpret_cast<Native*>(native_);
  }

  // Room for the platform's lock, which keeps the platform's headers out of this one.
  alignas(void*) std::byte native_[48];
  bool initialized_ = false;
};

// A base class that gives an object a mutex of its own.
class CKV_LockObject {
 public:
  KV_Mutex* mutex() const { return &mutex_; }

 private:
  mutable KV_Mutex mutex_;
};

// Holds a mutex, which may be null, until the end of the scope.
class [[nodiscard]] CKV_ScopedLock {
 public:
  explicit CKV_ScopedLock(KV_Mutex* mutex) : mutex_(mutex) { KV_MutexLock(mutex_); }
  CKV_ScopedLock(const CKV_ScopedLock&) = delete;
  CKV_ScopedLock& operator=(const CKV_ScopedLock&) = delete;
  ~CKV_ScopedLock() { KV_MutexUnlock(mutex_); }

 private:
  KV_Mutex* const mutex_;
};

// The same for work that is skipped when another thread holds the mutex:
//   if (const CKV_ScopedTryLock lock(&mutex_); lock) Purge();
class [[nodiscard]] CKV_ScopedTryLock {
 public:
  explicit CKV_ScopedTryLock(KV_Mutex* mutex) : held_(KV_MutexTryLock(mutex) ? mutex : nullptr) {}
  CKV_ScopedTryLock(const CKV_ScopedTryLock&) = delete;
  CKV_ScopedTryLock& operator=(const CKV_ScopedTryLock&) = delete;
  ~CKV_ScopedTryLock() { KV_MutexUnlock(held_); }

  explicit operator bool() const { return held_ != nullptr; }

 private:
  KV_Mutex* const held_;
};
