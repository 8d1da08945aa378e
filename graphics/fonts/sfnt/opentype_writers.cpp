/*
 * Builds each table of an OpenType font from a CFF program, its loaded face and a character for
 * each glyph. The array at the end pairs each tag with a function; all but the one that copies the
 * program are a builder wrapped in Write(), which holds the graphics lock, collects the table
 * apart and appends it only if it is complete. The writers share the context: the characters are
 * indexed by glyph until the 'cmap' builder sorts them, so nothing after it may take an index into
 * them for a glyph.
 */
#include "graphics/fonts/sfnt/opentype_writers.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <utility>

#include "core/strings/wide_string.h"
#include "graphics/fonts/charsets.h"
#include "graphics/fonts/face_names.h"
#include "graphics/fonts/sfnt/cmap_format4.h"
#include "graphics/fonts/sfnt/file_layout.h"
#include "graphics/fonts/sfnt/table_builder.h"
#include "graphics/fonts/subst_font.h"
#include "graphics/graphics_module.h"

namespace sfnt {
namespace {

using Context = KV_OpenTypeWriterContext;
namespace bit = code_page_bit;

constexpr uint32_t kVersion1 = 0x00010000;

// Both ends belong to the range.
struct CodePageRange {
  uint16_t first;
  uint16_t last;
  uint32_t bit;
};

// clang-format off
constexpr CodePageRange kCodePageRanges[] = {
    {0x0000, 0x00FF, bit::kLatin1}, {0xFFF0, 0xFFFE, bit::kLatin1},
    {0x0100, 0x024F, bit::kLatin2},
    {0x0400, 0x04FF, bit::kCyrillic},
    {0x0370, 0x03FF, bit::kGreek},
    {0x0590, 0x05FF, bit::kHebrew},
    {0x0600, 0x06FF, bit::kArabic}, {0xFB50, 0xFDFF, bit::kArabic}, {0xFE70, 0xFEFF, bit::kArabic},
    {0x0E00, 0x0E7F, bit::kThai},
    {0x2460, 0x2473, bit::kJapanese}, {0x3040, 0x30FF, bit::kJapanese},
    {0xFA0E, 0xFA2D, bit::kJapanese}, {0xFF60, 0xFF9F, bit::kJapanese},
    {0x2160, 0x216B, bit::kSimplifiedChinese}, {0x2170, 0x2179, bit::kSimplifiedChinese},
    {0x2474, 0x249B, bit::kSimplifiedChinese}, {0x2500, 0x2573, bit::kSimplifiedChinese},
    {0x2581, 0x258F, bit::kSimplifiedChinese}, {0x3100, 0x3129, bit::kSimplifiedChinese},
    {0x4E00, 0x9FA5, bit::kSimplifiedChinese}, {0xE815, 0xE864, bit::kSimplifiedChinese},
    {0xFA0C, 0xFA0D, bit::kSimplifiedChinese}, {0xFF00, 0xFF5F, bit::kSimplifiedChinese},
    {0x2190, 0x2199, bit::kKorean}, {0x249C, 0x24E9, bit::kKorean}, {0x3130, 0x318F, bit::kKorean},
    {0x3200, 0x321C, bit::kKorean}, {0x3260, 0x327F, bit::kKorean}, {0x3388, 0x33D0, bit::kKorean},
    {0xAC00, 0xD7AF, bit::kKorean}, {0xF900, 0xFA0B, bit::kKorean},
};
// clang-format on

// The face's own ulCodePageRange1 and 2 if it has any, else what its characters suggest.
std::pair<uint32_t, uint32_t> CodePageBits(const Context& context) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(context.face, FT_SFNT_OS2));
  if (os2 && (os2->ulCodePageRange1 || os2->ulCodePageRange2)) {
    return {os2->ulCodePageRange1, os2->ulCodePageRange2};
  }
  // A character adds the bit of the range it lies in: 0x4E00 gives kSimplifiedChinese. No range
  // reaches 0xFFFF, so glyphs without a character add nothing.
  uint32_t bits = 0;
  for (const uint16_t unicode : context.unicodes) {
    for (const CodePageRange& range : kCodePageRanges) {
      if (unicode >= range.first && unicode <= range.last) bits |= range.bit;
    }
  }
  return {bits, 0};
}

