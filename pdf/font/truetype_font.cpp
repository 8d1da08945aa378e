/*
 * Works out, for each one-byte code of a TrueType font, which glyph it draws and which character
 * it stands for, in glyphs_ and unicodes_. LoadGlyphMap settles the encoding, then sends the font
 * down the text route or through a chain of symbol routes, where the first that returns true ends
 * the search. Lookups go through the face's current charmap, so a route selects its charmap before
 * it maps codes. A symbol route that fails can leave text behind, and named_symbols_ and mac_text_
 * tell the later routes about it.
 */
#include "pdf/font/truetype_font.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "pdf/font/faces.h"
#include "pdf/objects/dictionary.h"

namespace {

using enum PDF_FontEncoding;

bool IsPlatformEncoding(PDF_FontEncoding encoding) {
  return encoding == kWinAnsi || encoding == kMacRoman;
}

}  // namespace

uint32_t CPDF_TrueTypeFont::GlyphIndexFromName(CKV_ByteStringView name) {
  if (!name.AsStd().starts_with('g')) return 0;
  uint32_t glyph = 0;
  // "g12" goes 1, then 1 * 10 + 2 = 12. A bare "g" gives 0, and "gamma" gives 0 at its first
  // letter, so callers read 0 as no number.
  for (const uint8_t byte : name.Mid(1)) {
    if (!IsAsciiDigit(byte)) return 0;
    glyph = glyph * 10 + (byte - '0');
  }
  return glyph;
}

void CPDF_TrueTypeFont::LoadGlyphMap() {
  const PDF_FontEncoding encoding = EncodingThatFitsFace();
  // A symbolic font still counts as text when it has a platform encoding and no differences. One
  // difference is enough to send it to the symbol routes.
  if (HasFlag(font_flag::kNonsymbolic) || (IsPlatformEncoding(encoding) && differences_.empty())) {
    MapTextFont(encoding);
  } else if (!MapSymbolsByName(encoding) && !MapSymbolsByCode(encoding) && !MapSymbolsByMacCode() &&
             !MapSymbolsByUnicode(encoding)) {
    // With no usable charmap the code itself is the glyph index: code 65 draws glyph 65.
    std::iota(glyphs_.begin(), glyphs_.end(), uint16_t{0});
  }
}

// A symbolic font may name the encoding of a platform that its program has no charmap for.
PDF_FontEncoding CPDF_TrueTypeFont::EncodingThatFitsFace() const {
  const auto charmaps = fonts::Charmaps(font_.face());
  // The declared encoding is questioned only for an embedded, symbolic font with charmaps and a
  // platform encoding; otherwise it stands.
  if (!IsEmbedded() || charmaps.empty() || !IsPlatformEncoding(base_encoding_) ||
      !HasFlag(font_flag::kSymbolic)) {
    return base_encoding_;
  }
  PDF_SharedFace* shared = shared_face();
  const auto has_platform = [charmaps, shared](uint16_t platform) {
    if (shared) return shared->HasCharmapOfPlatform(platform);
    return std::any_of(charmaps.begin(), charmaps.end(),
                       [platform](FT_CharMap charmap) { return charmap->platform_id == platform; });
  };
  constexpr uint16_t kUnicodePlatform = 0;
  // A charmap of the Unicode platform counts as Windows here, since either can serve WinAnsi text.
  const bool windows =
      has_platform(kUnicodePlatform) || has_platform(kWindowsUnicodeCharmap.platform);
  const bool mac = has_platform(kMacRomanCharmap.platform);
  // With both platforms present the declared encoding can be served and stays; with neither, it
  // gives way to the built-in one. With just one, that platform decides: WinAnsi over a program
  // with only a Macintosh charmap becomes MacRoman.
  if (windows == mac) return windows ? base_encoding_ : kBuiltin;
  return windows ? kWinAnsi : kMacRoman;
}

void CPDF_TrueTypeFont::MapTextFont(PDF_FontEncoding encoding) {
  // Without glyph names or charmaps there is nothing to look a code up in, so the order of the
  // glyphs has to do.
  if (!FT_HAS_GLYPH_NAMES(font_.face()) && font_.face()->num_charmaps == 0)
    return MapInOrderFromFirstChar();

  const Charmap charmap = SelectTextCharmap();
  // A code that the charmap lacks falls back on the ToUnicode map, and on whether there are
  // differences.
  const bool to_unicode = dictionary()->KeyExist("ToUnicode");
  // Packs the choices that the mapping depends on into separate bits. Charmap number 1, encoding
  // value 2, kMacRoman (3), a ToUnicode map and no differences give 256 + 32 + 12 + 2 + 0 = 302.
  // Charmap has two bits, so a fifth enumerator would run into the encoding.
  const uint32_t reading = CurrentCharmapNumber() << 8 | static_cast<uint32_t>(encoding) << 4 |
                           static_cast<uint32_t>(charmap) << 2 | uint32_t{to_unicode} << 1 |
                           uint32_t{!differences_.empty()};
  MapCodes(CodeMapping::kTrueTypeText, reading,
           to_unicode ? dictionary()->GetElementValue("ToUnicode") : nullptr,
           [=, this](uint32_t code, std::span<const CKV_ByteString> differences) {
             MapTextCode(code, PDF_GlyphNameOfCode(encoding, differences, code), charmap);
           });
}

