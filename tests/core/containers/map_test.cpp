/*
 * Exercises the hash maps, the ordered 32-bit map, the compact string map and the pointer list.
 * Two tests drive a map and a standard map with the same seeded random operations, so a failure
 * repeats on the next run. Others pin what callers can observe: exact hashes, iteration order,
 * bucket counts and the number of memory requests. The memory tests rely on the allocation
 * helpers, which count requests and live blocks and make chosen requests fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/containers/byte_string_map.h"
#include "core/containers/compact_string_map.h"
#include "core/containers/dword_map.h"
#include "core/containers/ptr_list.h"
#include "core/containers/ptr_map.h"
#include "tests/support/core/allocation.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

using IntMap = CKV_MapPtrTemplate<uint64_t, int>;

std::vector<uint64_t> KeysInOrder(const IntMap& map) {
  std::vector<uint64_t> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

TEST(HashMap, FollowsAStandardMapThroughRandomOperations) {
  // The fixed seed gives the same operations on every run. Three initial buckets make long chains
  // likely from the start.
  std::mt19937 random(1);
  CKV_MapByteStringTemplate<int> map(3);
  std::map<std::string, int> model;
  for (int step = 1; step < 20000; ++step) {
    // The empty key, zeros and colliding hashes all occur.
    std::string key(random() % 5, 0);
    // The hash multiplies by 31 before adding a byte, so the bytes 1, 0 hash to 31, just as the
    // single byte 0x1F does. Leading zeros leave the hash unchanged.
    for (char& c : key) c = "\0\1\x1F\xFF"[random() % 4];
    const std::string_view view = key;
    switch (random() % 3) {
      case 0: map[view] = model[key] = step; break;
      case 1: ASSERT_EQ(map.RemoveKey(view), model.erase(key) == 1); break;
      // The contains check keeps operator[] from adding the missing key to the model, which would
      // spoil the count comparison below.
      default: ASSERT_EQ(map.GetValueAt(view), model.contains(key) ? model[key] : 0);
    }
    ASSERT_EQ(map.GetCount(), std::ssize(model));
  }

  std::map<std::string, int> drained;
  // GetNextAssoc moves the position on before the entry it returned is removed, so removing that
  // entry must not invalidate the position. An entry visited twice would fail at RemoveKey.
  for (KV_Position position = map.GetStartPosition(); position;) {
    CKV_ByteString key;
    int value = 0;
    map.GetNextAssoc(position, key, value);
    drained.emplace(key.view().AsStd(), value);
    ASSERT_TRUE(map.RemoveKey(key));
  }
  EXPECT_EQ(drained, model);
}

TEST(HashMap, HashesAreExact) {
  EXPECT_EQ(KV_ByteStringKeys::Hash("abc"), 96354u);
  // The byte 0xFF must count as 255; taken as a signed char it would add -1.
  EXPECT_EQ(KV_ByteStringKeys::Hash("\xFF"), 255u);
  // The pointer is hashed in 16-bit pieces from the lowest to the highest, so the top piece is
  // added last and never multiplied.
  EXPECT_EQ(KV_PointerSizedKeys<void*>::Hash(reinterpret_cast<void*>(0x0004'0003'0002'0001)),
            ((1u * 1313 + 2) * 1313 + 3) * 1313 + 4);
}

TEST(HashMap, IteratesByBucketNewestFirstAndRehashingReversesAChain) {
  // A key in the top piece is its own hash.
  constexpr uint64_t k = uint64_t{1} << 48;
  IntMap map;
  ASSERT_TRUE(map.InitHashTable(4, /*allocate_now=*/false));
  // With four buckets, 1 and 9 share bucket 1 and 4 falls in bucket 0. The later key 9 stands at
  // the head of its chain, which gives 4, 9, 1.
  for (const uint64_t key : {1 * k, 9 * k, 4 * k}) map[key] = 1;
  EXPECT_THAT(KeysInOrder(map), ElementsAre(4 * k, 9 * k, 1 * k));
  // The fourth key fills the four buckets and doubles them to eight. Keys 1 and 9 still share
  // bucket 1, but moving the chain from its head turns it round, which gives 1, 9, 2, 4.
  map[2 * k] = 1;
  EXPECT_THAT(KeysInOrder(map), ElementsAre(1 * k, 9 * k, 2 * k, 4 * k));
}

TEST(HashMap, TheTableDoublesUpToItsLimitAndGoesWithTheLastKey) {
  // More keys than the final 16384 buckets, so one more doubling would show up in the list of
  // growths.
  constexpr int kKeys = 17000;
  const AllocationScope scope;
  IntMap map(1000);
  // A lookup in a map that has no table yet must not allocate one.
  EXPECT_EQ(map.Find(0), nullptr);
  EXPECT_EQ(scope.requests(), 0u);

  std::vector<int> counts_at_growth;
  for (int count = 1; count <= kKeys; ++count) {
    const uint32_t buckets = map.GetHashTableSize();
    map[count] = count;
    if (map.GetHashTableSize() != buckets) counts_at_growth.push_back(count);
  }
  // The table doubles when the count reaches the number of buckets: 16 becomes 32, and at last
  // 8192 becomes 16384. Key 16384 causes no further growth.
  EXPECT_THAT(counts_at_growth, ElementsAre(16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192));

  for (int key = 1; key <= kKeys; ++key) ASSERT_TRUE(map.RemoveKey(key));
  EXPECT_EQ(scope.live_blocks(), 0u);
  // The bucket count outlives the freed table.
  EXPECT_EQ(map.GetHashTableSize(), 16384u);
}