// U+0000 does not count.
std::pair<uint16_t, uint16_t> CharacterRange(std::span<const uint16_t> unicodes) {
  // Since U+0000 is skipped, a `first` of 0 can mean that none was found yet. The values 0,
  // 0xFFFF, 0x43, 0x41 give 0x41 and 0x43; a font without characters gives 0 and 0.
  uint16_t first = 0, last = 0;
  for (const uint16_t unicode : unicodes) {
    if (unicode == kNoUnicode || unicode == 0) continue;
    first = first == 0 ? unicode : std::min(first, unicode);
    last = std::max(last, unicode);
  }
  return {first, last};
}

// All zero for a glyph that does not load.
FT_Glyph_Metrics LoadMetrics(FT_Face face, FT_UInt glyph) {
  // Returns a copy, because the face has one glyph slot and the next load overwrites it.
  return KV_LoadGlyph(face, glyph, kLoadUnscaled) == 0 ? face->glyph->metrics : FT_Glyph_Metrics{};
}

int16_t LargestAdvance(const Context& context) {
  // The face's own figure saves loading every glyph. In the loop, a glyph that does not load
  // counts as 0.
  if (context.face->max_advance_width != 0) return context.face->max_advance_width;
  int16_t largest = 0;
  for (FT_UInt glyph = 0; glyph < context.glyph_count(); ++glyph) {
    largest = std::max(largest, static_cast<int16_t>(LoadMetrics(context.face, glyph).horiAdvance));
  }
  return largest;
}

const char16_t* StyleName(FT_Face face) {
  if (fonts::IsBold(face)) return fonts::IsItalic(face) ? u"Bold Italic" : u"Bold";
  return fonts::IsItalic(face) ? u"Italic" : u"Regular";
}

// Gives each glyph but the first the code of its index.
TableBuilder BuildCmapFormat6(size_t glyph_count) {
  // Ten header bytes and two for each glyph but the first: 3 glyphs take 14 bytes and map codes 1
  // and 2. The 16-bit length allows at most 32,763 glyphs.
  const size_t length = 2 * glyph_count + 8;
  TableBuilder table;
  table.Require(length <= UINT16_MAX);
  table.U16(6, length, 0, 1, glyph_count - 1);  // format, length, language, firstCode, entryCount
  for (size_t glyph = 1; glyph < glyph_count; ++glyph) table.U16(glyph);
  return table;
}

// The charmaps that get a subtable, in the order of their records.
bool ListCharmaps(FT_Face face, HeapVector<FT_CharMap>& charmaps) {
  // FreeType also lists charmaps that it makes up itself, such as Adobe ones with platform 7,
  // which have no place in a 'cmap' table.
  constexpr FT_UShort kLastSfntPlatform = 4;
  for (const FT_CharMap map : fonts::Charmaps(face)) {
    const bool known =
        map->encoding == FT_ENCODING_UNICODE || map->encoding == FT_ENCODING_MS_SYMBOL;
    if (known && map->platform_id <= kLastSfntPlatform && !charmaps.Append(map)) return false;
  }
  // The format wants the records ordered by platform and then by encoding.
  std::ranges::sort(charmaps, {},
                    [](FT_CharMap map) { return std::pair(map->platform_id, map->encoding_id); });
  return true;
}

