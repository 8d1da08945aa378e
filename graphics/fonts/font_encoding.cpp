/*
 * Maps between character codes, UTF-16 units, glyph indices and glyph names for a font seen
 * through one FreeType charmap. A glyph lookup asks its own charmap first; on a miss it turns the
 * code into Unicode, and that into the codes of the face's other charmaps. The reverse search
 * walks the charmap once and fills in codes for a run of glyphs. The selected charmap is state of
 * a shared face, so selecting and looking up share one hold of the graphics lock, and a lookup
 * that tried other charmaps selects its own again before it returns.
 */
#include "graphics/fonts/font_encoding.h"

#include <algorithm>
#include <string_view>

#include "core/charset/char_map.h"
#include "graphics/fonts/charsets.h"
#include "graphics/fonts/font.h"
#include "graphics/graphics_module.h"

namespace {

constexpr uint32_t kNone = IKV_FontEncoding::kNone;
constexpr char16_t kLastAscii = 0x7F;
// A damaged charmap may claim billions of codes beyond.
constexpr FT_ULong kLastCode = 0x10FFFF;

// In order of preference: the first one the face accepts wins, so a font with both a symbol and a
// Unicode charmap is read through the symbol one.
constexpr FT_Encoding kPreferredEncodings[] = {
    FT_ENCODING_MS_SYMBOL,    FT_ENCODING_UNICODE,        FT_ENCODING_SJIS,
    FT_ENCODING_PRC,          FT_ENCODING_BIG5,           FT_ENCODING_WANSUNG,
    FT_ENCODING_JOHAB,        FT_ENCODING_ADOBE_STANDARD, FT_ENCODING_ADOBE_EXPERT,
    FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_LATIN_1,  FT_ENCODING_OLD_LATIN_2,
    FT_ENCODING_APPLE_ROMAN};

// Codes 0x80 to 0xFF.
constexpr std::u16string_view kMacRomanHighHalf =
    u"\u00C4\u00C5\u00C7\u00C9\u00D1\u00D6\u00DC\u00E1\u00E0\u00E2\u00E4\u00E3\u00E5\u00E7"
    u"\u00E9\u00E8\u00EA\u00EB\u00ED\u00EC\u00EE\u00EF\u00F1\u00F3\u00F2\u00F4\u00F6\u00F5"
    u"\u00FA\u00F9\u00FB\u00FC\u2020\u00B0\u00A2\u00A3\u00A7\u2022\u00B6\u00DF\u00AE\u00A9"
    u"\u2122\u00B4\u00A8\u2260\u00C6\u00D8\u221E\u00B1\u2264\u2265\u00A5\u00B5\u2202\u2211"
    u"\u220F\u03C0\u222B\u00AA\u00BA\u03A9\u00E6\u00F8\u00BF\u00A1\u00AC\u221A\u0192\u2248"
    u"\u2206\u00AB\u00BB\u2026\u00A0\u00C0\u00C3\u00D5\u0152\u0153\u2013\u2014\u201C\u201D"
    u"\u2018\u2019\u00F7\u25CA\u00FF\u0178\u2044\u20AC\u2039\u203A\uFB01\uFB02\u2021\u00B7"
    u"\u201A\u201E\u2030\u00C2\u00CA\u00C1\u00CB\u00C8\u00CD\u00CE\u00CF\u00CC\u00D3\u00D4"
    u"\uF8FF\u00D2\u00DA\u00DB\u00D9\u0131\u02C6\u02DC\u00AF\u02D8\u02D9\u02DA\u00B8\u02DD"
    u"\u02DB\u02C7";

bool CodesAreUnicode(FT_Encoding tag) {
  return tag == FT_ENCODING_UNICODE || tag == FT_ENCODING_MS_SYMBOL;
}

// Null for the encodings that have no converter.
const CKV_CharMap* DoubleByteMap(FT_Encoding tag) {
  if (tag == FT_ENCODING_SJIS) return KV_GetCharMapByCodePage(932);
  return tag == FT_ENCODING_PRC ? KV_GetCharMapByCodePage(936) : nullptr;
}

// Three routes: Unicode and symbol codes pass through, SJIS and PRC go through a code page
// converter, and the rest share ASCII. Above ASCII only Apple Roman has a table here; other
// encodings give kNone.
uint32_t CodeInEncoding(char16_t unicode, FT_Encoding tag) {
  if (CodesAreUnicode(tag)) return unicode;
  if (const CKV_CharMap* map = DoubleByteMap(tag)) {
    const CKV_ByteString bytes = map->GetByteString({&unicode, 1});
    if (bytes.IsEmpty()) return UINT16_MAX;
    // Two bytes are joined with the lead byte on top, as the charmap expects: 0x82 0xA0 becomes
    // 0x82A0.
    return bytes.GetLength() == 1 ? bytes[0] : LoadBE<uint16_t>(bytes.c_str());
  }
  if (unicode <= kLastAscii) return unicode;
  if (tag != FT_ENCODING_APPLE_ROMAN) return kNone;
  // The table starts at code 0x80, so U+00C4 at index 0 gives 0x7F + 1 + 0 = 0x80.
  const size_t index = kMacRomanHighHalf.find(unicode);
  return index == kMacRomanHighHalf.npos ? kNone : static_cast<uint32_t>(kLastAscii + 1 + index);
}

// The converters answer a question mark for what they do not know.
bool IsUnconverted(uint32_t from, uint32_t to) { return to == '?' && from != '?'; }

// Returns with some other charmap selected, so the caller has to select its own again. The charmap
// with own_tag is skipped because the caller has already tried it.
uint32_t GlyphInOtherCharmaps(FT_Face face, FT_Encoding own_tag, char16_t unicode) {
  for (const FT_CharMap charmap : fonts::Charmaps(face)) {
    const FT_Encoding tag = charmap->encoding;
    if (tag == own_tag || tag == FT_ENCODING_NONE || FT_Set_Charmap(face, charmap) != 0) continue;
    const uint32_t code = CodeInEncoding(unicode, tag);
    if (code == kNone || IsUnconverted(unicode, code)) continue;
    if (const uint32_t glyph = FT_Get_Char_Index(face, code)) return glyph;
  }
  return 0;
}

// Code 0x41 is tried as 0x41, 0xF041, 0xF141 and 0xF241. A miss is kNone, not the engine's 0, and
// the caller tests for that before it tries the next charmap.
uint32_t GlyphInSymbolPages(FT_Face face, uint32_t code) {
  for (const uint32_t page : {0x0000u, 0xF000u, 0xF100u, 0xF200u}) {
    if (const uint32_t glyph = FT_Get_Char_Index(face, page + code)) return glyph;
  }
  return kNone;
}

}  // namespace

