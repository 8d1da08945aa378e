/*
 * Drives a cache of counted objects through a fixture that counts its loads and whose objects run
 * a callback as they die. The cache itself holds one use of an object and each successful Get adds
 * one, so a single Get leaves a count of 2 and an idle object has 1.
 */
#include "pdf/counted_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

struct Resource {
  ~Resource() {
    if (on_death) on_death();
  }
  std::function<void()> on_death;
};

class CountedCache : public testing::Test {
 protected:
  Resource* Get(int key) {
    return cache_.Get(key, [this] {
      ++loads_;
      return std::make_unique<Resource>();
    });
  }
  void Release(int key) { cache_.Release(cache_.Find(key)); }
  bool Holds(int key) { return cache_.Find(key)->object != nullptr; }

  PDF_CountedCache<int, Resource> cache_;
  int loads_ = 0;
};

TEST_F(CountedCache, KeepsAnObjectUntilAClearFindsItUnused) {
  Resource* first = Get(1);
  EXPECT_EQ(Get(1), first);
  const auto* entry = cache_.Find(1);
  // One use for the cache and two for the Gets.
  EXPECT_EQ(entry->use_count, 3);

  Release(1);
  cache_.Clear(/*force=*/false);
  Release(1);
  EXPECT_EQ(entry->object, first);
  cache_.Clear(/*force=*/false);
  EXPECT_EQ(entry->object, nullptr);

  for (int key = 1; key < 100; ++key) Get(key);
  // One load before the clear and 99 after it; key 1 is loaded again into its old entry.
  EXPECT_EQ(loads_, 100);
  EXPECT_EQ(cache_.Find(1), entry);
  EXPECT_EQ(entry->use_count, 2);
  EXPECT_EQ(cache_.FindIf([&](const Resource& other) { return &other == entry->object; }), entry);
}

TEST_F(CountedCache, OnlyReleaseDestroysWithTheLastUse) {
  Get(1), Get(2), Get(3);
  // The second Release brings the count from 2 to 0 and destroys the object; the third finds
  // nothing left to release.
  Release(1), Release(1), Release(1);
  // Reaches 0 as well, but leaves the object in place.
  cache_.DropUse(cache_.Find(2)), cache_.DropUse(cache_.Find(2));
  cache_.Release(cache_.Find(3), /*force=*/true);
  EXPECT_FALSE(Holds(1));
  EXPECT_TRUE(Holds(2));
  EXPECT_FALSE(Holds(3));
}

TEST_F(CountedCache, OneClearFreesAChainOfUsersInAnyOrder) {
  for (int key = 0; key < 10; ++key) Get(key * 7 % 10);
  // Each death releases the next of 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, so a single sweep in key order
  // would pass some objects while they are still used.
  for (int key = 0; key < 9; ++key)
    cache_.Find(key * 7 % 10)->object->on_death = [=, this] { Release((key + 1) * 7 % 10); };
  Release(0);
  cache_.Clear(/*force=*/false);
  for (int key = 0; key < 10; ++key) EXPECT_FALSE(Holds(key)) << key;
}

TEST_F(CountedCache, AnObjectThatHoldsItselfDiesOnce) {
  int deaths = 0;
  Get(1)->on_death = [&] { ++deaths, Release(1), Release(1); };
  cache_.Clear(/*force=*/true);
  EXPECT_EQ(deaths, 1);
}

TEST_F(CountedCache, LoadsThatNestWithoutEndFail) {
  // Step 0 asks for a key within its own load, step 1 for a new key each time.
  for (const int step : {0, 1}) {
    const std::function<Resource*(int)> get = [&](int key) {
      return cache_.Get(key,
                        [&] { return get(key + step) ? std::make_unique<Resource>() : nullptr; });
    };
    EXPECT_EQ(get(1), nullptr);
  }
  EXPECT_NE(Get(1), nullptr);
}

TEST_F(CountedCache, ClearSkipsACacheThatAnotherThreadHasLocked) {
  Get(1);
  const CKV_ScopedLock lock(cache_.mutex());
  // The join returns because Clear gives up on the lock, which this thread still holds.
  std::thread([this] { cache_.Clear(/*force=*/true); }).join();
  EXPECT_TRUE(Holds(1));
}

}  // namespace
