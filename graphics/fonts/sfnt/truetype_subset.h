// Writers for the tables of a TrueType font that holds some of another's glyphs under new indices.
// The caller assembles the file: directory, padding and checksums.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/memory/heap_array.h"
#include "core/memory/heap_vector.h"
#include "graphics/fonts/sfnt/truetype_source.h"

class CKV_Font;

// A glyph of the subset; its position in the list is its new index.
struct KV_SubsetGlyph {
  uint16_t source_index = 0;
  int32_t unicode = 0;       // 0: as in the source's character map
  uint32_t glyf_offset = 0;  // set by the 'glyf' writer
};

// The tables written so far, one after another.
class KV_SubsetOutput {
 public:
  // Makes sure of `count` more bytes, which are zero.
  [[nodiscard]] bool EnsureRoom(size_t count);

  // Appends `count` zeros and answers them. They move with the next call.
  std::optional<std::span<uint8_t>> Extend(size_t count);

  uint32_t size() const { return size_; }
  std::span<const uint8_t> bytes() const { return buffer_.span().first(size_); }

 private:
  HeapArray<uint8_t> buffer_;
  uint32_t size_ = 0;
};

// The owner derives from this, calls Open, lists the glyphs and runs the writers in their order.
struct KV_TrueTypeSubsetContext {
  virtual ~KV_TrueTypeSubsetContext() = default;

  // False unless the font, which must outlive the context, has TrueType outlines.
  [[nodiscard]] bool Open(CKV_Font* source_font);

  // The new index of a composite glyph's component. It may append to `glyphs`; answering nothing
  // fails the 'glyf' writer.
  virtual std::optional<uint16_t> Renumber(uint16_t source_index) = 0;

  CKV_Font* font = nullptr;
  sfnt::TrueTypeSource source;
  HeapVector<KV_SubsetGlyph> glyphs;
  HeapArray<uint16_t> new_indices;  // by source index; 0 while a glyph has none

  // Open sets these for the metrics that the source has. Clear one to leave its tables out.
  bool horizontal_metrics = false;
  bool vertical_metrics = false;

  // Whether the components of components are followed, and all of them given to Renumber.
  bool closure = false;
  HeapArray<bool> added;  // by source index: the glyphs that the closure has followed

  KV_SubsetOutput output;
  uint32_t checksum_adjustment_position = 0;  // in the output; set by the 'head' writer
  uint32_t glyf_length = 0;                   // set by the 'glyf' writer
};

enum class KV_SubsetResult : int32_t {
  kWritten = 0,
  kFailed = -1,  // damaged source or no memory; what was appended stays
  kAbsent = -2,  // the source has no such table, or it is left out
};

struct KV_TrueTypeSubsetTableWriter {
  uint32_t tag;
  KV_SubsetResult (*write)(KV_TrueTypeSubsetContext& context);
};

// 'glyf' comes first, because it completes the list of glyphs and settles the format of 'loca'.
extern const std::array<KV_TrueTypeSubsetTableWriter, 15> KV_TrueTypeSubsetTableWriters;
