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

// CFF INDEX: a count, offsets and the objects they delimit.
bool ReadIndex(ByteReader& in, Charstrings& objects);

struct TopDict {
  int64_t charset = 0, charstrings = -1, fd_array = -1, fd_select = -1;
  int64_t private_size = 0, private_offset = -1;
  int64_t charstring_type = 2;
  bool cid_keyed = false;
};

bool ReadTopDict(std::span<const uint8_t> dict, TopDict& top);

// The local subroutines of a Private DICT; none when it has no Subrs.
bool ReadPrivateSubrs(std::span<const uint8_t> cff, int64_t size, int64_t offset,
                      Charstrings& subrs);

// The string (or CID) of each glyph; predefined charsets are answered only for ISOAdobe.
bool ReadCharset(std::span<const uint8_t> cff, int64_t offset, size_t glyphs,
                 HeapArray<int32_t>& names);

// The Font DICT of each glyph of a CID-keyed font.
bool ReadFdSelect(std::span<const uint8_t> cff, int64_t offset, size_t glyphs,
                  HeapArray<uint8_t>& fds);

// The bare CFF font inside an sfnt, or the data itself when it is one.
std::optional<std::span<const uint8_t>> FindCff(std::span<const uint8_t> font, int32_t face_index);

}  // namespace fonts::charstrings
