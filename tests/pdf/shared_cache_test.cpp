/*
 * Checks how a shared pointer counts its holders and how the cache built on it lets go of objects.
 * Table raises a counter of the caller's as it dies, so the tests see when and how often an object
 * is destroyed.
 */
#include "pdf/shared_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

struct Table : CKV_Object {
  explicit Table(int* deaths) : deaths(deaths) {}
  ~Table() { ++*deaths; }
  int* deaths;
};

TEST(SharedCache, TheLastHolderDestroysTheObjectOnce) {
  int deaths = 0;
  PDF_Shared<Table> first = PDF_MakeShared<Table>(&deaths);
  {
    PDF_Shared<Table> second = first;
    PDF_Shared<Table> third = std::move(second);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(third.get(), first.get());
    EXPECT_EQ(first.holders(), 2);
  }
  EXPECT_EQ(deaths, 0);
  first = nullptr;
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(first.holders(), 0);
}

TEST(SharedCache, AClearKeepsWhatOthersHoldAndForgetsTheRest) {
  int deaths = 0;
  PDF_SharedCache<int, Table> cache;
  int builds = 0;
  const auto build = [&] {
    ++builds;
    return PDF_MakeShared<Table>(&deaths);
  };
  PDF_Shared<Table> held = cache.Get(1, build);
  // The result is dropped, so the cache alone holds this object and the unforced clear destroys
  // it.
  cache.Get(2, build);
  EXPECT_EQ(cache.Get(1, build).get(), held.get());
  EXPECT_EQ(held.holders(), 2);  // this one and the cache's

  cache.Clear(/*force=*/false);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(cache.Get(1, build).get(), held.get());
  // A forced clear gives up the held object as well, which then lives on in held alone.
  cache.Clear(/*force=*/true);
  EXPECT_EQ(held.holders(), 1);
  held = nullptr;
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(builds, 2);
}

}  // namespace