void CPDF_TrueTypeFont::MapTextCode(uint32_t code, const char* name, Charmap charmap) {
  if (!name) {
    // A code without a name is looked up by its own value, but only in an embedded program.
    // Otherwise its glyph entry stays as it was.
    if (IsEmbedded()) {
      glyphs_[code] =
          charmap == Charmap::kWindowsSymbol ? GlyphInSymbolCharmap(code) : GlyphInCharmap(code);
    }
    return;
  }
  MapNamedCode(code, name == CKV_ByteStringView("nobreakspace") ? "space" : name, charmap);
}

void CPDF_TrueTypeFont::MapInOrderFromFirstChar() {
  constexpr uint16_t kFirstOrdinaryGlyph = 3;  // after .notdef, .null and the carriage return
  const int32_t first = dictionary()->GetInteger("FirstChar");
  // A FirstChar outside 0 to 255 leaves the table untouched.
  if (!std::in_range<uint8_t>(first)) return;
  glyphs_.fill(0);
  // With FirstChar 32, code 32 gets glyph 3, code 33 gets 4 and code 65 gets 36. Codes below
  // FirstChar keep glyph 0.
  std::iota(glyphs_.begin() + first, glyphs_.end(), kFirstOrdinaryGlyph);
}

CPDF_TrueTypeFont::Charmap CPDF_TrueTypeFont::SelectTextCharmap() {
  if (SelectCharmap(kWindowsUnicodeCharmap)) return Charmap::kWindowsUnicode;
  // Mac Roman goes ahead of the Windows symbol charmap only for a nonsymbolic font; for others it
  // is the last resort. The answer must match the charmap left selected, because MapNamedCode
  // chooses by it what to look up.
  if (HasFlag(font_flag::kNonsymbolic) && SelectCharmap(kMacRomanCharmap))
    return Charmap::kMacRoman;
  if (SelectCharmap(kWindowsSymbolCharmap)) return Charmap::kWindowsSymbol;
  return SelectCharmap(kMacRomanCharmap) ? Charmap::kMacRoman : Charmap::kOther;
}

void CPDF_TrueTypeFont::MapNamedCode(uint32_t code, const char* name, Charmap charmap) {
  // The text comes first because the Unicode and Mac branches find the glyph through it.
  SetUnicodeByName(code, name);
  const char16_t unicode = unicodes_[code];
  uint16_t& glyph = glyphs_[code];
  if (charmap == Charmap::kWindowsSymbol) {
    // A symbol charmap is keyed by code, so the name affects only the text here.
    glyph = GlyphInSymbolCharmap(code);
  } else if (charmap == Charmap::kWindowsUnicode && unicode != 0) {
    glyph = GlyphInCharmap(unicode);
  } else if (charmap == Charmap::kMacRoman && unicode != 0) {
    // The Mac charmap is keyed by Mac Roman codes: U+00E9 is looked up as 0x8E. A character
    // outside that set gives 0, and its glyph is sought by name instead.
    const uint32_t mac_code = PDF_GetCharCodeByEncodingTag(FT_ENCODING_APPLE_ROMAN, unicode);
    glyph = mac_code != 0 ? GlyphInCharmap(mac_code) : GlyphNamed(name);
  }
  if (glyph == 0 || glyph == kUnmappedGlyph) MapCodeThatCharmapLacks(code, name);
}

void CPDF_TrueTypeFont::MapCodeThatCharmapLacks(uint32_t code, const char* name) {
  uint16_t& glyph = glyphs_[code];
  if (name == kNotdef) {
    glyph = GlyphInCharmap(u' ');
    return;
  }
  // The order sets the priority: a number in the name, the glyph of that name, the first ToUnicode
  // character, then the bare code.
  glyph = static_cast<uint16_t>(GlyphIndexFromName(name));
  if (glyph == 0) glyph = GlyphNamed(name);
  if (dictionary()->KeyExist("ToUnicode")) {
    if (const CKV_WideString text = GetCharText(code); !text.IsEmpty()) {
      if (glyph == 0) glyph = GlyphInCharmap(text[0]);
      // The ToUnicode text replaces the one from the name even when a glyph was already found.
      unicodes_[code] = text[0];
    }
  }
  // When the font has differences and the code has text, glyph 0 stays: drawing whatever sits at
  // the bare code could show a different character.
  if (glyph == 0 && (unicodes_[code] == 0 || differences_.empty())) glyph = GlyphInCharmap(code);
}

