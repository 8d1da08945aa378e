#include <pthread.h>

#include "core/locks/mutex.h"

bool KV_Mutex::InitNative() {
  pthread_mutexattr_t attributes;
  if (pthread_mutexattr_init(&attributes) != 0) return false;
  const bool done = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                    pthread_mutex_init(As<pthread_mutex_t>(), &attributes) == 0;
  pthread_mutexattr_destroy(&attributes);
  return done;
}

void KV_Mutex::DestroyNative() { pthread_mutex_destroy(As<pthread_mutex_t>()); }

void KV_Mutex::LockNative() { pthread_mutex_lock(As<pthread_mutex_t>()); }

bool KV_Mutex::TryLockNative() { return pthread_mutex_trylock(As<pthread_mutex_t>()) == 0; }

void KV_Mutex::UnlockNative() { pthread_mutex_unlock(As<pthread_mutex_t>()); }