std::unique_ptr<CKV_FontEncodingEX> KV_CreateFontEncodingEx(CKV_Font* font, FT_Encoding tag) {
  if (!font || !font->face()) return nullptr;
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  std::span<const FT_Encoding> candidates = kPreferredEncodings;
  if (tag != FT_ENCODING_NONE) candidates = {&tag, 1};
  for (const FT_Encoding candidate : candidates) {
    if (FT_Select_Charmap(font->face(), candidate) == 0) {
      return std::make_unique<CKV_FontEncodingEX>(font, candidate);
    }
  }
  return nullptr;
}

// The caller must hold the graphics lock until it has finished its lookup, or another user of the
// face could switch the charmap in between.
FT_Face CKV_FontEncodingEX::SelectCharmap() {
  FT_Select_Charmap(font_->face(), tag_);
  return font_->face();
}

uint32_t CKV_FontEncodingEX::GlyphFromCharCode(uint32_t code) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  FT_Face face = SelectCharmap();
  if (const uint32_t glyph = FT_Get_Char_Index(face, code)) return glyph;
  // The first unit is copied out before the temporary string is destroyed.
  const char16_t unicode = *UnicodeFromCharCode(code).c_str();
  if (unicode == 0 || IsUnconverted(code, unicode)) return 0;
  const uint32_t glyph = GlyphInOtherCharmaps(face, tag_, unicode);
  SelectCharmap();
  return glyph;
}

