// Checked access to the raw tables and glyph records of a TrueType face.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/memory/heap_array.h"
#include "graphics/fonts/font_engine.h"

namespace sfnt {

// Fields that a subset reads or changes, and the least sizes of their tables.
inline constexpr size_t kHeadSize = 54;
inline constexpr size_t kChecksumAdjustmentOffset = 8;
inline constexpr size_t kLocaFormatOffset = 50;
inline constexpr size_t kMetricsHeaderSize = 36;  // 'hhea' and 'vhea'
inline constexpr size_t kLongMetricCountOffset = 34;
inline constexpr size_t kMaxpSize = 6;
inline constexpr size_t kGlyphCountOffset = 4;

// Bytes that lie inside the font file.
struct FileRange {
  std::optional<FileRange> Slice(uint64_t start, uint64_t count) const {
    if (start > length || count > length - start) return std::nullopt;
    return FileRange{static_cast<uint32_t>(offset + start), static_cast<uint32_t>(count)};
  }

  uint32_t offset = 0;
  uint32_t length = 0;
};

class TrueTypeSource {
 public:
  // The face must outlive the source.
  [[nodiscard]] bool Open(FT_Face face);

  uint16_t glyph_count() const { return glyph_count_; }
  bool has_long_loca() const { return long_loca_; }

  bool HasTable(uint32_t tag) const { return FindRecord(tag).has_value(); }

  // These answer nothing for what is absent or does not lie inside the file.
  std::optional<FileRange> FindTable(uint32_t tag) const;
  std::optional<FileRange> FindGlyph(uint16_t index) const;
  std::optional<uint16_t> ReadField(uint32_t tag, size_t offset) const;

  // Fill all of `bytes` from the range, or fail.
  [[nodiscard]] bool Read(FileRange range, uint64_t start, std::span<uint8_t> bytes) const;
  [[nodiscard]] bool Load(std::optional<FileRange> range, HeapArray<uint8_t>& bytes) const;

 private:
  bool LoadDirectory();
  std::optional<std::span<const uint8_t>> FindRecord(uint32_t tag) const;

  FT_Face face_ = nullptr;
  FileRange file_;
  HeapArray<uint8_t> directory_;
  HeapArray<uint8_t> loca_;
  uint32_t glyf_offset_ = 0;
  uint16_t glyph_count_ = 0;
  bool long_loca_ = false;
};

}  // namespace sfnt
