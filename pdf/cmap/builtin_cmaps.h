// CJK data that is compiled into a program, and takes precedence over the CJK data package. It is
// registered in the font globals; this library brings none of its own.
#pragma once

#include <cstdint>
#include <span>

#include "core/containers/ptr_map.h"
#include "core/strings/wide_string.h"
#include "pdf/cmap/collections.h"

// Records of 16-bit numbers, ascending by code: a code or the first and last of a range, and then
// the first CID. In a map of codes above 0xFFFF, each record begins with their high half.
struct PDF_BuiltinCodeMap {
  enum class Type : int32_t { kNone, kSingleCodes, kRanges };

  Type type = Type::kNone;
  const uint16_t* records = nullptr;
  int32_t count = 0;
};

struct PDF_BuiltinCMap {
  const char* name;
  PDF_BuiltinCodeMap short_codes;
  PDF_BuiltinCodeMap long_codes;
  int32_t next = 0;  // how far on in the collection's array its base CMap lies; 0 without one
};

struct PDF_CIDUnicodePair {
  uint16_t cid;
  char16_t unicode;
};

// The text of a CID that needs several UTF-16 units.
struct PDF_CIDUnicodeUnits {
  uint32_t cid;
  CKV_WideStringView units;
};

struct PDF_BuiltinCollection {
  std::span<const PDF_BuiltinCMap> cmaps;
  std::span<const char16_t> unicodes;  // by CID; 0 and 0xFFFF refer to `texts`
  std::span<const PDF_CIDUnicodeUnits> texts;
  std::span<const PDF_CIDUnicodePair> pairs;  // second choices, ascending by CID
};

using PDF_CIDTextMap = CKV_MapPtrTemplate<uint32_t, CKV_WideString>;

// These find nothing outside the four CJK collections.
const PDF_BuiltinCMap* PDF_FindEmbeddedCMap(CKV_ByteStringView name,
                                            PDF_CharacterCollection collection);
std::span<const char16_t> PDF_GetBuiltinCIDUnicode(PDF_CharacterCollection collection);
std::span<const PDF_CIDUnicodePair> PDF_GetBuiltinCIDUnicodePairs(
    PDF_CharacterCollection collection);
void PDF_CollectBuiltinCIDUnits(PDF_CharacterCollection collection, PDF_CIDTextMap& texts);

// Asks the CMap and then its bases. 0 for a code that none maps.
uint16_t PDF_CIDFromCharCode(const PDF_BuiltinCMap* cmap, uint32_t code);
