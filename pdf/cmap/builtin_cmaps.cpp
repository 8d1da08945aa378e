#include "pdf/cmap/builtin_cmaps.h"

#include <optional>

#include "pdf/font/font_globals.h"

namespace {

PDF_BuiltinCollection BuiltinCollection(PDF_CharacterCollection collection) {
  const CPDF_FontGlobals* globals = PDF_GetFontGlobals();
  return globals ? globals->builtin_collection(collection) : PDF_BuiltinCollection();
}

std::optional<uint16_t> FindCID(const PDF_BuiltinCodeMap& map, uint32_t code) {
  using enum PDF_BuiltinCodeMap::Type;
  if (!map.records || (map.type != kSingleCodes && map.type != kRanges)) return std::nullopt;
  const int32_t first_field = code > 0xFFFF;
  const int32_t last_field = first_field + (map.type == kRanges);
  const int32_t cid_field = last_field + 1;

  for (int32_t begin = 0, end = map.count; begin < end;) {
    const int32_t middle = begin + (end - begin) / 2;
    const uint16_t* record = map.records + middle * (cid_field + 1);
    const uint32_t high_half = first_field > 0 ? uint32_t{record[0]} << 16 : 0;
    const uint32_t first_code = high_half | record[first_field];
    if (code < first_code) {
      end = middle;
    } else if (code > (high_half | record[last_field])) {
      begin = middle + 1;
    } else {
      return static_cast<uint16_t>(record[cid_field] + (code - first_code));
    }
  }
  return std::nullopt;
}

}  // namespace

const PDF_BuiltinCMap* PDF_FindEmbeddedCMap(CKV_ByteStringView name,
                                            PDF_CharacterCollection collection) {
  for (const PDF_BuiltinCMap& cmap : BuiltinCollection(collection).cmaps) {
    if (name == cmap.name) return &cmap;
  }
  return nullptr;
}

std::span<const char16_t> PDF_GetBuiltinCIDUnicode(PDF_CharacterCollection collection) {
  return BuiltinCollection(collection).unicodes;
}

std::span<const PDF_CIDUnicodePair> PDF_GetBuiltinCIDUnicodePairs(
    PDF_CharacterCollection collection) {
  return BuiltinCollection(collection).pairs;
}

void PDF_CollectBuiltinCIDUnits(PDF_CharacterCollection collection, PDF_CIDTextMap& texts) {
  for (const PDF_CIDUnicodeUnits& text : BuiltinCollection(collection).texts) {
    if (!text.units.IsEmpty()) texts[text.cid] += text.units;
  }
}

uint16_t PDF_CIDFromCharCode(const PDF_BuiltinCMap* cmap, uint32_t code) {
  const bool is_long = code > 0xFFFF;
  for (; is_long || cmap->short_codes.records; cmap += cmap->next) {
    if (const auto cid = FindCID(is_long ? cmap->long_codes : cmap->short_codes, code)) return *cid;
    if (cmap->next == 0) break;
  }
  return 0;
}
