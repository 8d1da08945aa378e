#include "codec/module_manager.h"

#include <gtest/gtest.h>

#include "tests/support/core/allocation.h"

namespace {

TEST(ModuleManager, LacksOnlyTheModuleThatCannotBeAllocated) {
  ForEachAllocationFailure([](const AllocationScope& scope) {
    CCodec_ModuleManager* manager = Codec_CreateModuleManager();
    if (manager) {
      const int missing = !manager->GetBasicModule() + !manager->GetASCIIHexModule() +
                          !manager->GetASCII85Module() + !manager->GetFaxModule() +
                          !manager->GetIccModule() + !manager->GetFlateModule();
      EXPECT_LE(missing, int{scope.failed()});
    } else {
      EXPECT_EQ(scope.requests(), 1u);
    }
    Codec_DestroyModuleManager(manager);
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

}  // namespace
