#include "pdf/font/glyph_names.h"

#include "core/containers/hash_map.h"

namespace {

constexpr fonts::GlyphName kAdobeGlyphList[] = {
#include "pdf/font/tables/glyph_list.inc"
};

constexpr fonts::GlyphName PDF_GlyphNameTable[] = {
    {"Diaeresis", 0xF6CB}, {"diaeresis", 0x00A8}, {"dotaccent.cap", 0xEFED}, {"Alphagrave", 0x1FBA},
    {"Be", 0x0411},        {"stigma", 0x03DA},    {"digamma", 0xEFD5},       {"notsign", 0x00AC},
};

// The keys are the table's own names, which last as long as the process.
struct GlyphNameKeys {
  using Key = CKV_ByteStringView;
  using Query = CKV_ByteStringView;

  static uint32_t Hash(Query key) { return KV_HashString(key.chars(), key.GetLength()); }
  static bool Equal(Key stored, Query key) { return stored == key; }
  static bool Store(Query key, Key& stored) {
    stored = key;
    return true;
  }
};

using PDF_GlyphNameMap = CKV_HashMap<GlyphNameKeys, uint32_t>;

// Of a name that the table holds twice, the first row counts. False, with the map emptied, when
// memory runs out.
bool PDF_BuildGlyphNameMap(PDF_GlyphNameMap& map) {
  for (const fonts::GlyphName& row : PDF_GlyphNameTable) {
    const CKV_ByteStringView name(row.name);
    if (map.Find(name)) continue;
    uint32_t* value = map.FindOrInsert(name);
    if (!value) {
      map.RemoveAll();
      return false;
    }
    *value = row.unicode;
  }
  return true;
}

// Built whole before any thread reads it, since fonts on several threads look names up at once.
struct GlyphNameIndex {
  GlyphNameIndex() : complete(PDF_BuildGlyphNameMap(map)) {}

  PDF_GlyphNameMap map;
  const bool complete;
};

}  // namespace

uint32_t PDF_UnicodeFromGlyphName(CKV_ByteStringView name) {
  const uint32_t unicode = fonts::GlyphNameToUnicode(name, kAdobeGlyphList) & ~kGlyphNameVariant;
  return unicode != 0 ? unicode : PDF_LookupGlyphNameTable(name);
}

uint32_t PDF_LookupGlyphNameTable(CKV_ByteStringView name) {
  static const GlyphNameIndex index;
  if (index.complete) return index.map.GetValueAt(name);
  // Without the memory for the map, the table is searched row by row.
  for (const fonts::GlyphName& row : PDF_GlyphNameTable) {
    if (name == row.name) return row.unicode;
  }
  return 0;
}