TEST(HashMap, AFailedInsertionGoesToAScratchSlotAndLosesNothingElse) {
  ForEachAllocationFailure([](const AllocationScope& scope) {
    CKV_MapByteStringTemplate<int> map;
    std::vector<CKV_ByteStringView> stored;
    for (int length = 1; length <= 20; ++length) {
      const CKV_ByteStringView key("twenty keys in a row", length);
      // A new value starts at zero, whether it lies in the map or in the scratch slot used when
      // memory runs out.
      EXPECT_EQ(std::exchange(map[key], length), 0);
      if (map.Find(key)) stored.push_back(key);
    }
    // One refused request costs at most one key, and the other keys must still be found with their
    // values.
    EXPECT_GE(stored.size(), scope.failed() ? 19u : 20u);
    EXPECT_EQ(map.GetCount(), std::ssize(stored));
    for (const auto key : stored) EXPECT_EQ(map.GetValueAt(key), key.GetLength());
    map.RemoveAll();
    EXPECT_EQ(scope.live_blocks(), 0u);
  });

  IntMap map;
  const ScopedAllocationFailure failure(1, ScopedAllocationFailure::kFromThenOn);
  map[1] = 5;
  // The 5 written before went to the scratch slot, which is zeroed again before it is handed out.
  EXPECT_EQ(map[1], 0);
  EXPECT_FALSE(map.SetAt(1, 5));
}

TEST(HashMap, AValueMayUseTheMapWhileItIsDestroyed) {
  CKV_MapPtrTemplate<int, std::shared_ptr<void>> map;
  int destroyed = 0;
  for (int key = 0; key < 40; ++key) {
    const auto remove_partner = [&, key](void*) {
      ++destroyed;
      // Keys pair up as 0 and 1, 2 and 3, and so on. Removing 7 destroys its value, whose deleter
      // removes 6, whose deleter asks for 7 again. The entry must be out of the map by then, or
      // the removal would not end.
      map.RemoveKey(key ^ 1);
    };
    map[key].reset(&destroyed, remove_partner);
  }
  EXPECT_TRUE(map.RemoveKey(7));
  EXPECT_EQ(destroyed, 2);
  map.RemoveAll();
  EXPECT_EQ(destroyed, 40);
}

TEST(DWordMap, KeepsItsKeysInUnsignedOrder) {
  std::mt19937 random(1);
  CKV_MapDWordToDWord map;
  std::map<uint32_t, uint32_t> model;
  ASSERT_TRUE(map.EstimateSize(4, 16));
  EXPECT_EQ(map.GetStartPosition(), 0u);
  for (uint32_t step = 1; step < 500; ++step) {
    // The mask leaves 256 possible keys, so keys repeat, and half of them have the top bit set,
    // which a signed comparison would sort first.
    const uint32_t key = static_cast<uint32_t>(random()) & 0xF000000F;
    uint32_t value = 0;
    ASSERT_EQ(map.Lookup(key, value), model.contains(key));
    // A failed lookup must leave the value at 0, which is also what the model creates for a
    // missing key.
    ASSERT_EQ(value, std::exchange(model[key], step));
    ASSERT_TRUE(map.SetAt(key, step));
  }

  std::vector<std::pair<uint32_t, uint32_t>> entries;
  for (KV_Position position = map.GetStartPosition(); position;) {
    auto& [key, value] = entries.emplace_back();
    map.GetNextAssoc(position, key, value);
  }
  EXPECT_THAT(entries, ElementsAreArray(model));
}

TEST(DWordMap, GrowsGeometrically) {
  const AllocationScope scope;
  CKV_MapDWordToDWord map;
  for (uint32_t key = 0; key < 200000; ++key) ASSERT_TRUE(map.SetAt(key, key));
  // Growth by a fixed number of entries would need far more requests for 200000 keys.
  EXPECT_LT(scope.requests(), 64u);
}

TEST(CompactStringMap, FindsNothing) {
  const CKV_CompactStringMap map;
  void* value = nullptr;
  EXPECT_FALSE(map.Lookup("CJK", value));
  KV_Position position = map.GetStartPosition();
  EXPECT_EQ(position, 0u);
  // Asking for the next value at the end position gives null and stays at the end.
  EXPECT_EQ(map.GetNextValue(position), nullptr);
  EXPECT_EQ(position, 0u);
}

TEST(PtrList, LinksBothWaysAndSkipsWhatItHasNoMemoryFor) {
  ForEachAllocationFailure([](const AllocationScope& scope) {
    CKV_PtrList list(2);
    int items[5] = {};
    std::vector<void*> added, forward, backward;
    for (int& item : items) {
      // An item that finds no memory is left out, and later items must still be linked to the ones
      // before it.
      if (list.AddTail(&item)) added.push_back(&item);
    }
    for (void* item : list) forward.push_back(item);
    for (auto* node = list.GetTail(); node; node = node->prev) {
      // Inserting at the front turns the backward walk round, so both walks can be compared with
      // the same list.
      backward.insert(backward.begin(), node->data);
    }
    EXPECT_EQ(list.GetCount(), scope.failed() ? 4 : 5);
    EXPECT_EQ(forward, added);
    EXPECT_EQ(backward, added);
    list.RemoveAll();
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

}  // namespace
