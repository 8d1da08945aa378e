#include "jbig2/refinement_region.h"

#include <algorithm>
#include <utility>

namespace {

enum class Shape { kTemplate0, kTemplate0MovedAt, kTemplate1 };

// Figure 14.
constexpr uint32_t kSltpContext0 = 0x0010;
constexpr uint32_t kSltpContext1 = 0x0008;

// Where template 0 has its AT pixels.
constexpr int kReferenceAtBit = 8;
constexpr int kRegionAtBit = 12;

// The pixels around the one being decoded. Each row is three of them, the right one lowest.
struct Neighbourhood {
  bool IsReferenceUniform() const {
    return (over | level | under) == 0 || (over & level & under) == 0b111;
  }

  // Figure 12, with the AT pixels in their nominal places, and Figure 13.
  uint32_t Context0() const { return under | level << 3 | over << 6 | left << 9 | above << 10; }
  uint32_t Context1() const {
    return (under & 0b011) | level << 2 | (over & 0b010) << 4 | left << 6 | above << 7;
  }

  uint32_t over, level, under;  // in the reference
  uint32_t above, left;         // in the region; `left` is a single pixel
};

// Budget units a decoded pixel costs. Template 0 with moved AT pixels looks each of them up alone,
// which takes 1.8 times the instructions of a pixel of the nominal shapes (128 against 72 from the
// 1-bits behind the data of a region over a black page), so that it pays two.
template <Shape kShape>
constexpr int64_t kPixelWork = kShape == Shape::kTemplate0MovedAt ? 2 : 1;

// Decodes row `y`, which is still white, or the part of it before the decoder ran far past its
// data, telling the decoder its work: kPixelWork for each pixel decoded, and a unit for the pixels
// of a word that lie in white and decode white at once. The reference is read a word at a time at
// any offset. False when the decoder has run far past its data.
template <Shape kShape>
bool DecodeRow(const CJBig2_RefinementRegionDecoder& parameters, CJBig2_Bitmap& region, int32_t y,
               bool LTP, CJBig2_MQDecoder& shared_mq, JBig2_MQContext* contexts) {
  // A word of 32 pixels holds the neighbours of 30.
  constexpr int kPixelsPerWord = 30;
  CJBig2_MQDecoder mq = shared_mq;
  const CJBig2_Bitmap& reference = parameters.GRREFERENCE;
  const int64_t reference_y = y - parameters.GRREFERENCEDY;
  uint8_t* const out = region.Row(y);
  uint32_t pixel = 0;
  int64_t work = 0;

  // A row may be as wide as a page is tall.
  constexpr uint32_t kWordsBetweenChecks = 32;
  for (int64_t x = 0, word = 0; x < region.width(); ++word) {
    if (word % kWordsBetweenChecks == kWordsBetweenChecks - 1) {
      mq.NoteWork(std::exchange(work, 0));
      if (mq.IsFarPastData()) break;
    }
    const int64_t first_column = x - parameters.GRREFERENCEDX - 1;
    uint32_t over = reference.GetWord(first_column, reference_y - 1);
    uint32_t level = reference.GetWord(first_column, reference_y);
    uint32_t under = reference.GetWord(first_column, reference_y + 1);
    uint32_t above = region.GetWord(x - 1, y - 1);

    const int64_t end = std::min<int64_t>(x + kPixelsPerWord, region.width());
    // Every pixel of the word amid white, the nominal AT pixels included: typical prediction, or
    // the context of all white, decides each of them.
    if (kShape != Shape::kTemplate0MovedAt && (over | level | under | above | pixel) == 0 &&
        (LTP || mq.SkipZeros(contexts[0], static_cast<uint32_t>(end - x)))) [[unlikely]] {
      x = end;
      ++work;
      continue;
    }
    work += (end - x) * kPixelWork<kShape>;
    for (; x < end; ++x, over <<= 1, level <<= 1, under <<= 1, above <<= 1) {
      const Neighbourhood around{over >> 29, level >> 29, under >> 29, above >> 29, pixel};
      uint32_t context = kShape == Shape::kTemplate1 ? around.Context1() : around.Context0();
      if constexpr (kShape == Shape::kTemplate0MovedAt) {
        const auto& [own, other] = parameters.GRTEMPLATE.at;
        context &= ~(1u << kRegionAtBit | 1u << kReferenceAtBit);
        context |= region.GetPixel(x + own.x, int64_t{y} + own.y) << kRegionAtBit;
        context |= reference.GetPixel(x - parameters.GRREFERENCEDX + other.x, reference_y + other.y)
                   << kReferenceAtBit;
      }
      pixel = LTP && around.IsReferenceUniform() ? around.level & 1
                                                 : JBig2_MQDecode(mq, contexts[context]);
      out[x / 8] |= pixel << (7 - x % 8);
    }
  }
  mq.NoteWork(work);
  shared_mq = mq;
  return !mq.IsFarPastData();
}

auto ChooseRowDecoder(const jbig2::RefinementTemplate& shape) {
  if (shape.number != 0) return &DecodeRow<Shape::kTemplate1>;
  return shape.at == jbig2::RefinementTemplate().at ? &DecodeRow<Shape::kTemplate0>
                                                    : &DecodeRow<Shape::kTemplate0MovedAt>;
}

}  // namespace

std::optional<CJBig2_Bitmap> CJBig2_RefinementRegionDecoder::DecodeRefinement(
    CJBig2_MQDecoder& mq, std::span<JBig2_MQContext> contexts) const {
  assert(contexts.size() >= GRTEMPLATE.ContextCount());
  auto region = CJBig2_Bitmap::Create(module, GRW, GRH);
  if (!region) {
    module->ReportError(
        "Generic refinement region decoding procedure: Create Image Failed with width = %d, "
        "height = %d\n",
        GRW, GRH);
  }
  if (!region || !region->HasPixels()) return region;

  const auto decode_row = ChooseRowDecoder(GRTEMPLATE);
  JBig2_MQContext& sltp_context = contexts[GRTEMPLATE.number == 0 ? kSltpContext0 : kSltpContext1];
  bool LTP = false;
  for (int32_t y = 0; y < GRH; ++y) {
    if (TPGRON) LTP ^= JBig2_MQDecode(mq, sltp_context);
    if (!decode_row(*this, *region, y, LTP, mq, contexts.data())) {
      module->ReportError(
          "Generic refinement region decoding procedure: the data ends long before the region.");
      return std::nullopt;
    }
  }
  return region;
}
