// The records of a GIF file, by the sections of the GIF89a document.

#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry/rect.h"
#include "core/memory/heap_array.h"
#include "core/memory/memory.h"

namespace gif {

// The packed fields of both descriptors tell of their colour table in the same bits.
struct ColorTableFields {
  int32_t entries() const { return packed & 0x80 ? 2 << (packed & 0x07) : 0; }
  size_t bytes() const { return size_t{3} * entries(); }

  uint8_t packed = 0;
};

// Section 18.
struct Screen {
  uint16_t width = 0;
  uint16_t height = 0;
  ColorTableFields color_table;
  uint8_t background_index = 0;
  uint8_t aspect_ratio = 0;
  HeapArray<uint8_t> palette;
};

}  // namespace gif

// Section 23. The defaults stand for a frame that has none.
struct CCodec_GifControl {
  bool has_transparency() const { return packed & 0x01; }
  bool expects_user_input() const { return packed & 0x02; }
  int32_t disposal_method() const { return packed >> 2 & 0x07; }

  uint8_t packed = 0;
  uint16_t delay = 0;
  uint8_t transparent_index = 0;
};

// Section 20.
struct CCodec_GifImageDescriptor {
  CKV_Rect rect() const { return {left, top, left + width, top + height}; }
  bool interlaced() const { return color_table.packed & 0x40; }

  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  gif::ColorTableFields color_table;
};

struct CCodec_GifFrame {
  CCodec_GifControl control;
  CCodec_GifImageDescriptor descriptor;
  uint8_t min_code_size = 0;
  uint32_t data_position = 0;
  uint8_t* palette = nullptr;
  HeapPtr<uint8_t[]> palette_owner;
};
