// Tier-1 of the test encoder: T.800 Annexes C and D followed to the letter, sample by sample.
#pragma once

#include <vector>

#include "jpx/geometry.h"
#include "tests/support/jpx/bytes.h"
#include "tests/support/jpx/plane.h"

namespace jpx_test {

// Bits, most significant first, with a 0 stuffed in behind every byte 0xFF.
class StuffedBits {
 public:
  void Put(uint64_t value, int count = 1);
  Bytes Finish();

 private:
  Bytes bytes_;
  int free_bits_ = 0;
};

struct CodedBlock {
  struct Segment {
    int passes = 0;
    Bytes bytes;
  };

  int bit_planes = 0;
  std::vector<Segment> segments;
};

CodedBlock EncodeBlock(const Plane& coefficients, jpx::Orientation band, int block_style);

}  // namespace jpx_test
