/*
 * Checks the growth policy and failure handling of the growing array through memory sources that
 * write to a ledger. The array holds its source by value, and the source holds a pointer, so
 * copies of it report to the same ledger. The ledger must therefore outlive the array. Requests
 * are noted in elements and not in bytes, which makes the capacities directly readable.
 */
#include "core/memory/growing_array.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// Records what it is asked for and refuses blocks of more than `most` elements.
struct Ledger {
  std::vector<size_t> asked;
  size_t most = SIZE_MAX;
  // Blocks handed out and not yet freed. A reallocation leaves the count alone, as one block takes
  // the place of another.
  int live = 0;
};

struct LedgerMemory {
  using Size = uint32_t;
  static constexpr size_t kAlignment = alignof(std::max_align_t);
  static constexpr size_t kMinCapacity = 3;

  void* Allocate(size_t count, size_t unit_size) {
    // Noted before the check, so refused requests appear in the list as well.
    ledger->asked.push_back(count);
    if (count > ledger->most) return nullptr;
    ++ledger->live;
    return std::malloc(count * unit_size);
  }
  void Free(void* block) {
    --ledger->live;
    std::free(block);
  }

  Ledger* ledger;
};

// Adds a way to resize a block in place. A refusal returns null and leaves the old block valid, as
// realloc does.
struct ReallocatingLedgerMemory : LedgerMemory {
  void* Reallocate(void* block, size_t count, size_t unit_size) {
    if (!block) return Allocate(count, unit_size);
    ledger->asked.push_back(count);
    return count > ledger->most ? nullptr : std::realloc(block, count * unit_size);
  }
};

template <typename T, typename Source>
using Array = core::GrowingArray<T, Source>;

TEST(GrowingArrayTest, GrowthDoublesFromTheSourcesMinimumAndReserveIsExact) {
  Ledger ledger;
  {
    Array<std::string, LedgerMemory> strings(LedgerMemory{&ledger});
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(strings.Append(std::string(30, 'a' + i)));
    // Reserve takes exactly 13, and resizing to 14 then doubles that to 26.
    ASSERT_TRUE(strings.Reserve(13) && strings.Resize(14));
    EXPECT_EQ(strings[6], std::string(30, 'g'));
    EXPECT_EQ(ledger.live, 1);  // each move gave the old block back
  }
  EXPECT_THAT(ledger.asked, ElementsAre(3, 6, 12, 13, 26));
  EXPECT_EQ(ledger.live, 0);

  ledger.asked.clear();
  Array<int, ReallocatingLedgerMemory> ints(ReallocatingLedgerMemory{{&ledger}});
  const int values[] = {1, 2, 3, 4};
  ASSERT_TRUE(ints.AppendAll(values) && ints.Append(5));
  // Four elements at once exceed the minimum of 3, so the first request is for 4, and the fifth
  // element doubles it.
  EXPECT_THAT(ledger.asked, ElementsAre(4, 8));
  EXPECT_EQ(ledger.live, 1);
}

TEST(GrowingArrayTest, RefusedMemoryLeavesTheArrayAsItWas) {
  Ledger ledger;
  ledger.most = 3;
  Array<std::string, LedgerMemory> strings(LedgerMemory{&ledger});
  ASSERT_TRUE(strings.Resize(2) && strings.Append("x"));
  const std::string more[] = {"y", "z"};
  // Each call returns false, so the chain reaches all four of them.
  EXPECT_FALSE(strings.Append("w") || strings.AppendAll(more) || strings.Resize(4) ||
               strings.Reserve(1000));
  EXPECT_THAT(std::vector(strings.begin(), strings.end()), ElementsAre("", "", "x"));
  EXPECT_EQ(ledger.live, 1);
}

TEST(GrowingArrayTest, AMovedFromArrayKeepsItsSource) {
  Ledger ledger;
  Array<int, ReallocatingLedgerMemory> from(ReallocatingLedgerMemory{{&ledger}});
  ASSERT_TRUE(from.Append(1));
  Array<int, ReallocatingLedgerMemory> to = std::move(from);
  ASSERT_TRUE(from.empty() && from.Append(2));
  // The moved-from array took a new block from the same ledger, so two are live.
  EXPECT_EQ(ledger.live, 2);
  // The assignment must free the block that held 1 before or after taking over the one that holds
  // 2.
  to = std::move(from);
  EXPECT_THAT(std::vector(to.begin(), to.end()), ElementsAre(2));
  EXPECT_EQ(ledger.live, 1);
}

}  // namespace
