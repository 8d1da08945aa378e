// Codestreams that are valid but cost a decoder much for their size, for cost tests and
// benchmarks.
#pragma once

#include <cstdint>

#include "tests/support/jpx/bytes.h"

namespace jpx_test {

// A reversible codestream of 8-bit components in tiles of one sample. Each tile-part holds
// `packet_bytes` bytes of zero: empty packets as far as they go.
Bytes TinyTiles(int width, int height, int components, int levels, int packet_bytes,
                const Bytes& main_segments = {});

// One component of `size` x `size` samples without wavelet levels, in code-blocks of 64 x 64
// whose `passes` coding passes (up to 88) are coded in 1 to `most_bytes` bytes of noise a
// codeword segment. The code-block style may have the bypass or the termination of each pass.
Bytes ShortCodeBlocks(int size, int passes, int most_bytes, int block_style = 0, uint32_t seed = 1);

}  // namespace jpx_test
