// The three coding passes of T.800 Annex D over one code-block.
//
// What a pass must visit is kept in bit sets, a word for 16 columns of a stripe with the bits in
// scan order. A pass forms its candidates with a few word operations and then jumps from one to the
// next, so samples that it does not code cost nothing.
#pragma once

#include <array>
#include <cstdint>

#include "jpx/coding_parameters.h"
#include "jpx/geometry.h"
#include "jpx/memory.h"
#include "jpx/mq_decoder.h"

namespace jpx {

inline constexpr int kStripeHeight = 4;
inline constexpr int kGroupWidth = 16;

// Sixteen columns of a stripe; the bit of a sample is 4 * column + row.
struct SampleGroup {
  uint64_t inside = 0;  // part of the code-block
  uint64_t significant = 0;
  uint64_t visited = 0;  // coded by this bit plane's significance propagation
  uint64_t refined = 0;
};

// A value word has the sign in this bit and twice the magnitude below it. The magnitude includes
// the midpoint of the interval that the bit planes decoded so far leave open.
inline constexpr uint32_t kValueSign = 0x80000000;

// The passes are built for any x86-64 processor and once more for those with the bit
// manipulation instructions BMI1, BMI2 and LZCNT. Both builds give the same results.
enum class PassBuild : uint8_t { kPlain, kBitManipulation };

}  // namespace jpx

// The build of the passes that suits this processor best.
jpx::PassBuild JpxLib_FastestPassBuild();

// The state of the code-block being decoded. Its memory serves one code-block after the other.
struct JpxLib_PassContext {
  int groups_across = 0;
  int stripes = 0;
  const uint8_t* zero_contexts = nullptr;  // by the pattern of significant neighbours
  bool vertically_causal = false;
  uint32_t plane_bit = 0;  // the current bit plane's bit in a value word
  // The segment is known to be cut short: a pass ends with the column in which its bytes run out.
  bool truncated = false;
  jpx::PassBuild build = JpxLib_FastestPassBuild();
  jpx::MqContexts contexts;
  // Groups whose refinement took one context's more probable symbol for all their samples at once.
  uint64_t groups_refined_at_once = 0;

  // These two have a border all round, so that a sample reaches its neighbours without tests.
  jpx::Array<jpx::SampleGroup> groups;
  jpx::Array<uint64_t> neighbours;  // per stripe column, 16 bits about the neighbours of each row
  jpx::Array<uint32_t> values;      // in raster order

  int value_stride() const { return groups_across * jpx::kGroupWidth; }
};

// Readies the context for a code-block in which nothing is significant yet.
int32_t JpxLib_Tier1ClearFlags(JpxLib_PassContext& context, JpxLib_Allocator& allocator, int width,
                               int height, jpx::Orientation band);

void JpxLib_SigPropPass(JpxLib_PassContext& context, JpxLib_MqDecoder& decoder);
void JpxLib_SigPropPassRaw(JpxLib_PassContext& context, JpxLib_RawDecoder& decoder);
void JpxLib_MagRefPass(JpxLib_PassContext& context, JpxLib_MqDecoder& decoder);
void JpxLib_MagRefPassRaw(JpxLib_PassContext& context, JpxLib_RawDecoder& decoder);
void JpxLib_CleanupPass(JpxLib_PassContext& context, JpxLib_MqDecoder& decoder);
