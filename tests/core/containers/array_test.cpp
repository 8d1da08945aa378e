/*
 * Exercises the typed array and its untyped base, the byte string array, the segmented array and
 * the attached data list. Random edits are mirrored in a std::vector, and fixed cases pin down
 * growth, limits and the difference between calls that discard the contents and calls that leave
 * them alone. Allocation scopes check that blocks are released.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/containers/attached_data.h"
#include "core/containers/byte_string_array.h"
#include "core/containers/segmented_array.h"
#include "core/containers/typed_array.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/string_printers.h"

namespace {

using testing::ElementsAre;

// The largest element count whose bytes still fit the limit of an array.
constexpr int32_t kMostInts = CKV_BasicArray::kMaxBytes / sizeof(int);

std::vector<int> Contents(const CKV_TypedArray<int>& array) { return {array.begin(), array.end()}; }

CKV_TypedArray<int> OneToFive() {
  CKV_TypedArray<int> array;
  EXPECT_TRUE(array.Assign(std::vector{1, 2, 3, 4, 5}));
  return array;
}

TEST(TypedArray, FollowsAVectorThroughRandomOperations) {
  // A fixed seed, so a failing step can be reproduced.
  std::mt19937 random(1);
  CKV_TypedArray<int> array;
  std::vector<int> model;
  for (int step = 1; step < 5000; ++step) {
    const int size = array.GetSize();
    // The index can lie up to two past the end, which exercises insertion beyond the contents and
    // removal of ranges that don't exist.
    const int index = random() % (size + 3), count = 1 + random() % 4;
    switch (random() % 5) {
      case 0:
        ASSERT_TRUE(array.Add(step));
        model.push_back(step);
        break;
      case 1:
        ASSERT_TRUE(array.InsertAt(index, step));
        // Inserting beyond the end fills the gap with zeros: with size 3 and index 5 the model
        // first grows to 5, and the new element makes it 6.
        model.resize(std::max(size, index));
        model.insert(model.begin() + index, step);
        break;
      case 2:
        ASSERT_TRUE(array.Append(std::vector(count, step)));
        model.resize(size + count, step);
        break;
      case 3:
        // A range that reaches past the end is refused whole, not shortened.
        ASSERT_EQ(array.RemoveAt(index, count), index + count <= size);
        if (index + count <= size)
          model.erase(model.begin() + index, model.begin() + index + count);
        break;
      default:
        // From 20 elements this gives 12 to 23, so the array both shrinks and grows. New elements
        // are zero in the model and must be zero in the array.
        model.resize(std::max(size - 8, 0) + random() % 12);
        ASSERT_TRUE(array.SetSize(static_cast<int32_t>(model.size())));
    }
    ASSERT_EQ(Contents(array), model) << "step " << step;
  }
}

TEST(TypedArray, StartsExactAndGrowsByAnEighthWithinLimitsOrAsTold) {
  // With no step given, an eighth of the size is added, but at least 4 and at most 1024: 1 becomes
  // 5, 8000 becomes 9000, and 9000 becomes 10024 because an eighth would be 1125.
  const struct {
    int32_t size, grow_by, next_capacity;
  } cases[] = {{1, 0, 5}, {8000, 0, 9000}, {9000, 0, 10024}, {10, 100, 110}};
  for (const auto& [size, grow_by, next_capacity] : cases) {
    CKV_TypedArray<int> array;
    ASSERT_TRUE(array.SetSize(size, grow_by));
    EXPECT_EQ(array.GetCapacity(), size);
    // The first size is exact, so this one element forces the growth.
    ASSERT_TRUE(array.Add(array[0]));
    EXPECT_EQ(array.GetCapacity(), next_capacity);
  }
}

TEST(TypedArray, AnInvalidSizeDiscardsTheContents) {
  for (const int32_t size : {-1, kMostInts + 1}) {
    auto array = OneToFive();
    EXPECT_FALSE(array.SetSize(size));
    EXPECT_EQ(array.GetData(), nullptr);
  }
  auto array = OneToFive();
  // The sum of index and count overflows 32 bits. This counts as an invalid size, so the contents
  // go, unlike with the negative index in the next test.
  EXPECT_EQ(array.InsertSpaceAt(INT32_MAX, INT32_MAX), nullptr);
  EXPECT_TRUE(array.IsEmpty());
}

TEST(TypedArray, BadRangesAndFailedGrowthChangeNothing) {
  auto array = OneToFive();
  EXPECT_FALSE(array.RemoveAt(-1, 2));
  EXPECT_FALSE(array.RemoveAt(2, 0));
  EXPECT_FALSE(array.RemoveAt(2, INT32_MAX));
  EXPECT_EQ(array.InsertSpaceAt(-1, 1), nullptr);
  EXPECT_EQ(array.InsertSpaceAt(0, 0), nullptr);
  EXPECT_EQ(array.GetDataPtr(5), nullptr);
  // The size itself is valid, but a step of INT32_MAX asks for more room than an array may have.
  EXPECT_FALSE(array.SetSize(6, INT32_MAX));
  // Asks for the automatic step again, so that the calls below fail for want of memory.
  EXPECT_TRUE(array.SetSize(5, 0));

  // The array was filled to its exact capacity of 5, so a sixth element can't be stored without a
  // new block.
  const ScopedAllocationFailure failure(1, ScopedAllocationFailure::kFromThenOn);
  EXPECT_FALSE(array.Add(6));
  EXPECT_FALSE(array.InsertAt(0, 6));
  EXPECT_FALSE(array.Assign(std::vector(6, 0)));
  EXPECT_THAT(Contents(array), ElementsAre(1, 2, 3, 4, 5));
}

TEST(TypedArray, MovingHandsOverTheBlock) {
  auto source = OneToFive(), target = OneToFive();
  const int* block = source.GetData();
  target = std::move(source);
  // The same address shows that the block itself moved and no element was copied.
  EXPECT_EQ(target.GetData(), block);
  EXPECT_EQ(target.Find(4), 3);
  EXPECT_EQ(source.Find(4), -1);
}

TEST(BasicArray, AnImpossibleUnitSizeBecomesFour) {
  for (const int32_t unit_size : {-5, 0, CKV_BasicArray::kMaxBytes + 1}) {
    const AllocationScope scope;
    CKV_BasicArray array(unit_size);
    ASSERT_TRUE(array.SetSize(3));
    // Three elements of the substituted four bytes.
    EXPECT_EQ(scope.live_bytes(), 12u);
  }
}

TEST(ArrayDeathTest, AnIndexOutsideEndsTheProcess) {
  EXPECT_DEATH(OneToFive()[5], "Invalid index:\\s+5");
  EXPECT_DEATH(CKV_ByteStringArray()[-1], "Invalid index:\\s+-1");
}

TEST(ByteStringArray, HoldsAndReleasesItsStrings) {
  const AllocationScope scope;
  CKV_ByteStringArray array;
  ASSERT_TRUE(array.Add("Cyan"));
  // The string added is an element of the same array, so it must stay readable while the array
  // makes room for it.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(array.Add(array[i]));
  EXPECT_EQ(array.GetAt(20), "Cyan");
  array.RemoveAll();
  EXPECT_EQ(scope.live_blocks(), 0u);
}

// The numbers from 0 on, three to a segment, below index nodes of two pointers.
class CountingSegmentedArray : public CKV_SegmentedArray {
 public:
  // The level count is that of index nodes above the segments, so at 0 the root is itself a
  // segment. The size must be set before Build runs, which reads it to know where the tree ends.
  CountingSegmentedArray(uint8_t levels, int32_t size) : CKV_SegmentedArray(sizeof(int), 3, 2) {
    index_levels_ = levels;
    size_ = size;
    root_ = Build(levels, 0);
  }

 private:
  // Subtrees that start at or beyond the size are null. Each child covers 3 << (levels - 1)
  // numbers: with 3 levels the root's children start at 0 and 12, and with 16 numbers the last
  // segment starts at 15. Nodes come from KV_Alloc because RemoveAll frees them.
  void* Build(int levels, int first) {
    if (first >= size_) return nullptr;
    if (levels == 0) return new (KV_Alloc(3 * sizeof(int))) int[3]{first, first + 1, first + 2};
    return new (KV_Alloc(2 * sizeof(void*))) void* [2] {
      Build(levels - 1, first), Build(levels - 1, first + (3 << (levels - 1)))
    };
  }
};

TEST(SegmentedArray, AddressesVisitsAndFreesATreeOfAnyDepth) {
  // Returns false at the number 1, which stops Iterate there and makes it return that element. For
  // the empty array both sides of the comparison below are null.
  const auto is_not_one = [](void*, void* element) { return *static_cast<int*>(element) != 1; };
  for (const auto& [levels, size] : {std::pair<uint8_t, int>{0, 0}, {0, 2}, {1, 6}, {3, 16}}) {
    const AllocationScope scope;
    CountingSegmentedArray array(levels, size);
    for (int i = 0; i < size; ++i) EXPECT_EQ(*static_cast<int*>(array.GetAt(i)), i);
    EXPECT_EQ(array.GetAt(-1), nullptr);
    EXPECT_EQ(array.GetAt(size), nullptr);
    EXPECT_EQ(array.Iterate(is_not_one, nullptr), array.GetAt(1));
    array.RemoveAll();
    EXPECT_EQ(scope.live_blocks(), 0u);
  }
}

TEST(AttachedDataList, ReleasesEachRecordItsOwnWay) {
  struct List : CKV_AttachedDataList {
    List() {
      // The object flag decides how this record is released, even though a callback is given too.
      // Of the others, the second goes to its callback, the third has no data and must not call
      // its own, and the fourth has no callback and is left alone.
      records_.Add({nullptr, new IKV_AttachedObject, KV_FreeCallback, /*is_object=*/true});
      records_.Add({nullptr, KV_Alloc(1), KV_FreeCallback, false});
      records_.Add({nullptr, nullptr, [](void*) { FAIL(); }, false});
      records_.Add({nullptr, this, nullptr, false});
    }
  };
  const AllocationScope scope;
  // A temporary that dies at the end of the statement, so the release has happened before the
  // blocks are counted.
  List{};
  EXPECT_EQ(scope.live_blocks(), 0u);
}

}  // namespace
