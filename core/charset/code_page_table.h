// The mappings of thirteen Windows code pages, packed into ranges.
#pragma once

#include <cstdint>
#include <span>

// What every lookup answers for a character without a mapping.
inline constexpr uint16_t kUnmappedCharacter = 0xFEFF;

// Covers the inputs from `first` to the start of the next range.
struct CodeRange {
  // What lies at `data_offset`, for the input first + d. Words are little-endian.
  enum Kind : uint8_t {
    kTable,    // A word for each d.
    kRun,      // One word, to which d is added.
    kNone,     // Nothing: there is no mapping.
    kOffsets,  // One word, then for each d a byte to add to it.
  };

  uint16_t first;
  Kind kind;
  uint16_t data_offset;
};

struct CodeRangeTable {
  std::span<const CodeRange> ranges;
  std::span<const uint8_t> data;
};

// With no ranges, a character by itself, and `value` is its unit. Otherwise a lead byte, and
// `value` is the index of the first of its trail ranges.
struct FirstByte {
  uint16_t range_count;
  uint16_t value;
};

struct KV_CodePageInfo {
  bool IsLeadByte(uint8_t byte) const { return first_bytes[byte].range_count > 0; }
  char16_t DecodeSingle(uint8_t byte) const { return first_bytes[byte].value; }
  char16_t DecodePair(uint8_t lead, uint8_t trail) const;
  // A code above 255 stands for two bytes, the high one first.
  uint16_t Encode(char16_t unit) const;

  uint16_t code_page;
  uint8_t max_bytes_per_char;
  uint16_t highest_code;
  char16_t highest_wide_char;
  uint8_t default_byte_char = '?';
  char16_t default_wide_char = u'?';
  std::span<const FirstByte, 256> first_bytes;
  CodeRangeTable trails;  // For each lead byte, ranges that cover every trail byte.
  CodeRangeTable units;   // Ranges that cover every unit.
};

// The table of 874, 932, 936, 949, 950 or 1250 to 1257, otherwise null. Only the low 16 bits count.
const KV_CodePageInfo* KV_GetCodePageInfo(uint32_t code_page);
