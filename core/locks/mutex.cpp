#include "core/locks/mutex.h"

bool KV_MutexInit(KV_Mutex* mutex) {
  if (!mutex) return false;
  if (!mutex->initialized_) mutex->initialized_ = mutex->InitNative();
  return mutex->initialized_;
}

void KV_MutexDestroy(KV_Mutex* mutex) {
  if (!mutex || !mutex->initialized_) return;
  mutex->DestroyNative();
  mutex->initialized_ = false;
}

void KV_MutexLock(KV_Mutex* mutex) {
  if (mutex) mutex->LockNative();
}

bool KV_MutexTryLock(KV_Mutex* mutex) { return mutex && mutex->TryLockNative(); }

void KV_MutexUnlock(KV_Mutex* mutex) {
  if (mutex) mutex->UnlockNative();
}
