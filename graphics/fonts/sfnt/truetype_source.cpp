/*
 * Finds tables and glyphs in a font file that the font engine holds, and reads their bytes through
 * it. Open() must succeed first: it measures the file, loads the table directory and then, through
 * that, the glyph count, the position of the glyphs and the 'loca' table. Later lookups search
 * these copies in memory, and what they return is a range already checked against the file. The
 * graphics lock is taken for each call to the engine, not for a whole lookup.
 */
#include "graphics/fonts/sfnt/truetype_source.h"

#include FT_TRUETYPE_TABLES_H

#include "core/byte_reader.h"
#include "graphics/fonts/sfnt/file_layout.h"
#include "graphics/graphics_module.h"

namespace sfnt {
namespace {

uint32_t FileSize(FT_Face face) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  FT_ULong size = 0;
  // With a length of 0, the engine only reports the size. A result of 0 makes the first read in
  // Open() fail; the limit keeps offsets within FT_Long, which has 32 bits on Windows.
  if (FT_Load_Sfnt_Table(face, kWholeFile, 0, nullptr, &size) != 0) return 0;
  return size <= INT32_MAX ? static_cast<uint32_t>(size) : 0;
}

}  // namespace

bool TrueTypeSource::Open(FT_Face face) {
  face_ = face;
  file_ = {0, FileSize(face)};
  if (!LoadDirectory()) return false;
  const auto glyph_count = ReadField(FourCC("maxp"), kGlyphCountOffset);
  const auto loca_format = ReadField(FourCC("head"), kLocaFormatOffset);
  const auto glyf = FindTable(FourCC("glyf"));
  if (!glyph_count || !loca_format || !glyf) return false;
  glyph_count_ = *glyph_count;
  long_loca_ = *loca_format != 0;
  glyf_offset_ = glyf->offset;
  return Load(FindTable(FourCC("loca")), loca_);
}

bool TrueTypeSource::LoadDirectory() {
  uint8_t field[4];
  // 64 bits wide, so that adding to an offset from the file cannot wrap around before Slice()
  // checks it.
  uint64_t header = 0;
  if (!Read(file_, 0, field)) return false;
  if (LoadBE<uint32_t>(field) == kCollectionTag) {
    // The high bits of the index name an instance of a variable font.
    const auto member = static_cast<uint16_t>(face_->face_index);
    // Member 2 has its offset at 12 + 4 * 2 = 20.
    if (!Read(file_, kCollectionHeaderSize + sizeof field * member, field)) return false;
    header = LoadBE<uint32_t>(field);
  }
  // Only the first two of the four bytes are the table count; 10 tables make a directory of 160
  // bytes.
  return Read(file_, header + kTableCountOffset, field) &&
         Load(file_.Slice(header + kFontHeaderSize, LoadBE<uint16_t>(field) * kTableRecordSize),
              directory_);
}

std::optional<std::span<const uint8_t>> TrueTypeSource::FindRecord(uint32_t tag) const {
  ByteReader in(directory_);
  while (const auto record = in.Bytes(kTableRecordSize)) {
    if (LoadBE<uint32_t>(record->data()) == tag) return record;
  }
  return std::nullopt;
}

std::optional<FileRange> TrueTypeSource::FindTable(uint32_t tag) const {
  const auto record = FindRecord(tag);
  uint32_t checksum, offset, length;
  if (!record || !ByteReader(*record).ReadBE(tag, checksum, offset, length)) return std::nullopt;
  // Table offsets count from the start of the file, even for a member of a collection.
  return file_.Slice(offset, length);
}

std::optional<FileRange> TrueTypeSource::FindGlyph(uint16_t index) const {
  const size_t entry_size = long_loca_ ? 4 : 2;
  // Short entries hold half the offset: 50 and 60 mean 20 bytes that start 100 into 'glyf'.
  const uint64_t unit = long_loca_ ? 1 : 2;
  ByteReader in(loca_);
  if (index >= glyph_count_ || !in.Seek(index * entry_size)) return std::nullopt;
  const auto start = in.UIntBE(entry_size), end = in.UIntBE(entry_size);
  if (!start || !end) return std::nullopt;
  // A glyph without an outline, such as a space, has equal entries. It gives an empty range, which
  // is not the same as no answer.
  if (*end <= *start) return FileRange{};
  return file_.Slice(glyf_offset_ + *start * unit, (*end - *start) * unit);
}

std::optional<uint16_t> TrueTypeSource::ReadField(uint32_t tag, size_t offset) const {
  const auto table = FindTable(tag);
  uint8_t field[2];
  if (!table || !Read(*table, offset, field)) return std::nullopt;
  return LoadBE<uint16_t>(field);
}

bool TrueTypeSource::Read(FileRange range, uint64_t start, std::span<uint8_t> bytes) const {
  // Comes before the test for empty bytes, so that even an empty read fails if it starts outside
  // the range.
  const auto slice = range.Slice(start, bytes.size());
  if (!slice) return false;
  if (bytes.empty()) return true;  // to the engine, a length of 0 asks for the size
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  FT_ULong length = slice->length;
  return FT_Load_Sfnt_Table(face_, kWholeFile, static_cast<FT_Long>(slice->offset), bytes.data(),
                            &length) == 0;
}

bool TrueTypeSource::Load(std::optional<FileRange> range, HeapArray<uint8_t>& bytes) const {
  // Takes an optional so that the result of FindTable() can be passed on directly. After a
  // failure, `bytes` may be allocated but not filled.
  return range && bytes.AllocateUninitialized(range->length) && Read(*range, 0, bytes);
}

}  // namespace sfnt
