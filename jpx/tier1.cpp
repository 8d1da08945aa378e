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

template <typename Decoder>
void RunSegment(JpxLib_PassContext& context, Decoder decoder, int first_pass, int passes,
                uint8_t block_style) {
  for (int pass = first_pass; pass < first_pass + passes; ++pass) {
    RunPass(context, decoder, jpx::KindOfPass(pass), block_style);
    if (block_style & jpx::kResetContexts) JpxLib_MqResetContexts(context.contexts);
  }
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
  const int end = std::min<int>(block.passes, 3 * planes - 2);
  for (int pass = 0; pass < end && !context.truncated;) {
    const int passes = JpxLib_SegmentPasses(pass, end - pass, block_style);
    jpx::SegmentBytes bytes =
        JpxLib_MqStartSegment(context, rest, lengths[JpxLib_SegmentIndex(pass, block_style)]);
    if (jpx::IsRawPass(pass, block_style)) {
      RunSegment(context, JpxLib_RawInitDec(bytes), pass, passes, block_style);
    } else {
      RunSegment(context, JpxLib_MqInitDec(bytes), pass, passes, block_style);
    }
    pass += passes;
  }
  return kJpxOk;
}
