// The input as the source of a TrueType subset, in both modes.
#include <cstdint>

#include "graphics/fonts/font.h"
#include "graphics/graphics_module.h"
#include "tests/support/core/allocation.h"
#include "tests/support/graphics/subsetter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KV_CreateGraphicsModule();
  const ScopedAllocationLimit limit(16 << 20);
  CKV_Font font;
  if (!font.LoadEmbedded({data, size})) return 0;
  for (const bool closure : {false, true}) {
    Subsetter subset;
    subset.closure = closure;
    if (!subset.Open(&font)) return 0;
    for (const uint16_t glyph : {0, 7, 2, 5}) subset.Add(glyph);
    // A writer has to be safe whatever became of the ones before it.
    for (const auto& writer : KV_TrueTypeSubsetTableWriters) writer.write(subset);
  }
  return 0;
}
