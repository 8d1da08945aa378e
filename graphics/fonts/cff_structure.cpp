/*
 * Reads the parts of a CFF or CFF2 font from raw bytes. FindSfntTable narrows a font file to its
 * CFF table, and ReadTopDict collects the offsets that lead the other readers to their structures.
 * Objects and tables are returned as spans into the input, which must outlive them. Truncated data
 * makes a reader fail.
 */
#include "graphics/fonts/cff_structure.h"

#include <algorithm>
#include <array>

namespace fonts::charstrings {
namespace {

// The operands of a DICT that the count needs, by operator (12 x as 1200 + x).
struct DictEntry {
  int32_t op = -1;
  // The latest operand is in slot 1 and the one before it in slot 0; older ones drop out. With a
  // single operand, slot 0 stays 0.
  std::array<int64_t, 2> operands{};
  int32_t count = 0;
};

// CFF2 adds the operators vsindex, blend, vstore and maxstack.
template <typename Visit>
bool ReadDict(std::span<const uint8_t> dict, bool cff2, Visit&& visit) {
  ByteReader in(dict);
  DictEntry entry;
  while (!in.AtEnd()) {
    const uint8_t b0 = *in.U8();
    int64_t value = 0;
    // Operands come before their operator, so an operator ends an entry: it is visited, then
    // cleared so that its operands cannot pass to the next one.
    if (b0 <= 21 || (cff2 && b0 <= 25)) {
      entry.op = b0;
      if (b0 == 12) {
        const auto b1 = in.U8();
        if (!b1) return false;
        entry.op = 1200 + *b1;
      }
      visit(entry);
      entry = {};
      continue;
    }
    if (b0 == 28) {
      const auto v = in.I16BE();
      if (!v) return false;
      value = *v;
    } else if (b0 == 29) {
      const auto v = in.I32BE();
      if (!v) return false;
      value = *v;
    } else if (b0 == 30) {  // a real: skip its nibbles
      // Either nibble may hold the end mark 0xF. The real then counts as an operand of value 0,
      // which keeps the others in their places.
      for (;;) {
        const auto nibbles = in.U8();
        if (!nibbles) return false;
        if ((*nibbles & 0x0F) == 0x0F || (*nibbles >> 4) == 0x0F) break;
      }
    } else if (b0 >= 32 && b0 <= 246) {
      value = b0 - 139;
    } else if (b0 >= 247 && b0 <= 254) {
      const auto b1 = in.U8();
      if (!b1) return false;
      // Two bytes continue where one byte stops at 107: 247 with 0 is 108, and 250 with 255 is 3 *
      // 256 + 255 + 108 = 1131. From 251 on the same values are negative, so 251 with 0 is -108.
      value = (b0 - (b0 < 251 ? 247 : 251)) * 256 + *b1 + 108;
      if (b0 >= 251) value = -value;
    } else {
      return false;
    }
    entry.operands[0] = entry.operands[1];
    entry.operands[1] = value;
    ++entry.count;
  }
  return true;
}

constexpr int32_t kCharsetOp = 15, kCharStringsOp = 17, kPrivateOp = 18, kSubrsOp = 19;
constexpr int32_t kVsindexOp = 22, kVstoreOp = 24;
constexpr int32_t kCharstringTypeOp = 1206, kRosOp = 1230, kFdArrayOp = 1236, kFdSelectOp = 1237;

}  // namespace

bool ReadIndex(ByteReader& in, Charstrings& objects, bool cff2) {
  const auto count = cff2 ? in.U32BE() : std::optional<uint32_t>(in.U16BE());
  if (!count) return false;
  // An empty INDEX consists of its count alone; no offset size follows.
  if (*count == 0) return objects.Allocate(0);
  const auto offset_size = in.U8();
  if (!offset_size || *offset_size < 1 || *offset_size > 4) return false;
  // There is one offset more than there are objects, because the last one marks the end of the
  // data. The count is widened before the addition, so that a 32-bit count cannot wrap.
  const auto offsets = in.Bytes((size_t{*count} + 1) * *offset_size);
  if (!offsets || !objects.Allocate(*count)) return false;
  auto offset_at = [&](size_t i) {
    uint32_t value = 0;
    for (size_t b = 0; b < *offset_size; ++b) value = value << 8 | (*offsets)[i * *offset_size + b];
    return value;
  };
  const std::span<const uint8_t> data = in.Rest();
  // Offsets count from the byte before the data, so the first is 1. Offsets 1, 4 and 9 delimit
  // objects of 3 and 5 bytes, and the data is 9 - 1 = 8 bytes long.
  const size_t last = std::clamp<size_t>(offset_at(*count), 1, data.size() + 1);
  for (size_t i = 0; i < *count; ++i) {
    // Out-of-order or overlong offsets read as little as they can.
    const size_t begin = std::clamp<size_t>(offset_at(i), 1, last);
    const size_t end = std::clamp<size_t>(offset_at(i + 1), begin, last);
    objects[i] = data.subspan(begin - 1, end - begin);
  }
  // The reader ends just behind the INDEX, so that a structure that follows directly can be read
  // next.
  return in.Seek(in.position() + last - 1);
}

bool ReadTopDict(std::span<const uint8_t> dict, TopDict& top, bool cff2) {
  // Fields whose operator is absent keep their defaults, and a repeated operator overrides the
  // earlier one. Values are stored unchecked; the readers that take them test their range.
  return ReadDict(dict, cff2, [&](const DictEntry& entry) {
    const int64_t last = entry.operands[1];
    switch (entry.op) {
      case kCharsetOp: top.charset = last; break;
      case kCharStringsOp: top.charstrings = last; break;
      case kPrivateOp:
        // Private has two operands, the size first and then the offset.
        top.private_size = entry.operands[0];
        top.private_offset = last;
        break;
      case kCharstringTypeOp: top.charstring_type = last; break;
      case kRosOp: top.cid_keyed = true; break;
      case kFdArrayOp: top.fd_array = last; break;
      case kFdSelectOp: top.fd_select = last; break;
      case kVstoreOp: top.vstore = last; break;
      default: break;
    }
  });
}

bool ReadPrivateSubrs(std::span<const uint8_t> cff, int64_t size, int64_t offset,
                      Charstrings& subrs, bool cff2, uint32_t* vsindex) {
  ByteReader whole(cff);
  // A negative size or offset means that there is no Private DICT: the list is empty, and
  // `vsindex` keeps what the caller put there.
  if (offset < 0 || size < 0) return subrs.Allocate(0);
  const auto dict = whole.BytesAt(static_cast<size_t>(offset), static_cast<size_t>(size));
  if (!dict) return false;
  int64_t subrs_offset = -1, variation = 0;
  if (!ReadDict(*dict, cff2, [&](const DictEntry& entry) {
        if (entry.op == kSubrsOp) subrs_offset = entry.operands[1];
        if (entry.op == kVsindexOp) variation = entry.operands[1];
      })) {
    return false;
  }
  if (vsindex) {
    if (variation < 0 || variation > 0xFFFF) return false;
    *vsindex = static_cast<uint32_t>(variation);
  }
  if (subrs_offset <= 0) return subrs.Allocate(0);
  ByteReader in(cff);
  // The Subrs offset counts from the start of the Private DICT, not of the font: a DICT at 2000
  // with Subrs 50 has its INDEX at 2050.
  if (!in.Seek(static_cast<size_t>(offset + subrs_offset))) return false;
  return ReadIndex(in, subrs, cff2);
}

bool ReadCharset(std::span<const uint8_t> cff, int64_t offset, size_t glyphs,
                 HeapArray<int32_t>& names) {
  if (!names.Allocate(glyphs)) return false;
  // -1 marks a glyph without a known name. Glyph 0 is .notdef, which a charset does not list, so
  // its name is set here and the runs below begin with glyph 1.
  std::ranges::fill(names, -1);
  if (glyphs > 0) names[0] = 0;
  if (offset == 0) {
    // In ISOAdobe the string number equals the glyph index, up to 228. Later glyphs keep -1.
    for (size_t i = 0; i < glyphs && i < 229; ++i) names[i] = static_cast<int32_t>(i);
    return true;
  }
  // 1 and 2 stand for the predefined Expert charsets, not for positions, so their glyphs stay
  // unnamed and the call still succeeds.
  if (offset <= 2) return true;
  ByteReader in(cff);
  if (!in.Seek(static_cast<size_t>(offset))) return false;
  const auto format = in.U8();
  if (!format) return false;
  size_t glyph = 1;
  while (glyph < glyphs) {
    const auto first = in.U16BE();
    if (!first) return false;
    // Format 0 lists each glyph alone. Formats 1 and 2 store how many follow the first: first 10
    // with 3 left names four glyphs, 10 to 13. A run that goes past the last glyph is cut off.
    size_t run = 1;
    if (*format == 1 || *format == 2) {
      const auto left = *format == 1 ? std::optional<uint16_t>(in.U8()) : in.U16BE();
      if (!left) return false;
      run += *left;
    } else if (*format != 0) {
      return false;
    }
    for (size_t i = 0; i < run && glyph < glyphs; ++i)
      names[glyph++] = *first + static_cast<int32_t>(i);
  }
  return true;
}

bool ReadFdSelect(std::span<const uint8_t> cff, int64_t offset, size_t glyphs,
                  HeapArray<uint8_t>& fds) {
  ByteReader in(cff);
  if (offset < 0 || !in.Seek(static_cast<size_t>(offset)) || !fds.Allocate(glyphs)) return false;
  // A failed read equals none of 0, 3 and 4, so it is refused below without a test of its own.
  const auto format = in.U8();
  if (format == 0) {
    const auto bytes = in.Bytes(glyphs);
    if (!bytes) return false;
    std::ranges::copy(*bytes, fds.begin());
    return true;
  }
  // Format 3 has 16-bit glyphs and 8-bit Font DICTs; the format 4 of CFF2 32 and 16 bits.
  if (format != 3 && format != 4) return false;
  const bool wide = format == 4;
  auto glyph_at = [&] { return wide ? in.U32BE() : std::optional<uint32_t>(in.U16BE()); };
  const auto ranges = glyph_at();
  auto first = glyph_at();
  if (!ranges || !first || *first != 0) return false;
  // A range ends where the next one starts, and a final glyph number closes the last. For 10
  // glyphs, the starts 0 and 4 with the end 10 give glyphs 0 to 3 the first Font DICT and 4 to 9
  // the second.
  for (uint32_t i = 0; i < *ranges; ++i) {
    const auto fd = wide ? in.U16BE() : std::optional<uint16_t>(in.U8());
    const auto next = glyph_at();
    if (!fd || *fd > 0xFF || !next || *next < *first) return false;
    for (size_t glyph = *first; glyph < *next && glyph < glyphs; ++glyph)
      fds[glyph] = static_cast<uint8_t>(*fd);
    first = next;
  }
  // Ranges that stop short would leave the last glyphs without a Font DICT, so they fail.
  return *first >= glyphs;
}

bool ReadRegionCounts(std::span<const uint8_t> cff2, int64_t offset, HeapArray<uint16_t>& counts) {
  if (offset < 0) return counts.Allocate(0);
  // A 16-bit length, then the item variation store of OpenType.
  ByteReader in(cff2);
  if (!in.Seek(static_cast<size_t>(offset)) || !in.Skip(2)) return false;
  // Offsets inside the store count from here, behind the length field.
  const size_t store = in.position();
  uint16_t format = 0, data_count = 0;
  uint32_t region_list = 0;
  if (!in.ReadBE(format, region_list, data_count) || format != 1) return false;
  if (!counts.Allocate(data_count)) return false;
  for (uint16_t i = 0; i < data_count; ++i) {
    const auto data = in.U32BE();
    // A second reader visits the item data, so that `in` stays in the list of offsets.
    ByteReader item(cff2);
    uint16_t items = 0, word_deltas = 0;
    if (!data || !item.Seek(store + *data) || !item.ReadBE(items, word_deltas, counts[i]))
      return false;
  }
  return true;
}

std::optional<std::span<const uint8_t>> FindSfntTable(std::span<const uint8_t> font,
                                                      int32_t face_index, uint32_t wanted) {
  ByteReader in(font);
  const auto tag = in.U32BE();
  if (!tag) return std::nullopt;
  size_t directory = 0;
  if (*tag == 0x74746366) {  // 'ttcf'
    // The header of a collection takes 12 bytes, then each font has a 4-byte offset: face 2 is at
    // 12 + 8 = 20. A negative index means the first face, and for a single font the index is not
    // used.
    if (!in.Seek(12 + 4 * static_cast<size_t>(std::max(face_index, 0)))) return std::nullopt;
    const auto offset = in.U32BE();
    if (!offset) return std::nullopt;
    directory = *offset;
  } else if (*tag != 0x4F54544F && *tag != 0x00010000 && *tag != 0x74727565) {
    return std::nullopt;
  }
  if (!in.Seek(directory + 4)) return std::nullopt;
  const auto tables = in.U16BE();
  if (!tables || !in.Seek(directory + 12)) return std::nullopt;
  for (uint32_t i = 0; i < *tables; ++i) {
    uint32_t table_tag = 0, checksum = 0, offset = 0, length = 0;
    if (!in.ReadBE(table_tag, checksum, offset, length)) return std::nullopt;
    if (table_tag == wanted) {
      // Table offsets count from the start of the whole file, even inside a collection, so the
      // lookup uses `font` and not the directory.
      const auto table = ByteReader(font).BytesAt(offset, length);
      return table ? table : std::optional<std::span<const uint8_t>>(std::span<const uint8_t>());
    }
  }
  return std::nullopt;
}

}  // namespace fonts::charstrings
