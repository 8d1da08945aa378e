// The vertical forms of glyphs, from the single substitutions of the "vert" and "vrt2" features in
// an OpenType GSUB table.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"

class CKV_Font;

class CKV_CTTGSUBTable : public CKV_Object {
 public:
  // False for any version but 1.0. What lies outside the table is passed over, and the reading ends
  // early when the table's lists, counted each time they are referred to, are absurdly long.
  bool LoadTable(std::span<const uint8_t> table);

  // Leaves `substitute` alone when the glyph has no vertical form.
  bool GetVerticalGlyph(uint32_t glyph, uint32_t& substitute) const;

 private:
  class Reader;

  struct Substitution {
    uint16_t glyph;
    uint16_t substitute;
    uint32_t rank;  // the lowest wins
  };

  HeapVector<Substitution> substitutions_;  // by glyph, then by rank
};

// The table of the font's face, whose bytes the font keeps; null when the face has none. It needs
// the graphics lock.
std::unique_ptr<CKV_CTTGSUBTable> PDF_LoadGsubTable(CKV_Font& font);
