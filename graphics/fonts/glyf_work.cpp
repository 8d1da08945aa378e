#include "graphics/fonts/glyf_work.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "graphics/fonts/cff_structure.h"
#include "graphics/fonts/charstring_count.h"

namespace fonts::charstrings {
namespace {

constexpr uint32_t kGlyfTag = 0x676C7966, kLocaTag = 0x6C6F6361, kHeadTag = 0x68656164,
                   kMaxpTag = 0x6D617870;
constexpr size_t kLocaFormatOffset = 50, kGlyphCountOffset = 4;

// Composite glyph flags (OpenType 'glyf').
constexpr uint16_t kArgsAreWords = 0x0001, kHaveScale = 0x0008, kMoreComponents = 0x0020,
                   kHaveXYScale = 0x0040, kHaveTwoByTwo = 0x0080;

struct GlyfTables {
  std::span<const uint8_t> glyf, loca;
  bool long_loca = false;
  uint32_t glyphs = 0;

  // The record of a glyph as the engine reads it: an end before the start reads to the end of the
  // table, and a glyph past the offsets is empty.
  std::span<const uint8_t> Record(uint32_t glyph) const {
    const size_t width = long_loca ? 4 : 2;
    ByteReader in(loca);
    if (!in.Seek(glyph * width)) return {};
    auto offset = [&]() -> std::optional<size_t> {
      if (long_loca) return in.U32BE();
      const auto half = in.U16BE();
      return half ? std::optional<size_t>(size_t{*half} * 2) : std::nullopt;
    };
    const auto start = offset(), end = offset();
    if (!start || !end || *start > glyf.size()) return {};
    return glyf.subspan(*start,
                        (*end >= *start ? std::min(*end, glyf.size()) : glyf.size()) - *start);
  }
};

std::optional<GlyfTables> FindGlyfTables(std::span<const uint8_t> font, int32_t face_index) {
  const auto glyf = FindSfntTable(font, face_index, kGlyfTag);
  if (!glyf) return std::nullopt;
  GlyfTables tables{.glyf = *glyf, .loca = {}};
  tables.loca = FindSfntTable(font, face_index, kLocaTag).value_or(std::span<const uint8_t>());
  const auto head = FindSfntTable(font, face_index, kHeadTag);
  const auto maxp = FindSfntTable(font, face_index, kMaxpTag);
  if (head) {
    ByteReader in(*head);
    const auto format = in.Seek(kLocaFormatOffset) ? in.I16BE() : std::nullopt;
    tables.long_loca = format.value_or(0) != 0;
  }
  if (maxp) {
    ByteReader in(*maxp);
    tables.glyphs = (in.Seek(kGlyphCountOffset) ? in.U16BE() : std::nullopt).value_or(0);
  }
  return tables;
}

// A glyph's own work, and the components it uses, in order.
struct GlyphRecord {
  uint64_t work = 0;
  ByteReader components;  // at the first component of a composite; empty for a simple glyph
};

GlyphRecord ReadGlyphRecord(std::span<const uint8_t> record) {
  GlyphRecord glyph{.work = record.size(), .components = {}};
  ByteReader in(record);
  const auto contours = in.I16BE();
  if (!contours || !in.Skip(8)) return glyph;
  if (*contours < 0) {
    glyph.components = ByteReader(in.Rest());
    return glyph;
  }
  // The points of a simple glyph: one more than the last contour's last point.
  if (*contours > 0 && in.Skip(2 * (static_cast<size_t>(*contours) - 1))) {
    if (const auto last = in.U16BE()) glyph.work += size_t{*last} + 1;
  }
  return glyph;
}

// The next component of a composite, or nothing after the last.
std::optional<uint16_t> NextComponent(ByteReader& in, bool& more) {
  if (!more) return std::nullopt;
  uint16_t flags = 0, glyph = 0;
  if (!in.ReadBE(flags, glyph)) return std::nullopt;
  const size_t scale = flags & kHaveTwoByTwo  ? 8
                       : flags & kHaveXYScale ? 4
                       : flags & kHaveScale   ? 2
                                              : 0;
  more = (flags & kMoreComponents) != 0 && in.Skip((flags & kArgsAreWords ? 4 : 2) + scale);
  return glyph;
}

}  // namespace

std::optional<bool> MeasureGlyf(std::span<const uint8_t> font, int32_t face_index,
                                HeapArray<uint64_t>& glyph_work, uint64_t& largest_own) {
  const std::optional<GlyfTables> tables = FindGlyfTables(font, face_index);
  if (!tables) return std::nullopt;
  // Each glyph's total, once known; a glyph on the path being expanded is marked.
  constexpr uint64_t kUnknown = kUnbounded - 1, kExpanding = kUnbounded - 2;
  if (!glyph_work.Allocate(tables->glyphs)) return false;
  std::ranges::fill(glyph_work, kUnknown);
  struct Frame {
    uint32_t glyph;
    GlyphRecord record;
    bool more = true;
  };
  HeapArray<Frame> path;
  if (!path.Allocate(tables->glyphs)) return false;
  for (uint32_t first = 0; first < tables->glyphs; ++first) {
    if (glyph_work[first] != kUnknown) continue;
    size_t depth = 0;
    path[depth++] = {first, ReadGlyphRecord(tables->Record(first))};
    largest_own = std::max(largest_own, path[0].record.work);
    glyph_work[first] = kExpanding;
    while (depth > 0) {
      Frame& frame = path[depth - 1];
      const std::optional<uint16_t> component = NextComponent(frame.record.components, frame.more);
      if (!component) {
        const uint64_t done = frame.record.work >= kExpanding ? kUnbounded : frame.record.work;
        glyph_work[frame.glyph] = done;
        if (--depth > 0) path[depth - 1].record.work = Add(path[depth - 1].record.work, done);
        continue;
      }
      // A component past the glyphs is one the engine refuses, at no cost.
      if (*component >= tables->glyphs) continue;
      uint64_t& known = glyph_work[*component];
      if (known == kExpanding) {
        frame.record.work = kUnbounded;
      } else if (known == kUnknown) {
        known = kExpanding;
        path[depth] = {*component, ReadGlyphRecord(tables->Record(*component))};
        largest_own = std::max(largest_own, path[depth++].record.work);
      } else {
        frame.record.work = Add(frame.record.work, known);
      }
    }
  }
  return true;
}

}  // namespace fonts::charstrings
