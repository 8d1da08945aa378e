/*
 * Checks the allocation functions, their hooks and the out-of-memory handler, and then object
 * creation, the memory primitives and the test helper that limits memory. The fixture installs
 * hooks on the default manager, and these append names to a shared list. The order of that list
 * shows which request reached the hooks and whether the handler ran after it.
 */
#include "core/memory/memory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/core/allocation.h"

namespace {

using testing::ElementsAre;

// Records what the hooks and the out-of-memory handler see.
class MemoryManagerTest : public testing::Test {
 protected:
  MemoryManagerTest() {
    // The list is static, because the hooks capture nothing, so it must be emptied of the previous
    // test's events.
    events_.clear();
    manager_.SetHooks(&kHooks);
    manager_.SetOutOfMemoryHandler([](KV_MemoryManager*, void*) { events_.push_back("handler"); },
                                   nullptr);
  }
  ~MemoryManagerTest() override {
    // The default manager outlives the fixture, so hooks left in place would go on recording for
    // later tests.
    manager_.SetHooks(nullptr);
    manager_.SetOutOfMemoryHandler(nullptr, nullptr);
  }

  static void Record(const std::string& name, void* result) {
    events_.push_back(result ? name : name + " failed");
  }

  // The variants with a file name record that name, which tells them apart from the plain ones in
  // the list.
  static constexpr KV_MemoryHookOps kHooks = {
      [](auto*, void* result, size_t, uint32_t) { Record("alloc", result); },
      [](auto*, void* result, size_t, uint32_t, const char* file, int) { Record(file, result); },
      [](auto*, void*, void* result, size_t, uint32_t) { Record("realloc", result); },
      [](auto*, void*, void* result, size_t, uint32_t, const char* file, int) {
        Record(file, result);
      },
      [](auto*, void* block, uint32_t) { Record("free", block); },
  };

  static inline std::vector<std::string> events_;
  KV_MemoryManager& manager_ = *KV_GetDefaultMemoryManager();
};

TEST_F(MemoryManagerTest, HooksSeeEveryRequestButTheFreeingOfNull) {
  KV_Free(nullptr);
  // Reallocating null is reported as a plain allocation, and the second call as a reallocation.
  KV_Free(KV_Realloc(KV_Realloc(nullptr, 32), 64));
  IKV_Allocator& allocator = AllocatorOrDefault(nullptr);
  allocator.Free(allocator.ReallocDebug(allocator.AllocDebug(8, "a.cpp", 1), 16, "b.cpp", 2));
  EXPECT_THAT(events_, ElementsAre("alloc", "realloc", "free", "a.cpp", "b.cpp", "free"));
}

TEST_F(MemoryManagerTest, HandlerRunsOncePerFailureUnlessTheRequestIsQuiet) {
  const HeapPtr<char> block(static_cast<char*>(KV_Alloc(1)));
  const ScopedAllocationLimit limit(1);
  EXPECT_EQ(KV_Alloc(2), nullptr);
  // The flag silences the handler, but the hook still sees the failed request.
  EXPECT_EQ(KV_Alloc(2, KV_MemFlagNonLeaving), nullptr);
  EXPECT_EQ(KV_Realloc(block.get(), 2), nullptr);
  EXPECT_THAT(events_, ElementsAre("alloc", "alloc failed", "handler", "alloc failed",
                                   "realloc failed", "handler"));
}

TEST_F(MemoryManagerTest, ArraySizesAreCheckedBeforeAnyRequest) {
  EXPECT_EQ(KV_AllocArray(0, 16), nullptr);
  EXPECT_EQ(KV_ReallocArray(nullptr, 16, 0), nullptr);
  // The product is 2 to the power of 64, which would wrap to 0. With the flag set, neither hook
  // nor handler hears of it.
  EXPECT_EQ(KV_AllocArray(size_t{1} << 62, 4, KV_MemFlagNonLeaving), nullptr);
  EXPECT_TRUE(KV_CheckAllocSize(INT64_MAX, 1));
  EXPECT_THAT(events_, ElementsAre());
  // This product is 2 to the power of 63, one more than the INT64_MAX accepted above. The handler
  // runs although no request was made.
  EXPECT_EQ(KV_AllocArray(size_t{1} << 62, 2), nullptr);
  EXPECT_THAT(events_, ElementsAre("handler"));
}

TEST(ObjectTest, CreationAnswersNullAndRunsNoConstructorWithoutMemory) {
  struct Counted : CKV_Object {
    explicit Counted(int& constructions) { ++constructions; }
  };
  int constructions = 0;
  const ScopedAllocationFailure failure(2);
  EXPECT_NE(std::make_unique<Counted>(constructions), nullptr);
  // The class's own operator new answers null, so the new expression skips the constructor and the
  // count stays at 1.
  EXPECT_EQ(std::make_unique<Counted>(constructions), nullptr);
  EXPECT_EQ(constructions, 1);
  EXPECT_EQ(failure.live_blocks(), 0u);
}

TEST(MemoryPrimitivesTest, AcceptOverlapAndEmptyNullRegions) {
  char text[] = "0123456789---";
  // Source and target overlap by seven bytes; a plain forward copy would overwrite digits before
  // reading them.
  KV_MemCopy(text + 3, text, 10);
  EXPECT_STREQ(text, "0120123456789");
  KV_MemSet(KV_MemCopy(nullptr, nullptr, 0), 0, 0);
  EXPECT_EQ(KV_MemCompare(nullptr, nullptr, 0), 0);
}

TEST(AllocationScopeTest, LimitFollowsTheLiveBytesThroughReallocation) {
  const ScopedAllocationLimit limit(100, 150);
  void* block = KV_Realloc(KV_Alloc(60), 100);
  EXPECT_FALSE(limit.failed());
  // 100 live bytes and 51 more make 151, which is past the 150 allowed.
  EXPECT_EQ(KV_Alloc(51), nullptr);
  EXPECT_EQ(limit.live_blocks(), 1u);
  KV_Free(block);
  EXPECT_NE(HeapPtr<void>(KV_Alloc(51)), nullptr);
  EXPECT_EQ(limit.live_bytes(), 0u);
  // The reallocation from 60 to 100 counts as 100 bytes at its peak and not as 160.
  EXPECT_EQ(limit.peak_bytes(), 100u);
}

}  // namespace
