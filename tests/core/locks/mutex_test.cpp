/*
 * Checks that the mutex is recursive, that explicit setup and teardown work beside the object's
 * own, and that null is accepted.
 */
#include "core/locks/mutex.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

bool IsFreeForOtherThreads(KV_Mutex* mutex) {
  bool free = false;
  // The attempt needs a thread of its own, since the holding thread could simply enter again.
  // Joining before the read makes the result visible here.
  std::thread([&] { free = static_cast<bool>(CKV_ScopedTryLock(mutex)); }).join();
  return free;
}

TEST(Mutex, IsHeldUntilItsThreadHasLeftAsOftenAsItEntered) {
  const CKV_LockObject object;
  {
    const CKV_ScopedLock outer(object.mutex());
    {
      const CKV_ScopedLock inner(object.mutex());
      EXPECT_TRUE(CKV_ScopedTryLock(object.mutex()));
    }
    // The inner lock is gone, but the outer one still holds the mutex.
    EXPECT_FALSE(IsFreeForOtherThreads(object.mutex()));
  }
  EXPECT_TRUE(IsFreeForOtherThreads(object.mutex()));
}

TEST(Mutex, ExplicitInitAndDestroyAgreeWithItsOwn) {
  KV_Mutex mutex;
  {
    const CKV_ScopedLock lock(&mutex);
    // Initialising a mutex that is held must succeed without releasing it.
    EXPECT_TRUE(KV_MutexInit(&mutex));
    EXPECT_FALSE(IsFreeForOtherThreads(&mutex));
  }
  KV_MutexDestroy(&mutex);
}

TEST(Mutex, NullIsAccepted) {
  const CKV_ScopedLock lock(nullptr);
  EXPECT_FALSE(CKV_ScopedTryLock(nullptr));
  EXPECT_FALSE(KV_MutexInit(nullptr));
  KV_MutexDestroy(nullptr);
}

}  // namespace
