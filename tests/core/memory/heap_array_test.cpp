/*
 * Checks the fixed-size heap array and the growing heap vector: element values after resizing,
 * unchanged contents after a refused request, and the release of memory owned by elements.
 * Allocation scopes count live blocks, and the vector is compared with a standard vector while its
 * requests fail in turn.
 */
#include "core/memory/heap_array.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/memory/heap_vector.h"
#include "tests/support/core/allocation.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(HeapArrayTest, ResizeKeepsTheLeadingElementsAndZeroesNewOnes) {
  const int values[] = {1, 2, 3};
  HeapArray<int> array;
  // Shrinking to 2 drops the 3, so growing to 4 must give zeros and not bring it back.
  ASSERT_TRUE(array.Assign(values) && array.Resize(2) && array.Resize(4));
  EXPECT_THAT(std::vector(array.begin(), array.end()), ElementsAre(1, 2, 0, 0));
  ASSERT_TRUE(array.Allocate(0));
  EXPECT_EQ(array.data(), nullptr);
}

TEST(HeapArrayTest, FailureLeavesTheArrayAsItWas) {
  HeapArray<int> array;
  ASSERT_TRUE(array.Allocate(1));
  array[0] = 7;
  const ScopedAllocationLimit limit(0);
  EXPECT_FALSE(array.Allocate(2) || array.AllocateUninitialized(2) || array.Resize(2));
  // The size in bytes does not fit in size_t, so this must fail on arithmetic and not wrap to a
  // smaller request.
  EXPECT_FALSE(array.Resize(SIZE_MAX / 2));
  EXPECT_THAT(std::vector(array.begin(), array.end()), ElementsAre(7));
}

TEST(HeapArrayTest, ElementsThatOwnMemoryAreMovedAndDestroyed) {
  const AllocationScope scope;
  HeapArray<HeapArray<int>> rows;
  ASSERT_TRUE(rows.Allocate(2) && rows[0].Allocate(5) && rows[1].Allocate(6) && rows.Resize(100));
  EXPECT_EQ(rows[1].size(), 6u);
  rows.Truncate(1);
  // The outer block and the one of the first row remain; truncating destroys the second row but
  // keeps the outer block.
  EXPECT_EQ(scope.live_blocks(), 2u);
  rows = {};
  EXPECT_EQ(scope.live_blocks(), 0u);
}

TEST(HeapVectorTest, MatchesTheStandardVectorWhicheverGrowthFails) {
  const size_t growths = ForEachAllocationFailure([](const AllocationScope&) {
    HeapVector<std::string> vector;
    std::vector<std::string> expected;
    for (size_t i = 1; i <= 500; ++i) {
      const std::string value(i % 40, 'x');
      // A refused append is left out of the model too, and the next append may succeed again.
      if (vector.Append(value)) expected.push_back(value);
      if (i % 7 == 0) {
        // The index stays in range: at step 7 it is 2, with at least 6 elements present.
        vector.RemoveAt(i / 3);
        expected.erase(expected.begin() + i / 3);
      }
    }
    if (vector.Resize(2000)) expected.resize(2000);
    EXPECT_THAT(std::vector(vector.begin(), vector.end()), ElementsAreArray(expected));
  });
  EXPECT_LT(growths, 16u);
}

}  // namespace
