/*
 * Maps between the codes of simple fonts, glyph names and Unicode values through constant tables
 * of 256 entries. TablesOf turns an encoding into a pair of table pointers, and the accessors
 * built on it pass a missing table on as null. The two functions that take a charmap tag use the
 * same Unicode tables, one searching them backwards for a code and the other indexing them by
 * code. No state is kept, so calls may come in any order.
 */
#include "pdf/font/encodings.h"

#include <algorithm>
#include <utility>

#include "graphics/fonts/font_engine.h"
#include "pdf/cmap/char_code.h"

namespace {

using enum PDF_FontEncoding;
using NameTable = std::array<const char*, kSimpleCodeCount>;

#include "pdf/font/tables/encodings.inc"

// Symbol without its private-use values, and with other choices for a few glyphs.
constexpr PDF_UnicodeTable kSymbolCharmapUnicodes = [] {
  constexpr char16_t kFirstPrivateUse = 0xE000;
  constexpr std::pair<uint8_t, char16_t> kDepartures[] = {
      {0x60, 0x203E}, {0x66, 0x03C6}, {0x6A, 0x03D5}, {0xA0, 0},
      {0xA4, 0x2215}, {0xB7, 0x2219}, {0xBC, 0x22EF}, {0xC0, 0},
      {0xD2, 0x00AE}, {0xD3, 0x00A9}, {0xD4, 0x2122},
  };
  PDF_UnicodeTable table = kSymbolUnicodes;
  for (char16_t& unicode : table) {
    // The test has no upper bound, so every value from 0xE000 to 0xFFFF is cleared, not just the
    // private-use ones.
    if (unicode >= kFirstPrivateUse) unicode = 0;
  }
  // This runs after the clearing, so a departure wins whatever the Symbol table held: 0xD2 ends as
  // 0x00AE, and 0xA0 ends without a character.
  for (const auto& [code, unicode] : kDepartures) table[code] = unicode;
  return table;
}();

// Either pointer may be null: the built-in encoding has neither table, and the symbol charmap has
// only Unicode values.
struct Tables {
  const NameTable* names = nullptr;
  const PDF_UnicodeTable* unicodes = nullptr;
};

Tables TablesOf(PDF_FontEncoding encoding) {
  // The rows stand in the order of the PDF_FontEncoding values, which index them: kStandard is 4
  // and takes the fifth row. A new value needs its row at the same position.
  static constexpr Tables kTables[] = {
      {},
      {&kWinAnsiNames, &kWinAnsiUnicodes},
      {&kMacRomanNames, &kMacRomanUnicodes},
      {&kMacExpertNames, &kMacExpertUnicodes},
      {&kStandardNames, &kStandardUnicodes},
      {&kSymbolNames, &kSymbolUnicodes},
      {&kZapfDingbatsNames, &kZapfDingbatsUnicodes},
      {&kPdfDocNames, &kPdfDocUnicodes},
      {nullptr, &kSymbolCharmapUnicodes},
  };
  const auto index = static_cast<size_t>(encoding);
  // A value past the last row gets the empty pair, as the built-in encoding does.
  return index < std::size(kTables) ? kTables[index] : Tables();
}

// The tags that stand for an encoding in both directions.
const PDF_UnicodeTable* UnicodesOfTag(uint32_t tag) {
  switch (tag) {
    case FT_ENCODING_ADOBE_STANDARD: return &kStandardUnicodes;
    case FT_ENCODING_APPLE_ROMAN: return &kMacRomanUnicodes;
    case FT_ENCODING_ADOBE_LATIN_1: return &kWinAnsiUnicodes;
    case FT_ENCODING_ADOBE_EXPERT: return &kMacExpertUnicodes;
    default: return nullptr;
  }
}

}  // namespace

const PDF_UnicodeTable* PDF_GetEncodingUnicodeTable(PDF_FontEncoding encoding) {
  return TablesOf(encoding).unicodes;
}

const char* PDF_GetEncodingGlyphName(PDF_FontEncoding encoding, uint8_t code) {
  const NameTable* names = TablesOf(encoding).names;
  return names ? (*names)[code] : nullptr;
}

const char* PDF_GlyphNameOfCode(PDF_FontEncoding encoding,
                                std::span<const CKV_ByteString> differences, uint32_t code) {
  // This must come before the cast below, which would turn code 0x141 into 0x41 and give it the
  // name of another character.
  if (code >= kSimpleCodeCount) return nullptr;
  // An empty entry means no difference for that code. The pointer is borrowed from the string in
  // the array, so it must not be kept longer than that string.
  if (code < differences.size() && !differences[code].IsEmpty()) return differences[code].c_str();
  return PDF_GetEncodingGlyphName(encoding, static_cast<uint8_t>(code));
}

bool PDF_ParseBaseEncodingName(CKV_ByteStringView name, PDF_FontEncoding& encoding) {
  static constexpr std::pair<CKV_ByteStringView, PDF_FontEncoding> kNames[] = {
      {"WinAnsiEncoding", kWinAnsi},
      {"MacRomanEncoding", kMacRoman},
      {"MacExpertEncoding", kMacExpert},
      {"PDFDocEncoding", kPdfDoc},
  };
  for (const auto& [known_name, named_encoding] : kNames) {
    if (name != known_name) continue;
    encoding = named_encoding;
    return true;
  }
  return false;
}

uint32_t PDF_FindCodeInTable(const PDF_UnicodeTable& table, uint32_t unicode) {
  // The search is linear, and the cast drops the high bits, so 0x10041 is looked up as 0x0041. A
  // search for 0 stops at the first empty slot.
  const auto entry = std::find(table.begin(), table.end(), static_cast<char16_t>(unicode));
  return entry == table.end() ? kNoCharCode : static_cast<uint32_t>(entry - table.begin());
}

uint32_t PDF_GetCharCodeByEncodingTag(uint32_t tag, uint32_t unicode) {
  if (tag == FT_ENCODING_UNICODE) return static_cast<char16_t>(unicode);
  const PDF_UnicodeTable* table = UnicodesOfTag(tag);
  // UnicodesOfTag gives null for this tag and the next, so their tables are chosen here.
  if (tag == FT_ENCODING_MS_SYMBOL) table = &kSymbolCharmapUnicodes;
  if (tag == FT_ENCODING_ADOBE_CUSTOM) table = &kPdfDocUnicodes;
  const uint32_t code = table ? PDF_FindCodeInTable(*table, unicode) : kNoCharCode;
  // The caller sees 0 both for code 0 and for no code at all, so 0 can't be taken as a match.
  return code == kNoCharCode ? 0 : code;
}

char16_t PDF_GetUnicodeByEncodingTag(uint32_t tag, uint32_t code) {
  if (tag == FT_ENCODING_UNICODE) return static_cast<char16_t>(code);
  const bool pdf_doc = tag == static_cast<uint32_t>(kPdfDoc);
  const PDF_UnicodeTable* table = pdf_doc ? &kPdfDocUnicodes : UnicodesOfTag(tag);
  // The mask keeps the index within the table: code 0x141 reads slot 0x41.
  return table ? (*table)[code & 0xFF] : 0;
}