void BuildOs2(Context& context, TableBuilder& table) {
  constexpr uint16_t kMediumWidth = 5, kItalicSelection = 0x01, kBoldSelection = 0x20;
  const FT_FaceRec& face = *context.face;
  const bool bold = face.style_flags & FT_STYLE_FLAG_BOLD;
  const bool italic = face.style_flags & FT_STYLE_FLAG_ITALIC;
  const auto [first_character, last_character] = CharacterRange(context.unicodes);
  const auto [code_pages1, code_pages2] = CodePageBits(context);
  table.U16(4, 0, bold ? kBoldWeight : kNormalWeight, kMediumWidth);  // version, xAvgCharWidth...
  // The 8 bytes so far and these 54 bring fsSelection to its offset, 62.
  table.Zeros(54);                                                    // fsType to achVendID
  table.U16((bold ? kBoldSelection : 0) | (italic ? kItalicSelection : 0));
  table.U16(first_character, last_character);
  table.U16(face.ascender, face.descender, 0);  // typographic, with the line gap
  // The Windows descent is positive below the baseline, so a descender of -200 becomes 200.
  table.U16(face.ascender, -face.descender);    // for Windows
  table.U32(code_pages1, code_pages2);
  table.Zeros(10);  // sxHeight to usMaxContext
}

void BuildCmap(Context& context, TableBuilder& table) {
  constexpr size_t kHeaderSize = 4, kRecordSize = 8;
  HeapVector<FT_CharMap> charmaps;
  // The format 6 subtable starts at glyph 1, so with fewer than two glyphs it would have no
  // entries.
  table.Require(context.glyph_count() >= 2 && ListCharmaps(context.face, charmaps));
  if (!table.ok()) return;
  TableBuilder subtables;
  table.U16(0, charmaps.size());
  for (const FT_CharMap map : charmaps) {
    table.U16(map->platform_id, map->encoding_id);
    // Measured from the start of the table, so it must be taken before this subtable is added.
    // With two charmaps the first subtable is at 4 + 2 * 8 = 20; if it has 24 bytes, the second is
    // at 44.
    table.U32(kHeaderSize + kRecordSize * charmaps.size() + subtables.bytes().size());
    // Only the ids and the kind of the face's charmap are used, not its contents. A subtable that
    // failed makes `subtables` fail, and through it the table.
    subtables.Append(map->encoding == FT_ENCODING_UNICODE
                         ? BuildCmapFormat4(context.unicodes)
                         : BuildCmapFormat6(context.glyph_count()));
  }
  table.Append(subtables);
  // This has to wait until the subtables are built, since they take the index of a character for
  // its glyph. The number of values stays the same, so glyph_count() still serves the later
  // tables.
  std::ranges::sort(context.unicodes);
}

void BuildHead(Context& context, TableBuilder& table) {
  constexpr uint32_t kMagicNumber = 0x5F0F3CF5;
  constexpr uint16_t kBaselineAndBearingAtZero = 0x0003;
  const FT_BBox& box = context.face->bbox;
  table.U32(kVersion1, kVersion1);  // of the table, of the font
  // Must stand between the two version words and the adjustment. The table is not in the output
  // yet, so the position is the present size of the output plus 8; it holds only if the table is
  // appended right there.
  context.checksum_adjustment_position =
      SaturatingCast<int32_t>(context.output.GetSize() + table.bytes().size());
  // The adjustment depends on the checksum of the whole file, so it is 0 for now.
  table.U32(0, kMagicNumber);
  table.U16(kBaselineAndBearingAtZero, context.face->units_per_EM);
  table.Zeros(16);  // created, modified
  table.U16(box.xMin, box.yMin, box.xMax, box.yMax);
  table.U16(0, 3, 2);  // macStyle, lowestRecPPEM, fontDirectionHint
  table.U16(0, 0);     // indexToLocFormat, glyphDataFormat
}

void BuildHhea(Context& context, TableBuilder& table) {
  const FT_FaceRec& face = *context.face;
  // What the line height leaves beyond ascender and descender, where the descender is negative:
  // 1200 - 200 - 900 = 100. A smaller height gives 0, not a negative gap.
  const int line_gap = std::max(0, face.max_advance_height + face.descender - face.ascender);
  table.U32(kVersion1);
  table.U16(face.ascender, face.descender, line_gap, LargestAdvance(context));
  table.Zeros(22);  // minLeftSideBearing to metricDataFormat
  // The number of full advance and bearing pairs in 'hmtx', so it must agree with BuildHmtx(),
  // which writes one for each glyph.
  table.U16(context.glyph_count());
}

