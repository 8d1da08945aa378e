// Writers for the tables that turn a bare CFF program into an OpenType font. The caller assembles
// the file: directory, padding and checksums.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/buffers/binary_buffer.h"
#include "graphics/fonts/font_engine.h"

struct KV_OpenTypeWriterContext {
  uint16_t glyph_count() const { return static_cast<uint16_t>(unicodes.size()); }

  std::span<const uint8_t> program;
  FT_Face face = nullptr;  // over the program

  // One value for each of at most 65,535 glyphs, 0xFFFF for none. The 'cmap' writer sorts them.
  std::span<uint16_t> unicodes;

  CKV_BinaryBuffer output;
  int32_t checksum_adjustment_position = 0;  // in the output; set by the 'head' writer
};

struct KV_OpenTypeTableWriter {
  uint32_t tag;
  // Appends the whole table, or nothing.
  bool (*write)(KV_OpenTypeWriterContext& context);
};

// In the order of a table directory.
extern const std::array<KV_OpenTypeTableWriter, 9> KV_OpenTypeTableWriters;
