// Tier-2 of the test encoder: the packets of one precinct (T.800 B.10).
#pragma once

#include <vector>

#include "tests/support/jpx/block_encoder.h"

namespace jpx_test {

struct CodedBand {
  int magnitude_bits = 0;
  Grid<CodedBlock> blocks;  // counted from (0, 0)
};

struct Packet {
  Bytes header;
  Bytes body;
};

// One packet per layer. Code-blocks start in different layers and then spread their passes evenly.
std::vector<Packet> EncodePrecinct(const std::vector<CodedBand>& bands, int layers);

}  // namespace jpx_test
