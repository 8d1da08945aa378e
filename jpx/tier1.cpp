#include "jpx/tier1.h"

#include <algorithm>
#include <array>

#include "jpx/codeword_segments.h"

namespace {

using jpx::PassKind;

using SegmentLengths = std::array<uint64_t, jpx::kMaxPasses>;

// Joins the contributions of all layers in `tier1.bytes`, as far as the input has them.
int32_t JpxLib_GatherCodeBlockData(jpx::Tier1& tier1, const jpx::CodeBlock& block,
                                   SegmentLengths& lengths) {
  tier1.bytes.Truncate(0);
  for (uint32_t index = block.first; index != jpx::CodeBlock::kNone;) {
    const jpx::Contribution& piece = tier1.contributions[index];
    lengths[piece.segment] += piece.length;
    if (const int32_t error =
            jpx::AppendFromStream(tier1.stream, piece.offset, piece.length, tier1.bytes)) {
      return error;
    }
    index = piece.next;
  }
  return kJpxOk;
}

// Takes the next `length` bytes from `rest`.
jpx::SegmentBytes JpxLib_MqStartSegment(JpxLib_PassContext& context, std::span<const uint8_t>& rest,
                                        uint64_t length) {
  context.truncated = length > rest.size();
  const std::span<const uint8_t> bytes = rest.first(context.truncated ? rest.size() : length);
  rest = rest.subspan(bytes.size());
  return jpx::SegmentBytes(bytes);
}

void JpxLib_NextBitPlane(JpxLib_PassContext& context) { context.plane_bit >>= 1; }

void RunPass(JpxLib_PassContext& context, JpxLib_RawDecoder& decoder, PassKind kind, uint8_t) {
  if (kind == PassKind::kSignificance) return JpxLib_SigPropPassRaw(context, decoder);
  JpxLib_MagRefPassRaw(context, decoder);
}

void RunPass(JpxLib_PassContext& context, JpxLib_MqDecoder& decoder, PassKind kind,
             uint8_t block_style) {
  if (kind == PassKind::kSignificance) return JpxLib_SigPropPass(context, decoder);
  if (kind == PassKind::kRefinement) return JpxLib_MagRefPass(context, decoder);
  JpxLib_CleanupPass(context, decoder);
  if (block_style & jpx::kSegmentationSymbols) {
    for (int i = 0; i < 4; ++i) JpxLib_MqDecode(decoder, context.contexts[jpx::kUniformContext]);
  }
  JpxLib_NextBitPlane(context);
}

// Past the end of its data a segment reads on as 1-bits. Where the data ended in a run of more
// probable symbols, the 1-bits go on decoding them for as long as the passes last
// (JpxLib_MqAtTop), and an encoder that cuts a code-block short may rely on that. Elsewhere they
// soon stop meaning anything that an encoder wrote: by the end of a pass, the code-blocks of the
// corpus had taken at most 111 of them over all their segments, and those of 800 codestreams of a
// common encoder (every code-block style, rates from lossless down to layers cut inside a pass) at
// most 957. Noise in place of data takes thousands in each pass; past the bound its code-block
// keeps the values decoded so far.
constexpr int kMostFillerBitsOffTop = 8192;

// What the 1-bits behind the data of a segment may still mean.
int FillerBitsWithoutMeaning(const JpxLib_RawDecoder& decoder) {
  return decoder.bytes->FillerBitsTaken(decoder.c.reserve);
}

int FillerBitsWithoutMeaning(const JpxLib_MqDecoder& decoder) {
  return JpxLib_MqAtTop(decoder) ? 0 : decoder.bytes->FillerBitsTaken(decoder.c.reserve);
}

// Runs the passes of one segment, and answers whether what follows in the code-block may still
// have meaning. `filler_bits` counts those that the code-block's earlier segments took.
template <typename Decoder>
bool RunSegment(jpx::Tier1& tier1, Decoder decoder, int first_pass, int passes, uint8_t block_style,
                int& filler_bits) {
  JpxLib_PassContext& context = tier1.passes;
  for (int pass = first_pass; pass < first_pass + passes; ++pass) {
    RunPass(context, decoder, jpx::KindOfPass(pass), block_style);
    ++tier1.passes_run;
    if (block_style & jpx::kResetContexts) JpxLib_MqResetContexts(context.contexts);
    if (filler_bits + FillerBitsWithoutMeaning(decoder) > kMostFillerBitsOffTop) return false;
  }
  filler_bits += FillerBitsWithoutMeaning(decoder);
  return true;
}

}  // namespace

int32_t JpxLib_Tier1DecodeCodeBlock(jpx::Tier1& tier1, const jpx::CodeBlock& block,
                                    const jpx::Area& area, jpx::Orientation band,
                                    const jpx::ComponentStyle& style) {
  const int planes = block.bit_planes + style.roi_shift;
  if (planes > jpx::kMaxBitPlanes) return kJpxUnsupportedFeature;
  SegmentLengths lengths = {};
  if (const int32_t error = JpxLib_GatherCodeBlockData(tier1, block, lengths)) return error;
  JpxLib_PassContext& context = tier1.passes;
  if (const int32_t error =
          JpxLib_Tier1ClearFlags(context, *tier1.stream.allocator, static_cast<int>(area.x.size()),
                                 static_cast<int>(area.y.size()), band)) {
    return error;
  }
  if (planes <= 0 || tier1.bytes.empty()) return kJpxOk;

  const uint8_t block_style = style.coding.block_style;
  context.vertically_causal = block_style & jpx::kVerticallyCausal;
  context.plane_bit = uint32_t{1} << planes;
  context.truncated = false;
  JpxLib_MqResetContexts(context.contexts);

  std::span<const uint8_t> rest = tier1.bytes;
  int filler_bits = 0;
  const int end = std::min<int>(block.passes, 3 * planes - 2);
  for (int pass = 0; pass < end && !context.truncated;) {
    const int passes = JpxLib_SegmentPasses(pass, end - pass, block_style);
    jpx::SegmentBytes bytes =
        JpxLib_MqStartSegment(context, rest, lengths[JpxLib_SegmentIndex(pass, block_style)]);
    const bool goes_on =
        jpx::IsRawPass(pass, block_style)
            ? RunSegment(tier1, JpxLib_RawInitDec(bytes), pass, passes, block_style, filler_bits)
            : RunSegment(tier1, JpxLib_MqInitDec(bytes), pass, passes, block_style, filler_bits);
    if (!goes_on) break;
    pass += passes;
  }
  return kJpxOk;
}
