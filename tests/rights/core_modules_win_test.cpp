/*
 * Starts and ends the core modules without memory, then normally, then under failing allocations.
 * The graphics module outlives CoreModules, so the steps share it and their order counts.
 */
#include "rights/plugin/core_modules.h"

#include <gtest/gtest.h>

#include "graphics/graphics_module.h"
#include "pdf/module_manager.h"
#include "tests/support/core/allocation.h"

namespace {

// One test, since the graphics module can be created only once in a process.
TEST(CoreModulesTest, StartUpSkipsWhatItCannotCreateAndJoinsTheRest) {
  {
    // Declared first and so destroyed last: the modules also end while allocations fail.
    const ScopedAllocationFailure no_memory(1, ScopedAllocationFailure::kFromThenOn);
    const CoreModules modules;
    EXPECT_EQ(PDF_GetModuleManager(), nullptr);
  }
  {
    const CoreModules modules;
    const CCodec_ModuleManager* codecs = PDF_GetModuleManager()->codec_module_manager();
    EXPECT_NE(codecs, nullptr);
    EXPECT_EQ(KV_GetGraphicsModule()->codec_module_manager(), codecs);
    // The plain definitions answer null.
    EXPECT_NE(PDF_GetPageModule()->GetFontGlobals(), nullptr);
    EXPECT_NE(PDF_GetRenderModule()->GetRenderGlobals(), nullptr);
  }
  EXPECT_EQ(PDF_GetModuleManager(), nullptr);
  ASSERT_NE(KV_GetGraphicsModule(), nullptr);
  // The surviving graphics module must not keep its link to the codecs of the ended modules.
  EXPECT_EQ(KV_GetGraphicsModule()->codec_module_manager(), nullptr);

  ForEachAllocationFailure([](const AllocationScope& scope) {
    { const CoreModules modules; }
    // Counted after the inner block, when modules is already destroyed.
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

}  // namespace
