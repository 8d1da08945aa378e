/*
 * Makes every allocation of the module manager fail in turn and checks that only the module behind
 * the failed request is null, and that destroying the manager leaves no block behind.
 */
#include "codec/module_manager.h"

#include <gtest/gtest.h>

#include <iterator>

#include "tests/support/core/allocation.h"

namespace {

// The failing request names the one module that is missing, so the modules come in this order.
TEST(ModuleManager, LacksOnlyTheModuleThatCannotBeAllocated) {
  size_t failing_request = 0;
  const size_t runs = ForEachAllocationFailure([&](const AllocationScope& scope) {
    ++failing_request;
    CCodec_ModuleManager* manager = Codec_CreateModuleManager();
    if (manager) {
      const void* modules[] = {
          manager->GetWebpModule(),    manager->GetBasicModule(), manager->GetASCIIHexModule(),
          manager->GetASCII85Module(), manager->GetFaxModule(),   manager->GetJpegModule(),
          manager->GetJpxModule(),     manager->GetJbig2Module(), manager->GetIccModule(),
          manager->GetPngModule(),     manager->GetGifModule(),   manager->GetBmpModule(),
          manager->GetTiffModule(),    manager->GetFlateModule()};
      // The manager itself is the first request.
      const size_t missing = scope.failed() ? failing_request - 2 : std::size(modules);
      // If request 2 fails, `missing` is 0, the first module. In a run without a failure it is 14,
      // which no index reaches.
      for (size_t i = 0; i < std::size(modules); ++i) {
        EXPECT_EQ(modules[i] == nullptr, i == missing)
            << "module " << i << ", failing request " << failing_request;
      }
    } else {
      EXPECT_EQ(scope.requests(), 1u);
    }
    // Also runs with a null manager, after the first request failed.
    Codec_DestroyModuleManager(manager);
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
  // One request for the manager and one for each of the 14 modules.
  EXPECT_EQ(runs, 15u);
}

}  // namespace
