// Measures paths of arbitrary points and flags.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>

#include "graphics/path_data.h"

namespace {

// Mostly small whole numbers, so that points coincide and segments are axis-aligned.
float Coordinate(FuzzedDataProvider& input) {
  const auto small = input.ConsumeIntegral<int8_t>();
  return small == 0 ? std::bit_cast<float>(input.ConsumeIntegral<uint32_t>())
                    : static_cast<float>(small / 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const float line_width = Coordinate(input);
  const float miter_limit = Coordinate(input);
  CKV_PathData path;
  while (input.remaining_bytes() > 0 && path.AddPointCount(1)) {
    path.points().back() = {Coordinate(input), Coordinate(input),
                            input.ConsumeIntegralInRange(0, 7)};
  }
  path.IsRect();
  path.GetBoundingBox();
  path.GetBoundingBoxWithStroke(line_width, miter_limit);
  return 0;
}
