#include <windows.h>

#include "core/locks/mutex.h"

bool KV_Mutex::InitNative() {
  return InitializeCriticalSectionAndSpinCount(As<CRITICAL_SECTION>(), 0);
}

void KV_Mutex::DestroyNative() { DeleteCriticalSection(As<CRITICAL_SECTION>()); }

void KV_Mutex::LockNative() { EnterCriticalSection(As<CRITICAL_SECTION>()); }

bool KV_Mutex::TryLockNative() { return TryEnterCriticalSection(As<CRITICAL_SECTION>()); }

void KV_Mutex::UnlockNative() { LeaveCriticalSection(As<CRITICAL_SECTION>()); }
