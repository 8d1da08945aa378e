// From the bytes of one code-block to its value words (T.800 Annex D).
#pragma once

#include <cstdint>

#include "jpx/coding_passes.h"
#include "jpx/stream.h"
#include "jpx/tile.h"

namespace jpx {

// What all the bands of a tile share to decode their code-blocks.
struct Tier1 {
  JpxLib_Stream& stream;
  const Array<Contribution>& contributions;
  Array<uint8_t> bytes = {};
  JpxLib_PassContext passes = {};
  uint64_t passes_run = 0;
};

}  // namespace jpx

// Leaves the result in `tier1.passes.values`. Damaged bytes give wrong values, and missing ones the
// values decoded so far.
int32_t JpxLib_Tier1DecodeCodeBlock(jpx::Tier1& tier1, const jpx::CodeBlock& block,
                                    const jpx::Area& area, jpx::Orientation band,
                                    const jpx::ComponentStyle& style);
