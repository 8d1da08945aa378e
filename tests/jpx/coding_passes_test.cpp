#include "jpx/coding_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <span>
#include <vector>

#include "tests/support/jpx/jpx_file.h"

namespace jpx_test {
namespace {

struct Block {
  int width = 0;
  int height = 0;
  jpx::Orientation band = jpx::Orientation::kLL;
  bool vertically_causal = false;
  bool raw = false;        // significance and refinement from raw bits
  bool truncated = false;  // the passes look for the end of the data
};

struct Outcome {
  std::vector<uint32_t> values;
  uint64_t code = 0;
  int reserve = 0;
};

// All bit planes of one code-block over bytes that decode to a busy mix of decisions.
Outcome DecodeAllPlanes(const Block& block, std::span<const uint8_t> bytes, jpx::PassBuild build) {
  Heap heap;
  JpxLib_Allocator allocator = {Heap::Alloc, &heap, Heap::Free, &heap};
  Outcome outcome;
  {
    JpxLib_PassContext context;
    EXPECT_EQ(JpxLib_Tier1ClearFlags(context, allocator, block.width, block.height, block.band),
              kJpxOk);
    context.build = build;
    context.vertically_causal = block.vertically_causal;
    context.truncated = block.truncated;
    context.plane_bit = uint32_t{1} << 12;
    JpxLib_MqResetContexts(context.contexts);
    jpx::SegmentBytes mq_bytes(bytes.first(bytes.size() / 2));
    jpx::SegmentBytes raw_bytes(bytes.subspan(bytes.size() / 2));
    JpxLib_MqDecoder mq = JpxLib_MqInitDec(mq_bytes);
    JpxLib_RawDecoder raw = JpxLib_RawInitDec(raw_bytes);
    for (int plane = 12; plane > 0; --plane) {
      if (plane < 12) {
        if (block.raw) {
          JpxLib_SigPropPassRaw(context, raw);
          JpxLib_MagRefPassRaw(context, raw);
        } else {
          JpxLib_SigPropPass(context, mq);
          JpxLib_MagRefPass(context, mq);
        }
      }
      JpxLib_CleanupPass(context, mq);
      context.plane_bit >>= 1;
    }
    outcome.values.assign(context.values.begin(), context.values.end());
    outcome.code = mq.c.value;
    outcome.reserve = mq.c.reserve;
  }
  return outcome;
}

TEST(JpxCodingPasses, TheBitManipulationBuildDecodesLikeThePlainOne) {
  if (JpxLib_FastestPassBuild() != jpx::PassBuild::kBitManipulation)
    GTEST_SKIP() << "this processor lacks BMI1, BMI2 or LZCNT";
  using enum jpx::Orientation;
  const Block blocks[] = {
      {64, 64, kLL},
      {37, 19, kHL, true},
      {16, 7, kLH, false, true},
      {5, 3, kHH, true, true},
      {64, 32, kHH, false, false, true},
      {20, 9, kHL, true, true, true},
  };
  std::mt19937_64 random(11);
  for (const Block& block : blocks) {
    SCOPED_TRACE(testing::Message() << block.width << "x" << block.height);
    // Skewed bytes keep some contexts busy long enough to learn, as real data does, and the end
    // comes while the truncated blocks still decode.
    std::vector<uint8_t> bytes(block.truncated ? 600 : 12000);
    for (uint8_t& byte : bytes)
      byte = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() & random());
    const Outcome plain = DecodeAllPlanes(block, bytes, jpx::PassBuild::kPlain);
    const Outcome fast = DecodeAllPlanes(block, bytes, jpx::PassBuild::kBitManipulation);
    ASSERT_EQ(fast.values, plain.values);
    EXPECT_EQ(fast.code, plain.code);
    EXPECT_EQ(fast.reserve, plain.reserve);
    // The decisions must have reached many samples for the comparison to mean anything.
    EXPECT_GT(std::count_if(plain.values.begin(), plain.values.end(),
                            [](uint32_t value) { return value != 0; }),
              static_cast<ptrdiff_t>(plain.values.size() / 8));
  }
}

}  // namespace
}  // namespace jpx_test
