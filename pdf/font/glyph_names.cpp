#include "pdf/font/glyph_names.h"

namespace {

constexpr fonts::GlyphName kAdobeGlyphList[] = {
#include "pdf/font/tables/glyph_list.inc"
};

constexpr fonts::GlyphName PDF_GlyphNameTable[] = {
    {"Diaeresis", 0xF6CB}, {"diaeresis", 0x00A8}, {"dotaccent.cap", 0xEFED}, {"Alphagrave", 0x1FBA},
    {"Be", 0x0411},        {"stigma", 0x03DA},    {"digamma", 0xEFD5},       {"notsign", 0x00AC},
};

}  // namespace

uint32_t PDF_UnicodeFromGlyphName(CKV_ByteStringView name) {
  const uint32_t unicode = fonts::GlyphNameToUnicode(name, kAdobeGlyphList) & ~kGlyphNameVariant;
  return unicode != 0 ? unicode : PDF_LookupGlyphNameTable(name);
}

uint32_t PDF_LookupGlyphNameTable(CKV_ByteStringView name) {
  for (const fonts::GlyphName& row : PDF_GlyphNameTable) {
    if (name == row.name) return row.unicode;
  }
  return 0;
}
