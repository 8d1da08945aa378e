// The two kinds of entry in the CJK data package. Both begin with 28 little-endian bytes:
//
//   "KVMP", 1 byte not read, map type (1 byte), 2 bytes not read, then five 32-bit words:
//   first code or CID, last CID, count, data offset, stride
//
// A CMap's data is `count` CIDs from the first code on (type 0), or `count` runs of first code,
// length and first CID (type 2), all 16 bits wide. A 32-bit length and the name of its base CMap
// may follow. A CID-to-Unicode table's data is a 32-bit value every `stride` bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/memory/heap_array.h"
#include "core/strings/string_view.h"

class PDF_CJKPackage;

namespace pdf {

// Fills in the CIDs by code, and answers the name of the base CMap, a part of the blob that is
// empty without one. Nothing for a damaged blob.
std::optional<CKV_ByteStringView> ReadCMapBlob(std::span<const uint8_t> blob,
                                               std::span<uint16_t, 0x10000> cids);

}  // namespace pdf

// A CID-to-Unicode table of the package.
class PDF_CJKPackageBlob {
 public:
  // A missing or damaged entry leaves nothing loaded.
  bool Load(PDF_CJKPackage& package, CKV_ByteStringView name);
  bool IsLoaded() const { return !values_.empty(); }

  // 0 outside the table.
  uint32_t ValueOfCID(uint32_t cid) const;

 private:
  HeapArray<uint8_t> blob_;
  std::span<const uint8_t> values_;
  uint32_t first_cid_ = 0;
  uint32_t last_cid_ = 0;
  uint32_t stride_ = 0;
};
