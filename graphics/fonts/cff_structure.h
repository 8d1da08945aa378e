// The structures of a CFF font that the charstring count reads: INDEXes, the Top and Private
// DICTs, the charset, FDSelect, and the table of an sfnt that holds the font.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/byte_reader.h"
#include "core/memory/heap_array.h"

namespace fonts::charstrings {

// The objects of an INDEX, each a span of the font.
using Charstrings = HeapArray<std::span<const uint8_t>>;

// CFF INDEX: a count (of 32 bits in CFF2), offsets and the objects they delimit.
bool ReadIndex(ByteReader& in, Charstrings& objects, bool cff2 = false);

struct TopDict {
  int64_t charset = 0, charstrings = -1, fd_array = -1, fd_select = -1;
  int64_t private_size = 0, private_offset = -1;
  int64_t charstring_type = 2;
  int64_t vstore = -1;  // CFF2
  bool cid_keyed = false;
};

bool ReadTopDict(std::span<const uint8_t> dict, TopDict& top, bool cff2 = false);

// The local subroutines of a Private DICT; none when it has no Subrs. In CFF2 also the item
// variation data that its charstrings start with.
bool ReadPrivateSubrs(std::span<const uint8_t> cff, int64_t size, int64_t offset,
                      Charstrings& subrs, bool cff2 = false, uint32_t* vsindex = nullptr);

// The string (or CID) of each glyph; predefined charsets are answered only for ISOAdobe.
bool ReadCharset(std::span<const uint8_t> cff, int64_t offset, size_t glyphs,
                 HeapArray<int32_t>& names);

// The Font DICT of each glyph of a CID-keyed font or a CFF2 font.
bool ReadFdSelect(std::span<const uint8_t> cff, int64_t offset, size_t glyphs,
                  HeapArray<uint8_t>& fds);

// CFF2: the regions of each item variation data of the variation store, by vsindex.
bool ReadRegionCounts(std::span<const uint8_t> cff2, int64_t offset, HeapArray<uint16_t>& counts);

// A table of an sfnt, or of a font of a collection; empty when it lies outside the data.
inline constexpr uint32_t kCffTag = 0x43464620, kCff2Tag = 0x43464632;
std::optional<std::span<const uint8_t>> FindSfntTable(std::span<const uint8_t> font,
                                                      int32_t face_index, uint32_t tag);

}  // namespace fonts::charstrings
