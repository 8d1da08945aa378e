#include "codec/icc/profile_structure.h"

#include <algorithm>
#include <optional>

#include "core/byte_reader.h"
#include "core/numeric.h"

namespace icc {
namespace {

// ICC.1:2010 section 7.3 and the tag types of section 10.
constexpr size_t kHeaderSize = 128;
constexpr size_t kTagEntrySize = 12;

constexpr uint32_t Tag(const char (&name)[5]) {
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
         uint32_t(uint8_t(name[2])) << 8 | uint32_t(uint8_t(name[3]));
}

constexpr uint32_t kMultiProcessElements = Tag("mpet"), kCurveSet = Tag("cvst");
constexpr uint32_t kMatrix = Tag("matf"), kClut = Tag("clut"), kSegmentedCurve = Tag("curf");
constexpr uint32_t kFormulaSegment = Tag("parf"), kSampledSegment = Tag("samf");
constexpr uint32_t kLut8 = Tag("mft1"), kLut16 = Tag("mft2");
constexpr uint32_t kLutAtoB = Tag("mAB "), kLutBtoA = Tag("mBA ");

// The engine takes D2Bx and B2Dx, where present, over A2Bx and B2Ax.
bool IsFloatPipelineTag(uint32_t signature) {
  for (const uint32_t base : {Tag("D2B0"), Tag("B2D0")}) {
    if (signature >= base && signature <= base + 3) return true;
  }
  return false;
}

// The product of a grid's points over its inputs, times `unit`; nothing past 2^40.
std::optional<uint64_t> GridBytes(std::span<const uint8_t> points, uint64_t unit) {
  uint64_t product = unit;
  for (const uint8_t count : points) {
    product *= count;
    if (product > uint64_t{1} << 40) return std::nullopt;
  }
  return product;
}

struct PipelineCost {
  uint64_t evaluation = 0;  // multiply-adds and segment tests for one colour
  uint64_t segments = 0;
};

// A segmented curve: its segments are searched one by one for each value, and the engine
// samples each curve at thousands of values when it reads it.
bool AddSegmentedCurve(ByteReader curve, PipelineCost& cost) {
  uint32_t signature = 0, reserved = 0;
  uint16_t segments = 0, padding = 0;
  if (!curve.ReadBE(signature, reserved, segments, padding) || signature != kSegmentedCurve ||
      segments == 0 || segments > kMaxCurveSegments || !curve.Bytes((segments - 1) * 4u)) {
    return false;
  }
  for (uint32_t i = 0; i < segments; ++i) {
    uint32_t type = 0;
    if (!curve.ReadBE(type, reserved)) return false;
    if (type == kSampledSegment) {
      uint32_t samples = 0;
      if (!curve.ReadBE(samples) || !curve.Bytes(uint64_t{samples} * 4)) return false;
    } else if (type == kFormulaSegment) {
      uint16_t function = 0;
      constexpr uint32_t kParameters[] = {4, 5, 5};
      if (!curve.ReadBE(function, padding) || function > 2 ||
          !curve.Bytes(kParameters[function] * 4)) {
        return false;
      }
    } else {
      return false;
    }
  }
  cost.segments += segments;
  cost.evaluation += segments;
  return true;
}

// Reads `count` (offset, size) positions from `table` and hands `read` the bytes of `base` from
// each offset on, stopping at the first it refuses.
template <typename Read>
bool ForEachPositioned(ByteReader& table, std::span<const uint8_t> base, uint32_t count,
                       Read read) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = 0, size = 0;
    ByteReader at(base);
    if (!table.ReadBE(offset, size) || !at.Seek(offset) || !read(ByteReader(at.Rest()))) {
      return false;
    }
  }
  return true;
}

// One processing element. Like the engine, the count reads an element or curve from its offset on
// and never trusts the size given beside it (which the engine itself writes short), so `element`
// runs to the end of the tag.
bool AddElement(ByteReader element, PipelineCost& cost) {
  const std::span<const uint8_t> bytes = element.Rest();
  uint32_t signature = 0, reserved = 0;
  uint16_t inputs = 0, outputs = 0;
  if (!element.ReadBE(signature, reserved, inputs, outputs)) return false;
  if (signature == kCurveSet) {
    return ForEachPositioned(element, bytes, inputs,
                             [&](ByteReader curve) { return AddSegmentedCurve(curve, cost); });
  }
  if (signature == kMatrix) {
    cost.evaluation += (uint64_t{inputs} + 1) * outputs;
    return element.Bytes((uint64_t{inputs} + 1) * outputs * 4).has_value();
  }
  if (signature == kClut) {
    const auto points = element.Bytes(16);
    if (!points || inputs == 0 || inputs > 15) return false;
    const auto grid = GridBytes(points->first(inputs), uint64_t{outputs} * 4);
    cost.evaluation += uint64_t{outputs} << inputs;  // the corners of the cell around a colour
    return grid && element.Bytes(*grid).has_value();
  }
  // Other elements are the engine's to refuse, at no cost.
  cost.evaluation += 1;
  return true;
}

