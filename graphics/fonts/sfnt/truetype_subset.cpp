/*
 * Builds the tables of the smaller font one after another in the context's output. Open binds the
 * source font and sizes the arrays kept per source glyph; the writers then draw on the source and
 * the glyph list. WriteGlyf copies outlines and renumbers the components of composite glyphs,
 * which can lengthen the list while it is being walked. The writers after it rely on that list
 * being complete and on glyf_length being final. Tables that need little change go through
 * CopyTable, which patches the copy in place, while others are composed in a TableBuilder and
 * appended by Emit.
 */
#include "graphics/fonts/sfnt/truetype_subset.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/byte_reader.h"
#include "core/checked_int.h"
#include "graphics/fonts/font.h"
#include "graphics/fonts/font_encoding.h"
#include "graphics/fonts/sfnt/cmap_format4.h"
#include "graphics/fonts/sfnt/file_layout.h"
#include "graphics/fonts/sfnt/table_builder.h"

namespace sfnt {
namespace {

using Context = KV_TrueTypeSubsetContext;
using Result = KV_SubsetResult;

constexpr size_t kGlyphHeaderSize = 10;
constexpr size_t kGlyphAlignment = 4;
// A short 'loca' entry has 16 bits and holds half the offset, so it reaches 2 * 65535 = 131070 at
// most.
constexpr uint32_t kLargestShortLocaOffset = 2 * UINT16_MAX;

enum ComponentFlag : uint16_t {
  kArgumentsAreWords = 0x0001,
  kHasScale = 0x0008,
  kMoreComponents = 0x0020,
  kHasXAndYScale = 0x0040,
  kHasTwoByTwo = 0x0080,
};

// One direction of writing.
struct Metrics {
  uint32_t header_tag;
  uint32_t table_tag;
  // Looked up when a writer runs, so clearing the flag after Open still takes effect.
  bool Context::*wanted;
};
constexpr Metrics kHorizontal = {FourCC("hhea"), FourCC("hmtx"), &Context::horizontal_metrics};
constexpr Metrics kVertical = {FourCC("vhea"), FourCC("vmtx"), &Context::vertical_metrics};

bool SourceHas(const Context& context, const Metrics& metrics) {
  return context.source.HasTable(metrics.header_tag) && context.source.HasTable(metrics.table_tag);
}

Result Emit(Context& context, const TableBuilder& table) {
  const auto room = table.ok() ? context.output.Extend(table.bytes().size()) : std::nullopt;
  if (!room) return Result::kFailed;
  KV_MemCopy(room->data(), table.bytes().data(), room->size());
  return Result::kWritten;
}

// Glyph data

// The bytes of a component record that follow its flags and glyph index.
size_t ComponentArgumentsSize(uint16_t flags) {
  // Two words or two bytes of position, then the optional transform: flags 0x0009 give 4 + 2 = 6,
  // flags 0x0080 give 2 + 8 = 10.
  const size_t position = flags & kArgumentsAreWords ? 4 : 2;
  if (flags & kHasScale) return position + 2;
  if (flags & kHasXAndYScale) return position + 4;
  return flags & kHasTwoByTwo ? position + 8 : position;
}

// Calls visit(source index, offset of that field) for each component of the glyph, if it has any.
// False when the glyph is damaged or a visit fails.
template <typename Visit>
bool ForEachComponent(const Context& context, std::span<const uint8_t> glyph, Visit visit) {
  if (glyph.empty()) return true;
  ByteReader in(glyph);
  if (!in.Skip(kGlyphHeaderSize)) return false;
  // A negative contour count marks a composite glyph; a simple one has no components to visit.
  if (const auto contour_count = LoadBE<int16_t>(glyph.data()); contour_count >= 0) return true;
  // The flag is preset so that the first record gets read; from then on each record tells whether
  // another follows.
  for (uint16_t flags = kMoreComponents, index = 0; flags & kMoreComponents;) {
    // Taken before ReadBE moves on: the first record starts at 10, so its index is at 12.
    const size_t field = in.position() + sizeof flags;
    // The index is checked before the visit because visitors use it unchecked on arrays with
    // glyph_count entries.
    if (!in.ReadBE(flags, index) || !in.Skip(ComponentArgumentsSize(flags)) ||
        index >= context.source.glyph_count() || !visit(index, field)) {
      return false;
    }
  }
  return true;
}

// Puts the glyph's components on the stack, the first on top, unless that was done before.
bool PushComponents(Context& context, uint16_t index, HeapVector<uint16_t>& stack) {
  // Marking the glyph before its components are read ends cycles: a glyph that contains itself is
  // expanded once.
  if (std::exchange(context.added[index], true)) return true;
  const size_t base = stack.size();
  HeapArray<uint8_t> glyph;
  if (!context.source.Load(context.source.FindGlyph(index), glyph) ||
      !ForEachComponent(context, glyph,
                        [&](uint16_t part, size_t) { return stack.Append(part); })) {
    return false;
  }
  // Components 5 and 9 were appended in that order; reversing what lies above base puts 5 on top,
  // so it is handled first.
  std::reverse(stack.begin() + base, stack.end());
  return true;
}

// Renumbers all that the glyph is made of, depth first. The font controls the depth, so this does
// not recurse.
bool AddGlyph(Context& context, uint16_t index) {
  HeapVector<uint16_t> stack;
  if (!PushComponents(context, index, stack)) return false;
  while (!stack.empty()) {
    const uint16_t component = stack.back();
    stack.RemoveLast();
    // Renumber runs for each occurrence of a component, also a repeated one; `added` prevents just
    // the second expansion. If A consists of B and C, and B of D, the order is B, D, C. A itself
    // was renumbered by the caller.
    if (!context.Renumber(component) || !PushComponents(context, component, stack)) return false;
  }
  return true;
}

std::optional<uint16_t> NewComponentIndex(Context& context, uint16_t index) {
  // Without closure, an index that was already given is reused. Since 0 means none, a component
  // whose new index is 0 goes to Renumber each time.
  if (!context.closure && context.new_indices[index] != 0) return context.new_indices[index];
  const auto new_index = context.Renumber(index);
  if (new_index && context.closure && !AddGlyph(context, index)) return std::nullopt;
  return new_index;
}

bool WriteGlyph(Context& context, uint16_t index) {
  const auto range = context.source.FindGlyph(index);
  if (!range) return false;
  // Extend supplies zeros, so the padding is already in place: a glyph of 13 bytes takes 16. The
  // offsets thereby stay even, as short 'loca' entries need.
  const auto room =
      context.output.Extend(CeilDiv<size_t>(range->length, kGlyphAlignment) * kGlyphAlignment);
  if (!room) return false;
  // This points into the output buffer, so Renumber must not extend the output while the
  // components are being patched.
  const std::span<uint8_t> glyph = room->first(range->length);
  return context.source.Read(*range, 0, glyph) &&
         ForEachComponent(context, glyph, [&](uint16_t component, size_t field) {
           const auto new_index = NewComponentIndex(context, component);
           if (new_index) StoreBE<uint16_t>(&glyph[field], *new_index);
           return new_index.has_value();
         });
}

Result WriteGlyf(Context& context) {
  const uint32_t start = context.output.size();
  // Renumbering may lengthen the list on the way.
  for (size_t i = 0; i < context.glyphs.size(); ++i) {
    // Indexed afresh on each pass, because an append to the list may move its elements.
    context.glyphs[i].glyf_offset = context.output.size() - start;
    if (!WriteGlyph(context, context.glyphs[i].source_index)) return Result::kFailed;
  }
  context.glyf_length = context.output.size() - start;
  // The glyph count is stored in 16 bits in 'maxp' and the metrics headers. It is tested after the
  // loop, when the list has stopped growing.
  return context.glyphs.size() <= UINT16_MAX ? Result::kWritten : Result::kFailed;
}

// Both 'head' and 'loca' ask this, and they must agree or readers would misinterpret the offsets.
// That holds because glyf_length no longer changes once 'glyf' is written.
bool NeedsLongLoca(const Context& context) {
  return context.source.has_long_loca() || context.glyf_length > kLargestShortLocaOffset;
}

Result WriteLoca(Context& context) {
  TableBuilder table;
  const auto write = [&, is_long = NeedsLongLoca(context)](uint32_t offset) {
    is_long ? table.U32(offset) : table.U16(offset / 2);
  };
  for (const KV_SubsetGlyph& glyph : context.glyphs) write(glyph.glyf_offset);
  // One entry more than there are glyphs: a glyph's length is the next offset minus its own, and
  // the last glyph needs an end too.
  write(context.glyf_length);
  return Emit(context, table);
}

// Character map

std::unique_ptr<CKV_FontEncodingEX> CreateSourceEncoding(CKV_Font* font) {
  // Unicode is preferred, then the symbol map, then the first other charmap that yields an
  // encoding. Null if none does.
  for (const FT_Encoding tag : {FT_ENCODING_UNICODE, FT_ENCODING_MS_SYMBOL}) {
    if (auto encoding = KV_CreateFontEncodingEx(font, tag)) return encoding;
  }
  for (const FT_CharMap charmap : fonts::Charmaps(font->face())) {
    if (charmap->encoding == FT_ENCODING_NONE) continue;
    if (auto encoding = KV_CreateFontEncodingEx(font, charmap->encoding)) return encoding;
  }
  return nullptr;
}

uint16_t UnicodeOfCode(CKV_FontEncodingEX& encoding, uint32_t code) {
  if (code > UINT16_MAX) return kNoUnicode;
  const CKV_WideString text = encoding.UnicodeFromCharCode(code);
  // What the encoding cannot convert comes out as U+0000 or as a question mark.
  if (text.GetLength() == 1 && text[0] != 0 && text[0] != '?') return text[0];
  // ASCII codes stand for themselves when conversion fails. This also keeps a real question mark:
  // code 0x3F converts to '?', is rejected above and returns here as 0x3F.
  return code <= 0x7F ? static_cast<uint16_t>(code) : kNoUnicode;
}

bool CollectUnicodes(Context& context, HeapArray<uint16_t>& unicodes) {
  const auto encoding = CreateSourceEncoding(context.font);
  HeapArray<uint32_t> codes;
  if (!unicodes.Allocate(context.glyphs.size())) return false;
  if (encoding) {
    if (!codes.Allocate(context.source.glyph_count())) return false;
    encoding->CharCodesFromGlyphs(0, codes);
  }
  std::transform(context.glyphs.begin(), context.glyphs.end(), unicodes.begin(),
                 [&](const KV_SubsetGlyph& glyph) {
                   if (glyph.unicode != 0) {
                     // Going through uint32_t makes negative values huge, so they saturate to
                     // 0xFFFF just as 0x1F600 does.
                     return SaturatingCast<uint16_t>(static_cast<uint32_t>(glyph.unicode));
                   }
                   // Without an encoding, codes is empty and this test holds for every glyph, so
                   // the null encoding is not dereferenced.
                   if (glyph.source_index >= codes.size()) return kNoUnicode;
                   return UnicodeOfCode(*encoding, codes[glyph.source_index]);
                 });
  return true;
}

Result WriteCmap(Context& context) {
  HeapArray<uint16_t> unicodes;
  if (!CollectUnicodes(context, unicodes)) return Result::kFailed;
  TableBuilder table;
  table.U16(0, 1);  // version, numTables
  table.U16(kWindowsPlatform, kWindowsUnicodeBmp);
  // The subtable's offset from the start of 'cmap': 8 bytes so far plus the 4 of this field make
  // 12.
  table.U32(table.bytes().size() + sizeof(uint32_t));
  table.Append(BuildCmapFormat4(unicodes));
  return Emit(context, table);
}

// Metrics

// Gives every glyph a full record, also those that share the source's last advance.
template <const Metrics& kMetrics>
Result WriteMetrics(Context& context) {
  if (!(context.*kMetrics.wanted) || !SourceHas(context, kMetrics)) return Result::kAbsent;
  const TrueTypeSource& source = context.source;
  const size_t long_count =
      source.ReadField(kMetrics.header_tag, kLongMetricCountOffset).value_or(0);
  const auto metrics = source.FindTable(kMetrics.table_tag);
  // A count of zero must stop here, since long_count - 1 would wrap around below.
  if (long_count == 0 || !metrics) return Result::kFailed;

  TableBuilder table;
  for (const KV_SubsetGlyph& glyph : context.glyphs) {
    const size_t index = glyph.source_index;
    const size_t advance = 4 * std::min(index, long_count - 1);
    // Past the long records the table holds bearings alone. With long_count 3 and index 5, the
    // advance is at 4 * 2 = 8 and the bearing at 2 * (3 + 5) = 16, after 12 bytes of records and
    // two bearings.
    const size_t bearing = index < long_count ? advance + 2 : 2 * (long_count + index);
    for (const size_t offset : {advance, bearing}) {
      uint8_t field[2];
      if (!source.Read(*metrics, offset, field)) return Result::kFailed;
      table.Bytes(field);
    }
  }
  return Emit(context, table);
}

// Copied tables

// Copies a table, up to `max_size` bytes, and lets `patch` change the copy.
template <typename Patch>
Result CopyTable(Context& context, uint32_t tag, size_t min_size, size_t max_size, Patch patch) {
  if (!context.source.HasTable(tag)) return Result::kAbsent;
  const auto range = context.source.FindTable(tag);
  // min_size guarantees that the fields which patch writes lie inside the copy.
  if (!range || range->length < min_size) return Result::kFailed;
  const auto copy = context.output.Extend(std::min<size_t>(range->length, max_size));
  if (!copy || !context.source.Read(*range, 0, *copy)) return Result::kFailed;
  patch(copy->data());
  return Result::kWritten;
}

template <uint32_t kTag>
Result WriteUnchanged(Context& context) {
  return CopyTable(context, kTag, 0, SIZE_MAX, [](uint8_t*) {});
}

// The count fits the 16-bit field because WriteGlyf fails for longer lists. In a metrics header it
// is the number of long records, which matches WriteMetrics giving each glyph a full one.
Result CopyWithGlyphCount(Context& context, uint32_t tag, size_t min_size, size_t field) {
  return CopyTable(context, tag, min_size, SIZE_MAX, [&](uint8_t* table) {
    StoreBE<uint16_t>(table + field, static_cast<uint16_t>(context.glyphs.size()));
  });
}

Result WriteHead(Context& context) {
  // Taken before CopyTable extends the output, so it is where the table begins.
  const uint32_t start = context.output.size();
  return CopyTable(context, FourCC("head"), kHeadSize, SIZE_MAX, [&](uint8_t* table) {
    context.checksum_adjustment_position = start + kChecksumAdjustmentOffset;
    // The font's checksum is computed with this field at zero; the position kept above lets the
    // caller fill it in afterwards.
    StoreBE<uint32_t>(table + kChecksumAdjustmentOffset, 0);
    StoreBE<uint16_t>(table + kLocaFormatOffset, NeedsLongLoca(context));
  });
}

template <const Metrics& kMetrics>
Result WriteMetricsHeader(Context& context) {
  if (!(context.*kMetrics.wanted)) return Result::kAbsent;
  return CopyWithGlyphCount(context, kMetrics.header_tag, kMetricsHeaderSize,
                            kLongMetricCountOffset);
}

Result WriteMaxp(Context& context) {
  return CopyWithGlyphCount(context, FourCC("maxp"), kMaxpSize, kGlyphCountOffset);
}

// The header alone, because the source's glyph names follow the source's numbering.
Result WritePost(Context& context) {
  constexpr size_t kHeaderSize = 32;
  return CopyTable(context, FourCC("post"), kHeaderSize, kHeaderSize,
                   [](uint8_t* table) { StoreBE<uint32_t>(table, kPostWithoutNames); });
}

template <uint32_t kTag>
constexpr KV_TrueTypeSubsetTableWriter kUnchanged = {kTag, WriteUnchanged<kTag>};

}  // namespace
}  // namespace sfnt

