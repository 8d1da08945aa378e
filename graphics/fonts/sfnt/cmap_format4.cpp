/*
 * Turns a list of characters, indexed by glyph, into the bytes of one segment-mapped subtable. The
 * mappings are sorted first, then cut into segments, then laid out, and each step relies on the
 * one before. Segments are views into the sorted mappings, so those must stay alive and unchanged
 * until the subtable is written. A failure in any step comes back as a builder that is not ok().
 */
#include "graphics/fonts/sfnt/cmap_format4.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace sfnt {
namespace {

struct Mapping {
  uint16_t delta() const { return static_cast<uint16_t>(glyph - unicode); }

  uint16_t unicode;
  uint16_t glyph;
};

struct Segment {
  // Mappings of consecutive values.
  std::span<const Mapping> mappings;
  // Whether one delta serves them all; if not, their glyphs are listed.
  bool uniform = true;
};

bool CollectMappings(std::span<const uint16_t> unicodes, HeapVector<Mapping>& mappings) {
  for (size_t glyph = 0; glyph < unicodes.size(); ++glyph) {
    if (unicodes[glyph] == kNoUnicode) continue;
    if (!mappings.Append({unicodes[glyph], static_cast<uint16_t>(glyph)})) return false;
  }
  std::sort(mappings.begin(), mappings.end(), [](Mapping a, Mapping b) {
    return std::tie(a.unicode, a.glyph) < std::tie(b.unicode, b.glyph);
  });
  // The sort put the lowest glyph first among equal characters, and std::unique keeps the first of
  // each run.
  const Mapping* end = std::unique(mappings.begin(), mappings.end(),
                                   [](Mapping a, Mapping b) { return a.unicode == b.unicode; });
  mappings.Truncate(static_cast<size_t>(end - mappings.begin()));
  return true;
}

// A segment ends at a gap, and where two or more mappings with one delta are followed by another.
bool StartsSegment(std::span<const Mapping> mappings, size_t i) {
  const auto follows = [&](size_t k) {
    return k > 0 && mappings[k].unicode == mappings[k - 1].unicode + 1;
  };
  const auto keeps_delta = [&](size_t k) { return mappings[k].delta() == mappings[k - 1].delta(); };
  // For three consecutive characters, glyphs 5, 6, 9 break before 9, while 5, 9, 7 stay one
  // segment with listed glyphs. follows() has to come first: it rules out k = 0, where
  // keeps_delta() would read before the span.
  return !follows(i) || (!keeps_delta(i) && follows(i - 1) && keeps_delta(i - 1));
}

bool SplitIntoSegments(std::span<const Mapping> mappings, HeapVector<Segment>& segments) {
  for (size_t i = 0; i < mappings.size(); ++i) {
    if (StartsSegment(mappings, i)) {
      if (!segments.Append({mappings.subspan(i, 1)})) return false;
      continue;
    }
    Segment& segment = segments.back();
    segment.mappings = {segment.mappings.data(), segment.mappings.size() + 1};
    segment.uniform &= mappings[i].delta() == mappings[i - 1].delta();
  }
  // Static, because the segment goes on pointing at it. Its delta is 0 - 0xFFFF = 1 in 16 bits,
  // which takes 0xFFFF to glyph 0.
  static constexpr Mapping kClosing[] = {{kNoUnicode, 0}};
  return segments.Append({kClosing});
}

void WriteSubtable(std::span<const Segment> segments, TableBuilder& table) {
  const size_t count = segments.size();
  TableBuilder range_offsets, glyph_ids;
  for (size_t i = 0; i < count; ++i) {
    // Counted in bytes from this entry to the segment's first listed glyph: entry 1 of 3 gives 4
    // if nothing was listed before. It must be computed before the segment adds its own glyphs.
    range_offsets.U16(segments[i].uniform ? 0 : 2 * (count - i) + glyph_ids.bytes().size());
    if (segments[i].uniform) continue;
    for (const Mapping& mapping : segments[i].mappings) glyph_ids.U16(mapping.glyph);
  }

  // Seven header words and the pad make 16 bytes; each segment adds one word to each of four
  // arrays.
  const size_t length = 16 + 8 * count + glyph_ids.bytes().size();
  const size_t search_range = 2 * std::bit_floor(count);
  table.Require(length <= UINT16_MAX);
  table.U16(4, length, 0);  // format, length, language
  table.U16(2 * count, search_range, std::bit_width(count) - 1, 2 * count - search_range);
  for (const Segment& segment : segments) table.U16(segment.mappings.back().unicode);
  table.U16(0);  // reservedPad
  for (const Segment& segment : segments) table.U16(segment.mappings.front().unicode);
  for (const Segment& segment : segments) {
    // The delta is added to listed glyphs as well, so theirs has to be 0.
    table.U16(segment.uniform ? segment.mappings.front().delta() : 0);
  }
  // The glyph ids must follow directly, as the range offsets count across the end of their own
  // array.
  table.Append(range_offsets);
  table.Append(glyph_ids);
}

}  // namespace

TableBuilder BuildCmapFormat4(std::span<const uint16_t> unicodes) {
  HeapVector<Mapping> mappings;
  HeapVector<Segment> segments;
  TableBuilder table;
  // Glyph ids have 16 bits.
  table.Require(unicodes.size() <= UINT16_MAX && CollectMappings(unicodes, mappings) &&
                SplitIntoSegments(mappings, segments));
  if (table.ok()) WriteSubtable(segments, table);
  return table;
}

}  // namespace sfnt