// A multiProcessElements pipeline past the bounds, or one that cannot be read.
//
// Real pipelines hold one to four elements (curve sets, a matrix, a grid, a curve set), curves
// of one to a few segments, and cost under a hundred operations a colour; the engine reads a list
// of n elements at a cost of n^2 and evaluates the whole pipeline at each of up to some 36,000
// grid points when it builds a transform, and samples each curve 4,096 times on reading it. The
// bounds are some twenty times what a real pipeline holds, and keep the whole under a tenth of a
// second; elements that share their bytes count once for each place in the list.
bool IsDearPipeline(std::span<const uint8_t> tag) {
  ByteReader in(tag);
  uint32_t signature = 0, reserved = 0, elements = 0;
  uint16_t inputs = 0, outputs = 0;
  if (!in.ReadBE(signature, reserved, inputs, outputs, elements)) return true;
  if (signature != kMultiProcessElements) return false;  // the engine's to refuse
  if (elements == 0 || elements > kMaxPipelineElements) return true;
  PipelineCost cost;
  const bool read = ForEachPositioned(
      in, tag, elements, [&](ByteReader element) { return AddElement(element, cost); });
  if (!read) return true;
  return cost.segments > kMaxPipelineSegments || cost.evaluation > kMaxEvaluationCost;
}

// A lut or lutAtoB/lutBtoA table whose grid claims more bytes than the tag holds: the engine
// would take memory for the claim before it finds the data missing.
bool IsOverclaimedLut(std::span<const uint8_t> tag) {
  ByteReader in(tag);
  uint32_t signature = 0, reserved = 0;
  uint8_t inputs = 0, outputs = 0, points = 0, padding = 0;
  if (!in.ReadBE(signature, reserved, inputs, outputs, points, padding)) return false;
  if (signature == kLut8 || signature == kLut16) {
    const uint8_t grid_points[15] = {points, points, points, points, points, points, points, points,
                                     points, points, points, points, points, points, points};
    if (inputs > 15) return false;  // the engine's to refuse
    const uint64_t sample = signature == kLut8 ? 1 : 2;
    const auto grid = GridBytes(std::span(grid_points, inputs), outputs * sample);
    return !grid || *grid > tag.size();
  }
  if (signature != kLutAtoB && signature != kLutBtoA) return false;
  uint32_t b_curves = 0, matrix = 0, m_curves = 0, clut = 0;
  if (!in.ReadBE(b_curves, matrix, m_curves, clut) || clut == 0) return false;
  ByteReader at(tag);
  const auto clut_points = at.BytesAt(clut, 16);
  const auto precision = at.BytesAt(size_t{clut} + 16, 1);
  if (!clut_points || !precision || inputs > 15) return false;
  const auto grid = GridBytes(clut_points->first(inputs), uint64_t{outputs} * (*precision)[0]);
  return !grid || *grid > tag.size() - clut;
}

ScreenedProfile Unusable() {
  ScreenedProfile screened;
  screened.screen = ProfileScreen::kUnusable;
  return screened;
}

}  // namespace

ScreenedProfile ScreenProfile(std::span<const uint8_t> profile) {
  ScreenedProfile screened;
  ByteReader in(profile);
  uint32_t tags = 0;
  if (!in.Seek(kHeaderSize) || !in.ReadBE(tags) || tags > in.remaining() / kTagEntrySize)
    return screened;
  HeapArray<bool> dropped;
  if (!dropped.Allocate(tags)) return Unusable();
  for (uint32_t i = 0; i < tags; ++i) {
    uint32_t signature = 0, offset = 0, size = 0;
    if (!in.ReadBE(signature, offset, size)) return screened;
    const auto data = ByteReader(profile).BytesAt(offset, size);
    if (!data) continue;  // the engine's to refuse
    dropped[i] = IsFloatPipelineTag(signature) ? IsDearPipeline(*data) : IsOverclaimedLut(*data);
    screened.dropped_tags += dropped[i];
  }
  if (screened.dropped_tags == 0) return screened;

  // The copy keeps the other entries of the tag table in their order, and every byte else.
  if (!screened.copy.Assign(profile)) return Unusable();
  uint8_t* table = screened.copy.data() + kHeaderSize + 4;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < tags; ++i) {
    if (dropped[i]) continue;
    std::copy_n(table + i * kTagEntrySize, kTagEntrySize, table + kept * kTagEntrySize);
    ++kept;
  }
  std::fill(table + kept * kTagEntrySize, table + tags * kTagEntrySize, uint8_t{0});
  StoreBE<uint32_t>(screened.copy.data() + kHeaderSize, kept);
  screened.screen = ProfileScreen::kWithout;
  return screened;
}

}  // namespace icc