bool KV_SubsetOutput::EnsureRoom(size_t count) {
  const auto needed = (CKV_CheckedUint32(size_) + count).Exact();
  if (!needed) return false;
  // Starts at 1 because doubling 0 would never end. From 1024, a need of 3000 gives 4096; a
  // doubling that overflows 32 bits makes the call fail.
  CKV_CheckedUint32 capacity = std::max<size_t>(buffer_.size(), 1);
  while (capacity.IsValid() && capacity.value() < *needed) capacity *= 2;
  return capacity.IsValid() && buffer_.Resize(capacity.value(), KV_MemFlagNonLeaving);
}

std::optional<std::span<uint8_t>> KV_SubsetOutput::Extend(size_t count) {
  if (!EnsureRoom(count)) return std::nullopt;
  size_ += static_cast<uint32_t>(count);
  return buffer_.span().subspan(size_ - count, count);
}

bool KV_TrueTypeSubsetContext::Open(CKV_Font* source_font) {
  font = source_font;
  // The source must be open before its tables and glyph count are asked for below.
  if (!font->IsSfntFont() || !source.Open(font->face())) return false;
  horizontal_metrics = sfnt::SourceHas(*this, sfnt::kHorizontal);
  vertical_metrics = sfnt::SourceHas(*this, sfnt::kVertical);
  return new_indices.Allocate(source.glyph_count()) && added.Allocate(source.glyph_count());
}

// After 'glyf', no writer depends on what another of them sets.
constinit const std::array<KV_TrueTypeSubsetTableWriter, 15> KV_TrueTypeSubsetTableWriters = {{
    {FourCC("glyf"), sfnt::WriteGlyf},
    {FourCC("cmap"), sfnt::WriteCmap},
    {FourCC("head"), sfnt::WriteHead},
    {FourCC("hhea"), sfnt::WriteMetricsHeader<sfnt::kHorizontal>},
    {FourCC("hmtx"), sfnt::WriteMetrics<sfnt::kHorizontal>},
    {FourCC("vhea"), sfnt::WriteMetricsHeader<sfnt::kVertical>},
    {FourCC("vmtx"), sfnt::WriteMetrics<sfnt::kVertical>},
    {FourCC("loca"), sfnt::WriteLoca},
    {FourCC("maxp"), sfnt::WriteMaxp},
    sfnt::kUnchanged<FourCC("name")>,
    sfnt::kUnchanged<FourCC("OS/2")>,
    {FourCC("post"), sfnt::WritePost},
    sfnt::kUnchanged<FourCC("cvt ")>,
    sfnt::kUnchanged<FourCC("fpgm")>,
    sfnt::kUnchanged<FourCC("prep")>,
}};