bool CPDF_TrueTypeFont::MapSymbolsByName(PDF_FontEncoding encoding) {
  if (!SelectCharmap(kWindowsUnicodeCharmap)) return false;
  if (IsEmbedded() && encoding != kSymbol) return false;
  // Set before the result is known, because the text remains for MapSymbolsByCode even when no
  // glyph is found and this route fails.
  named_symbols_ = true;
  MapCodes(CodeMapping::kTrueTypeNamedSymbols, static_cast<uint32_t>(encoding), nullptr,
           [=, this](uint32_t code, std::span<const CKV_ByteString> differences) {
             const char* name = PDF_GlyphNameOfCode(encoding, differences, code);
             SetUnicodeByNameOrTable(code, name, encoding);
             uint16_t& glyph = glyphs_[code];
             glyph = GlyphInCharmap(unicodes_[code]);
             if (name && (glyph == 0 || glyph == kUnmappedGlyph))
               glyph = name == kNotdef ? GlyphInCharmap(u' ') : GlyphNamed(name);
           });
  return HasAnyGlyph();
}

bool CPDF_TrueTypeFont::MapSymbolsByCode(PDF_FontEncoding encoding) {
  if (!MapThroughSymbolCharmap()) return false;
  // The built-in encoding offers no names to refine the result, so the charmap's glyphs stand and
  // the text is taken as WinAnsi.
  if (encoding == kBuiltin) {
    unicodes_ = *PDF_GetEncodingUnicodeTable(kWinAnsi);
    return true;
  }
  // The text of a code without a name is what MapSymbolsByName gave it, which follows from the
  // encoding alone, as the glyphs of the symbol charmap follow from the program.
  const CodeTable<uint16_t> in_charmap = glyphs_;
  const PDF_UnicodeTable* unnamed_text =
      named_symbols_ ? PDF_GetEncodingUnicodeTable(encoding) : nullptr;
  MapCodes(CodeMapping::kTrueTypeSymbols,
           static_cast<uint32_t>(encoding) << 1 | uint32_t{named_symbols_}, nullptr,
           [&](uint32_t code, std::span<const CKV_ByteString> differences) {
             glyphs_[code] = in_charmap[code];
             if (const char* name = PDF_GlyphNameOfCode(encoding, differences, code)) {
               SetUnicodeByName(code, name);
             } else {
               unicodes_[code] = unnamed_text ? (*unnamed_text)[code] : 0;
             }
           });
  return true;
}

bool CPDF_TrueTypeFont::MapSymbolsByMacCode() {
  if (!SelectCharmap(kMacRomanCharmap)) return false;
  FindCodesInCharmap(glyphs_);
  unicodes_ = *PDF_GetEncodingUnicodeTable(kMacRoman);
  // Matters when this route fails, which takes a font that is not embedded: MapSymbolsByUnicode
  // then starts from the Mac Roman text.
  mac_text_ = true;
  // An embedded program is accepted even when no code has a glyph; a substitute face must show at
  // least one.
  return IsEmbedded() || HasAnyGlyph();
}

bool CPDF_TrueTypeFont::MapSymbolsByUnicode(PDF_FontEncoding encoding) {
  if (!SelectUnicodeCharmap()) return false;
  if (IsEmbedded()) {
    // Codes are taken as Unicode values here, so text and lookup agree: code 65 is U+0041.
    std::iota(unicodes_.begin(), unicodes_.end(), char16_t{0});
    FindCodesInCharmap(glyphs_);
    return HasAnyGlyph();
  }
  // Where neither a difference nor the encoding gives a code its text, the text stays as
  // MapSymbolsByMacCode or the constructor left it.
  const PDF_UnicodeTable* unnamed_text =
      mac_text_ ? PDF_GetEncodingUnicodeTable(kMacRoman) : nullptr;
  MapCodes(CodeMapping::kTrueTypeUnicodeSymbols,
           static_cast<uint32_t>(encoding) << 1 | uint32_t{mac_text_}, nullptr,
           [=, this](uint32_t code, std::span<const CKV_ByteString> differences) {
             const char* name = PDF_GlyphNameOfCode(kBuiltin, differences, code);
             // Only a code with neither a name nor an encoding table needs this starting value;
             // for the others the next call sets the text. That call must come before the glyph
             // lookup, which reads unicodes_.
             if (!name && !PDF_GetEncodingUnicodeTable(encoding))
               unicodes_[code] = unnamed_text ? (*unnamed_text)[code] : 0;
             SetUnicodeByNameOrTable(code, name, encoding);
             glyphs_[code] = GlyphInCharmap(unicodes_[code]);
           });
  return HasAnyGlyph();
}

// Without a name or a table for the encoding, the entry keeps its earlier text.
void CPDF_TrueTypeFont::SetUnicodeByNameOrTable(uint32_t code, const char* name,
                                                PDF_FontEncoding encoding) {
  if (name) {
    SetUnicodeByName(code, name);
  } else if (const PDF_UnicodeTable* table = PDF_GetEncodingUnicodeTable(encoding)) {
    unicodes_[code] = (*table)[code];
  }
}