CKV_WideString CKV_FontEncodingEX::UnicodeFromCharCode(uint32_t code) {
  const CKV_CharMap* map = DoubleByteMap(tag_);
  if (!map) return CKV_WideString(CodesAreUnicode(tag_) ? static_cast<char16_t>(code) : u'\0');
  uint8_t bytes[2];
  StoreBE<uint16_t>(bytes, static_cast<uint16_t>(code));
  // A code up to 0xFF is a single byte: 0x41 is stored as 00 41 and only the 41 is converted.
  // Passing both would put a NUL before the character.
  return map->GetWideString(CKV_ByteStringView(bytes, 2).Right(code > UINT8_MAX ? 2 : 1));
}

uint32_t CKV_FontEncodingEX::CharCodeFromUnicode(char16_t unicode) {
  return CodeInEncoding(unicode, tag_);
}

uint32_t CKV_FontEncodingEX::GlyphFromName(const char* name) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  return FT_Get_Name_Index(font_->face(), name);
}

CKV_ByteString CKV_FontEncodingEX::NameFromGlyph(uint32_t glyph) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  char name[16];
  return FT_Get_Glyph_Name(font_->face(), glyph, name, sizeof name) == 0 ? name : "";
}

uint32_t CKV_FontEncodingEX::CharCodeFromGlyph(uint32_t glyph) {
  // Needs no initial value, since the call fills it with kNone before searching.
  uint32_t code;
  CharCodesFromGlyphs(glyph, {&code, 1});
  return code;
}

void CKV_FontEncodingEX::CharCodesFromGlyphs(uint32_t first_glyph, std::span<uint32_t> codes) {
  std::ranges::fill(codes, kNone);
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  FT_Face face = SelectCharmap();
  // Counts the entries still unfilled so that the walk can stop early. Glyph 0 marks the end of
  // the charmap and is never matched, so a run that includes it walks the charmap to its end or to
  // kLastCode.
  size_t missing = codes.size();
  FT_UInt glyph = 0;
  for (FT_ULong code = FT_Get_First_Char(face, &glyph);
       glyph != 0 && code <= kLastCode && missing > 0;
       code = FT_Get_Next_Char(face, code, &glyph)) {
    // With first_glyph 10 and three codes, glyph 11 gives index 1, while glyph 9 wraps to a huge
    // value and is skipped. Codes arrive in ascending order, so keeping the first one found keeps
    // the lowest.
    const size_t index = glyph - first_glyph;
    if (glyph < first_glyph || index >= codes.size() || codes[index] != kNone) continue;
    codes[index] = static_cast<uint32_t>(code);
    --missing;
  }
}

uint32_t CKV_FontEncodingEX::GlyphFromSymbolCharCode(uint32_t code) {
  const CKV_SubstFont* subst = font_->subst_font();
  if (!subst || subst->charset != kSymbolCharset) return GlyphFromCharCode(code);
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  uint32_t glyph = kNone;
  // Once a charmap yields a glyph the remaining tags are passed over, so the font's own charmap
  // takes precedence.
  for (const FT_Encoding tag : {tag_, FT_ENCODING_MS_SYMBOL, FT_ENCODING_APPLE_ROMAN}) {
    if (glyph == kNone && FT_Select_Charmap(font_->face(), tag) == 0) {
      glyph = GlyphInSymbolPages(font_->face(), code);
    }
  }
  SelectCharmap();
  return glyph;
}
