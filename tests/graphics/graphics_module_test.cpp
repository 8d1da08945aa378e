/*
 * Checks the two gamma tables, the removal of face data and platform start-up without a font
 * manager. The first two tests share the module that KV_GetGraphicsModule returns; the last builds
 * its own.
 */
#include "graphics/graphics_module.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/core/allocation.h"

namespace {

TEST(GraphicsModule, GammaTablesCorrectForADisplayOfGamma22) {
  KV_CreateGraphicsModule();
  const CKV_GraphicsModule& module = *KV_GetGraphicsModule();
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(module.gamma_table_22()[i], i);
    // Level 100 gives (100/255)^(2.5/2.2) * 255 = 88.02, so 88.
    EXPECT_EQ(module.gamma_table_25()[i], std::lround(std::pow(i / 255.0, 2.5 / 2.2) * 255));
  }
}

TEST(GraphicsModule, ErasesAllDataOfOneFaceAndNoOther) {
  KV_CreateGraphicsModule();
  CKV_GraphicsModule& module = *KV_GetGraphicsModule();
  int faces[2];
  // Only the addresses of the ints serve, as two distinct keys; no real face lies behind them.
  auto* const first = reinterpret_cast<FT_FaceRec_*>(&faces[0]);
  auto* const second = reinterpret_cast<FT_FaceRec_*>(&faces[1]);
  module.face_data() = {{first, nullptr}, {second, nullptr}, {first, faces}};
  module.EraseFaceData(first);
  EXPECT_EQ(module.face_data().count(first), 0u);
  EXPECT_EQ(module.face_data().count(second), 1u);
  module.EraseFaceData(second);
}

TEST(GraphicsModule, MakesNoSystemFontSourceWithoutAFontManager) {
  // Opened outside the inner block, so that the module is destroyed before live blocks are
  // counted.
  const AllocationScope scope;
  {
    const ScopedAllocationFailure failure(1);
    CKV_GraphicsModule module;
    ASSERT_EQ(module.font_manager(), nullptr);
    KV_InitPlatform(&module);
  }
  EXPECT_EQ(scope.live_blocks(), 0u);
}

}  // namespace