void BuildHmtx(Context& context, TableBuilder& table) {
  for (FT_UInt glyph = 0; glyph < context.glyph_count(); ++glyph) {
    // A glyph that does not load still gets a pair, of zeros, or the metrics of all later glyphs
    // would shift.
    const FT_Glyph_Metrics metrics = LoadMetrics(context.face, glyph);
    table.U16(metrics.horiAdvance, metrics.horiBearingX);
  }
}

void BuildMaxp(Context& context, TableBuilder& table) {
  // Version 0.5, which ends after the glyph count.
  constexpr uint32_t kVersionForCff = 0x00005000;
  table.U32(kVersionForCff);
  table.U16(context.glyph_count());
}

void BuildName(Context& context, TableBuilder& table) {
  constexpr size_t kHeaderSize = 6, kRecordSize = 12;
  constexpr uint16_t kUsEnglish = 0x0409;
  const CKV_WideString family = CKV_WideString::FromLocal(context.face->family_name);
  // Kept in ascending order of id, as the records of one platform and language must be.
  const std::pair<NameId, CKV_WideString> names[] = {
      {kFamilyName, family},
      {kStyleName, StyleName(context.face)},
      {kUniqueName, family},
      {kPostScriptName, CKV_WideString::FromLocal(FT_Get_Postscript_Name(context.face))}};
  TableBuilder storage;
  table.U16(0, std::size(names), kHeaderSize + kRecordSize * std::size(names));
  for (const auto& [id, text] : names) {
    table.U16(kWindowsPlatform, kWindowsUnicodeBmp, kUsEnglish, id);
    // The length is in bytes, not characters, and the offset must be read before the text is
    // added. After a family name of 5 units, the style name starts at 10.
    table.U16(text.span().size_bytes(), storage.bytes().size());
    for (const char16_t unit : text) storage.U16(unit);
  }
  // One check at the end is enough: no length or offset above can exceed the size of the whole
  // storage.
  table.Require(storage.bytes().size() <= UINT16_MAX);
  table.Append(storage);
}

void BuildPost(Context& context, TableBuilder& table) {
  table.U32(kPostWithoutNames, 0);  // version, italicAngle
  table.U16(context.face->underline_position, context.face->underline_thickness);
  table.U32(FT_IS_FIXED_WIDTH(context.face) ? 1 : 0);
  table.Zeros(16);  // the memory that a printer needs
}

// Needs neither the lock nor a builder, as it does not touch the face and makes a single append.
bool WriteProgram(Context& context) { return context.output.Append(context.program); }

// The builder is a template argument so that each instance is a plain function that fits the
// `write` pointer.
template <void (*kBuild)(Context&, TableBuilder&)>
bool Write(Context& context) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  TableBuilder table;
  // glyph_count() keeps only 16 bits, so 65,536 glyphs would pass for 0.
  table.Require(context.unicodes.size() <= UINT16_MAX);
  kBuild(context, table);
  // On failure the output is left as it was, but what a builder changed in the context, such as
  // the order of the characters, stays changed.
  return table.ok() && context.output.Append(table.bytes());
}

}  // namespace
}  // namespace sfnt

// Tags sort by their bytes, which puts capitals before small letters: "OS/2" comes before "cmap".
constinit const std::array<KV_OpenTypeTableWriter, 9> KV_OpenTypeTableWriters = {{
    {FourCC("CFF "), sfnt::WriteProgram},
    {FourCC("OS/2"), sfnt::Write<sfnt::BuildOs2>},
    {FourCC("cmap"), sfnt::Write<sfnt::BuildCmap>},
    {FourCC("head"), sfnt::Write<sfnt::BuildHead>},
    {FourCC("hhea"), sfnt::Write<sfnt::BuildHhea>},
    {FourCC("hmtx"), sfnt::Write<sfnt::BuildHmtx>},
    {FourCC("maxp"), sfnt::Write<sfnt::BuildMaxp>},
    {FourCC("name"), sfnt::Write<sfnt::BuildName>},
    {FourCC("post"), sfnt::Write<sfnt::BuildPost>},
}};
