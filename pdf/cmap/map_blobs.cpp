/*
 * Reads the binary entries of the CJK data package. One header reader serves both kinds and leaves
 * the reader at the data; from there a CMap is unpacked into a caller's table of 65536 CIDs, while
 * a CID-to-Unicode table is kept as it is and read in place for each lookup. Sizes and positions
 * come from the blob, so they are checked against it before use.
 */
#include "pdf/cmap/map_blobs.h"

#include <numeric>

#include "core/byte_reader.h"
#include "pdf/cmap/cjk_package.h"

namespace {

constexpr uint8_t kDenseMap = 0;
constexpr uint8_t kRunMap = 2;

struct BlobHeader {
  uint32_t magic = 0;
  uint8_t map_type = 0;
  uint32_t first = 0;
  uint32_t last = 0;
  uint32_t count = 0;
  uint32_t stride = 0;
};

// Leaves the reader at the data.
std::optional<BlobHeader> ReadBlobHeader(ByteReader& in) {
  BlobHeader header;
  uint32_t data_offset = 0;
  if (in.ReadBE(header.magic) && in.Skip(1) && in.ReadLE(header.map_type) && in.Skip(2) &&
      in.ReadLE(header.first, header.last, header.count, data_offset, header.stride) &&
      in.Seek(data_offset)) {
    return header;
  }
  return std::nullopt;
}

bool ReadDenseMap(ByteReader& in, const BlobHeader& header, std::span<uint16_t> cids) {
  const auto data = in.Bytes(header.count * sizeof(uint16_t));
  // CIDs that would run past the table are left out, yet their bytes are consumed, so a base name
  // after them can still be read.
  if (data && uint64_t{header.first} + header.count <= cids.size()) {
    for (size_t i = 0; i < header.count; ++i)
      cids[header.first + i] = LoadLE<uint16_t>(data->data() + i * sizeof(uint16_t));
  }
  return data.has_value();
}

bool ReadRunMap(ByteReader& in, const BlobHeader& header, std::span<uint16_t> cids) {
  // A sound map has each code once.
  const size_t most_codes = 16 * cids.size();
  for (size_t i = 0, codes = 0; i < header.count; ++i) {
    uint16_t first_code = 0, length = 0, first_cid = 0;
    // The total is checked before a run is written or skipped, which limits the work to 16 times
    // the table, 1048576 codes, however many runs the header claims.
    if (!in.ReadLE(first_code, length, first_cid) || (codes += length) > most_codes) return false;
    if (size_t{first_code} + length > cids.size()) continue;
    const auto run = cids.subspan(first_code, length);
    std::iota(run.begin(), run.end(), first_cid);
  }
  return true;
}

}  // namespace

std::optional<CKV_ByteStringView> pdf::ReadCMapBlob(std::span<const uint8_t> blob,
                                                    std::span<uint16_t, 0x10000> cids) {
  ByteReader in(blob);
  const std::optional<BlobHeader> header = ReadBlobHeader(in);
  if (!header) return std::nullopt;
  // A map of another type is no failure: the CIDs stay as they were and no base is named.
  if (header->map_type != kDenseMap && header->map_type != kRunMap) return CKV_ByteStringView();
  const auto read_map = header->map_type == kDenseMap ? ReadDenseMap : ReadRunMap;
  if (!read_map(in, *header, cids)) return std::nullopt;
  if (in.AtEnd()) return CKV_ByteStringView();

  const auto name_length = in.U32LE();
  const auto base_name = name_length ? in.Bytes(*name_length) : std::nullopt;
  if (!base_name) return std::nullopt;
  return CKV_ByteStringView(*base_name);
}

bool PDF_CJKPackageBlob::Load(PDF_CJKPackage& package, CKV_ByteStringView name) {
  *this = {};
  HeapArray<uint8_t> blob;
  if (!package.ReadEntry(name, blob)) return false;
  ByteReader in(blob);
  const std::optional<BlobHeader> header = ReadBlobHeader(in);
  if (!header || header->magic != FourCC("KVMP") || header->first > header->last) return false;
  const auto values =
      in.Bytes(uint64_t{header->last - header->first} * header->stride + sizeof(uint32_t));
  if (!values) return false;
  blob_ = std::move(blob);
  // The span points into the buffer that blob_ now owns, so this relies on the move keeping that
  // buffer in place.
  values_ = *values;
  first_cid_ = header->first;
  last_cid_ = header->last;
  stride_ = header->stride;
  return true;
}

uint32_t PDF_CJKPackageBlob::ValueOfCID(uint32_t cid) const {
  // The loaded test is needed for CID 0, which the zero bounds of an empty table would let
  // through.
  if (!IsLoaded() || cid < first_cid_ || cid > last_cid_) return 0;
  return LoadLE<uint32_t>(&values_[size_t{cid - first_cid_} * stride_]);
}
