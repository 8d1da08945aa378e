/*
 * Writes small TrueType fonts byte by byte, with all numbers big-endian. Font::BuildTables turns
 * the description in a Font into a map from tag to table, which callers may alter before Assemble
 * adds the directory and padding. Collections assemble each member with its final position,
 * because table offsets count from the start of the whole file. Most tables are a row of words
 * padded with zeros, with single fields then set by offset.
 */
#include "tests/support/graphics/test_font.h"

#include <algorithm>
#include <bit>

#include "core/numeric.h"

namespace test_font {
namespace {

void Append(Bytes& bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

void AppendLongs(Bytes& bytes, const std::vector<size_t>& values) {
  for (const size_t value : values) {
    // Keeps the low 32 bits of each value.
    Append(bytes, Words({static_cast<int>(value >> 16), static_cast<int>(value & 0xFFFF)}));
  }
}

// The words, then zeros up to the size.
Bytes Padded(const std::vector<int>& words, size_t size) {
  Bytes bytes = Words(words);
  bytes.resize(size);
  return bytes;
}

// Works on a copy. Each offset must leave room for two bytes inside the table, and words are cut
// to 16 bits.
Bytes With(Bytes bytes, const std::map<size_t, size_t>& words_by_offset) {
  for (const auto& [offset, word] : words_by_offset) {
    StoreBE<uint16_t>(&bytes[offset], static_cast<uint16_t>(word));
  }
  return bytes;
}

// Format 12 serves for every encoding.
Bytes CmapTable(const std::vector<Charmap>& charmaps) {
  Bytes table = Words({0, static_cast<int>(charmaps.size())}), subtables;
  for (const Charmap& map : charmaps) {
    Append(table, Words({map.platform, map.encoding}));
    // Offsets count from the start of the table: a 4-byte header, 8 bytes for each map, then the
    // subtables written so far. A single map starts at 12.
    AppendLongs(table, {4 + 8 * charmaps.size() + subtables.size()});
    // Format and reserved word, length, language, number of groups. Two glyphs give a length of
    // 40.
    AppendLongs(subtables, {12 << 16, 16 + 12 * map.glyphs.size(), 0, map.glyphs.size()});
    for (const auto& [code, glyph] : map.glyphs) {
      // Each code is a group of its own. Groups must be in ascending order, which the map's
      // ordering provides.
      AppendLongs(subtables, {code, code, static_cast<size_t>(glyph)});
    }
  }
  Append(table, subtables);
  return table;
}

Bytes NamesOf(const Font& font) {
  const std::map<int, std::string> names = {
      {1, font.family}, {2, font.style}, {4, font.postscript_name}, {6, font.postscript_name}};
  std::vector<NameRecord> records;
  // Platform 1 goes before platform 3, and the map sorts the ids, which keeps the records in the
  // order the name table requires.
  for (const auto& [id, text] : names) records.push_back({1, 0, 0, id, {text.begin(), text.end()}});
  for (const auto& [id, text] : names) {
    // Each char becomes one UTF-16 unit, which suits ASCII names.
    records.push_back({3, 1, 0x409, id, Utf16BE({text.begin(), text.end()})});
  }
  return NameTable(records);
}

void AddGlyphTables(const Font& font, Tables& tables) {
  // References into a std::map stay valid when the second entry is inserted.
  Bytes &glyf = tables[FourCC("glyf")], &loca = tables[FourCC("loca")];
  const auto note_offset = [&] {
    if (font.long_loca) return AppendLongs(loca, {glyf.size()});
    // The short form stores half the offset, so each glyph has to start at an even byte.
    Append(loca, Words({static_cast<int>(glyf.size() / 2)}));
  };
  for (const Glyph& glyph : font.glyphs) {
    note_offset();
    Append(glyf, glyph.data);
    // Adds a zero byte after odd data: a triangle of 29 bytes takes 30.
    glyf.resize(glyf.size() + glyf.size() % 2);
  }
  // One more offset marks the end of the last glyph. The default font gives 0, 0, 15, 30 in the
  // short form; the equal pair is the empty first glyph.
  note_offset();
}

void AddMetricsTables(const Font& font, uint32_t header_tag, uint32_t tag, Tables& tables) {
  const size_t long_count = std::min(font.long_metrics, font.glyphs.size());
  // The word at 34 tells readers how many full entries the metrics table has. Glyphs after those
  // store a bearing alone and take the last advance.
  tables[header_tag] = With(Padded({1, 0, 800, -200, 0, 1000}, 36), {{34, long_count}});
  for (size_t i = 0; i < font.glyphs.size(); ++i) {
    if (i < long_count) Append(tables[tag], Words({font.glyphs[i].advance}));
    Append(tables[tag], Words({font.glyphs[i].bearing}));
  }
}

}  // namespace

Bytes Words(const std::vector<int>& values) {
  Bytes bytes(2 * values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    // Negative values come out in two's complement, and higher bits are dropped.
    StoreBE<uint16_t>(&bytes[2 * i], static_cast<uint16_t>(values[i]));
  }
  return bytes;
}

Bytes Utf16BE(const std::u16string& text) { return Words({text.begin(), text.end()}); }

Bytes NameTable(const std::vector<NameRecord>& records) {
  const int count = static_cast<int>(records.size());
  // The text follows the 6-byte header and 12 bytes for each record; the offsets in the records
  // count from there.
  Bytes table = Words({0, count, 6 + 12 * count}), storage;
  for (const NameRecord& r : records) {
    Append(table, Words({r.platform, r.encoding, r.language, r.name_id,
                         static_cast<int>(r.text.size()), static_cast<int>(storage.size())}));
    Append(storage, r.text);
  }
  Append(table, storage);
  return table;
}

Bytes Triangle(int size) {
  // One contour, the bounding box, the last point's index and no instructions.
  Bytes glyph = Words({1, 0, 0, size, size, 2, 0});
  Append(glyph, {1, 1, 1});  // three points on the curve
  // Steps from the previous point, all x before all y: the points are (0, 0), (0, size) and (size,
  // 0).
  Append(glyph, Words({0, 0, size, 0, size, -size}));
  return glyph;
}

Bytes Composite(const std::vector<int>& components, int flags) {
  constexpr int kWords = 0x01, kOffsets = 0x02, kScale = 0x08, kMore = 0x20, kXYScale = 0x40,
                kMatrix = 0x80, kHalf = 0x2000;
  Bytes glyph = Words({-1, 0, 0, 1000, 1000});
  for (int i = 0; i < std::ssize(components); ++i) {
    // All components but the last announce another one, or a reader would stop early or run past
    // the data.
    Append(glyph,
           Words({flags | kOffsets | (i + 1 < std::ssize(components) ? kMore : 0), components[i]}));
    // Without the word flag both offsets share one word, x in the high byte, so the position must
    // stay below 128.
    Append(glyph, flags & kWords ? Words({i, 0}) : Words({i << 8}));
    // 0x2000 is 0.5 in 2.14 fixed point. The scale forms exclude one another, so `flags` should
    // name at most one.
    if (flags & kScale) Append(glyph, Words({kHalf}));
    if (flags & kXYScale) Append(glyph, Words({kHalf, kHalf}));
    if (flags & kMatrix) Append(glyph, Words({kHalf, 0, 0, kHalf}));
  }
  return glyph;
}

Tables Font::BuildTables() const {
  const size_t selection = (bold ? 0x20 : 0) | (italic ? 1 : 0);
  // Style, width and location format each sit at a fixed offset. The bold and italic bits are
  // written in both head and OS/2, and the word at 50 must match the form that AddGlyphTables
  // writes.
  Tables tables = {
      {FourCC("head"),
       With(Padded({1, 0, 1, 0, 0x1234, 0x5678, 0x5F0F, 0x3CF5, 3, units_per_em}, 54),
            {{40, 1000}, {42, 1000}, {44, bold + 2 * italic}, {50, long_loca}})},
      {FourCC("maxp"), Padded({1, 0, static_cast<int>(glyphs.size()), 64, 8, 64, 8, 2}, 32)},
      {FourCC("OS/2"),
       With(Padded({1, 500, bold ? 700 : 400, 5}, 86),
            {{62, selection}, {74, 800}, {76, 200}, {78, code_pages >> 16}, {80, code_pages}})},
      {FourCC("post"), With(Padded({3}, 32), {{14, fixed_pitch}})},
      {FourCC("cmap"), CmapTable(charmaps)},
      {FourCC("name"), NamesOf(*this)}};
  AddGlyphTables(*this, tables);
  AddMetricsTables(*this, FourCC("hhea"), FourCC("hmtx"), tables);
  if (vertical_metrics) AddMetricsTables(*this, FourCC("vhea"), FourCC("vmtx"), tables);
  return tables;
}

Bytes Font::Build() const { return Assemble(BuildTables()); }

// The checksums stay 0; the font engine does not look at them.
Bytes Assemble(const Tables& tables, size_t start) {
  const auto count = static_cast<unsigned>(tables.size());
  // The directory's search fields rest on the largest power of two within the count. Ten tables
  // give 128, a shift of 3 and a remainder of 32. There must be at least one table.
  const unsigned range = 16 * std::bit_floor(count);
  Bytes file, contents;
  AppendLongs(file,
              {tables.contains(FourCC("CFF ")) || tables.contains(FourCC("CFF2")) ? FourCC("OTTO")
                                                                                  : 0x00010000,
               count << 16 | range, (std::bit_width(count) - 1u) << 16 | (16 * count - range)});
  for (const auto& [tag, table] : tables) {
    // The length is the table's own, without padding. The map's order supplies the ascending tags
    // that a directory needs.
    AppendLongs(file, {tag, 0, start + 12 + 16 * count + contents.size(), table.size()});
    Append(contents, table);
    contents.resize((contents.size() + 3) / 4 * 4);
  }
  Append(file, contents);
  return file;
}

Bytes AssembleCollection(const std::vector<Font>& fonts) {
  Bytes file, members;
  AppendLongs(file, {FourCC("ttcf"), 0x00010000, fonts.size()});
  for (const Font& font : fonts) {
    // The first of two fonts starts at 12 + 8 = 20. Assemble pads to four bytes, so each member
    // starts aligned.
    const size_t start = 12 + 4 * fonts.size() + members.size();
    AppendLongs(file, {start});
    Append(members, Assemble(font.BuildTables(), start));
  }
  Append(file, members);
  return file;
}

uint32_t MemberOffset(const Bytes& collection, size_t index) {
  // The index must be below the number of fonts; it is not checked.
  return LoadBE<uint32_t>(&collection[12 + 4 * index]);
}

}  // namespace test_font
