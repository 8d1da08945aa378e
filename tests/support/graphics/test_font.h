// Small TrueType fonts made to order, and the assembly of tables into font files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace test_font {

using Bytes = std::vector<uint8_t>;
using Tables = std::map<uint32_t, Bytes>;  // by tag

// Big-endian 16-bit numbers.
Bytes Words(const std::vector<int>& values);
Bytes Utf16BE(const std::u16string& text);

struct NameRecord {
  int platform, encoding, language, name_id;
  Bytes text;
};
Bytes NameTable(const std::vector<NameRecord>& records);

// Glyph data. A component is moved by (its position in the list, 0), and `flags` chooses the form
// of its record.
Bytes Triangle(int size);
Bytes Composite(const std::vector<int>& components, int flags = 0);

struct Glyph {
  int advance = 500;
  int bearing = 0;
  Bytes data = {};
};

struct Charmap {
  int platform, encoding;
  std::map<uint32_t, int> glyphs;  // by code
};

struct Font {
  Tables BuildTables() const;
  Bytes Build() const;

  std::string family = "Sample";
  std::string style = "Regular";
  std::string postscript_name = "SamplePS";
  bool bold = false;
  bool italic = false;
  bool fixed_pitch = false;
  uint32_t code_pages = 1;  // ulCodePageRange1
  int units_per_em = 1000;
  std::vector<Glyph> glyphs = {{}, {600, 0, Triangle(100)}, {700, 0, Triangle(200)}};
  std::vector<Charmap> charmaps = {{3, 1, {{'A', 1}, {'B', 2}}}};
  bool long_loca = false;
  bool vertical_metrics = false;   // the same numbers as the horizontal ones
  size_t long_metrics = SIZE_MAX;  // how many glyphs have an advance of their own
};

// `start` is where the font will lie in its file.
Bytes Assemble(const Tables& tables, size_t start = 0);
Bytes AssembleCollection(const std::vector<Font>& fonts);
uint32_t MemberOffset(const Bytes& collection, size_t index);

}  // namespace test_font
