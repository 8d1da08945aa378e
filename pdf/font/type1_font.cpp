/*
 * Maps the codes of a Type 1 font to glyphs and text, with built-in assumptions for the standard
 * fonts. LoadFont recognises a standard font and sets its widths, flags and encoding before the
 * shared loading. LoadGlyphMap then takes one of three routes: an SFNT face standing in for a
 * standard text font, a symbolic font, or a text font. Each route selects or inherits the face's
 * current charmap, which the lookups by code or Unicode depend on.
 */
#include "pdf/font/type1_font.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <utility>

#include "graphics/fonts/font_names.h"
#include "pdf/font/faces.h"
#include "pdf/font/glyph_names.h"
#include "pdf/objects/objects.h"

bool CPDF_Type1Font::LoadFont() {
  standard_font_ = KV_GetStandardFontName(base_font_);
  if (standard_font_ != kNoStandardFont) AssumeStandardFont();
  return LoadShared();
}

// A standard font needs neither a descriptor nor widths.
void CPDF_Type1Font::AssumeStandardFont() {
  constexpr int16_t kCourierWidth = 600;
  // Relies on the Courier faces coming first in the index order; all their glyphs are 600 wide.
  if (standard_font_ <= kCourierObliqueFont) widths_.fill(kCourierWidth);

  // These flags are only a default: a Flags entry in the descriptor replaces them. They must be
  // final before the encoding is chosen below, since HasFlag decides on Standard.
  flags_ = standard_font_ < kStandardTextFontCount ? font_flag::kNonsymbolic : font_flag::kSymbolic;
  if (const CPDF_Dictionary* descriptor = dictionary()->GetDict("FontDescriptor"))
    flags_ = descriptor->GetInteger("Flags", flags_);

  if (standard_font_ == kSymbolFont) {
    base_encoding_ = PDF_FontEncoding::kSymbol;
  } else if (standard_font_ == kZapfDingbatsFont) {
    base_encoding_ = PDF_FontEncoding::kZapfDingbats;
  } else if (HasFlag(font_flag::kNonsymbolic)) {
    base_encoding_ = PDF_FontEncoding::kStandard;
  }
}

void CPDF_Type1Font::LoadGlyphMap() {
  if (!IsEmbedded() && standard_font_ < kStandardTextFontCount && font_.IsSfntFont())
    return MapSfntSubstitute();

  const FT_Face face = font_.face();
  // The charmap selection stands first in the condition so that it happens for every font that
  // gets here. MapSymbolicFont looks codes up in the charmap it leaves, while MapTextFont goes on
  // to ask for a Unicode one.
  if (SelectNonUnicodeCharmap() && IsEmbedded() && !dictionary()->GetElementValue("Encoding") &&
      face->charmap && face->charmap->encoding == FT_ENCODING_ADOBE_STANDARD) {
    base_encoding_ = PDF_FontEncoding::kStandard;
  }
  HasFlag(font_flag::kSymbolic) ? MapSymbolicFont() : MapTextFont();
}

void CPDF_Type1Font::MapSfntSubstitute() {
  if (MapThroughSymbolCharmap()) return;
  SelectUnicodeCharmap();
  // Glyphs are found here through names, so the built-in encoding is replaced by one that supplies
  // them.
  if (base_encoding_ == PDF_FontEncoding::kBuiltin) base_encoding_ = PDF_FontEncoding::kStandard;
  // A code without a name keeps the glyph that the symbol charmap gave it, which follows from the
  // face alone.
  const CodeTable<uint16_t> in_symbol_charmap = glyphs_;
  const PDF_FontEncoding encoding = base_encoding_;
  MapCodes(CodeMapping::kType1SfntText,
           CurrentCharmapNumber() << 8 | static_cast<uint32_t>(encoding), nullptr,
           [&](uint32_t code, std::span<const CKV_ByteString> differences) {
             glyphs_[code] = in_symbol_charmap[code];
             const char* name = PDF_GlyphNameOfCode(encoding, differences, code);
             if (!name) return;
             SetUnicodeByName(code, name);
             glyphs_[code] = GlyphInCharmap(unicodes_[code]);
             // A .notdef without a glyph is shown and read as a space.
             if (glyphs_[code] == 0 && name == kNotdef) {
               unicodes_[code] = u' ';
               glyphs_[code] = GlyphInCharmap(u' ');
             }
           });
}

void CPDF_Type1Font::MapTextFont() {
  const bool by_unicode = SelectUnicodeCharmap();
  const PDF_FontEncoding encoding = base_encoding_;
  // Charmap number 1, encoding value 3 and a Unicode charmap give 256 + 6 + 1 = 263.
  const uint32_t reading =
      CurrentCharmapNumber() << 8 | static_cast<uint32_t>(encoding) << 1 | uint32_t{by_unicode};
  MapCodes(CodeMapping::kType1Text, reading, nullptr,
           [=, this](uint32_t code, std::span<const CKV_ByteString> differences) {
             if (const char* name = PDF_GlyphNameOfCode(encoding, differences, code))
               MapNamedCode(code, name, by_unicode);
           });
}

void CPDF_Type1Font::MapNamedCode(uint32_t code, const char* name, bool by_unicode) {
  SetUnicodeByName(code, name);
  // The glyph's name in the font program has priority; the charmap is asked only when that gives
  // 0.
  glyphs_[code] = GlyphNamed(name);
  if (glyphs_[code] != 0) return;

  const bool is_space = name == CKV_ByteStringView("space");
  if (is_space || name == kNotdef) {
    // Only a code named space at the usual space code, with a Unicode charmap, gets a second
    // lookup. Any other space or .notdef is marked unmapped, though its text is still a space.
    const uint16_t glyph = is_space && by_unicode && code == kSpaceCode ? GlyphInCharmap(u' ') : 0;
    unicodes_[code] = u' ';
    glyphs_[code] = glyph != 0 ? glyph : kUnmappedGlyph;
  } else {
    // The key must suit the selected charmap: the character for a Unicode one, the raw code for
    // any other.
    glyphs_[code] = GlyphInCharmap(by_unicode ? unicodes_[code] : code);
  }
}

void CPDF_Type1Font::MapSymbolicFont() {
  // Symbol keeps its own glyphs under any encoding, but the text is that of the encoding.
  PDF_FontEncoding text_encoding = base_encoding_;
  const auto* encoding_name = PDF_Cast<CPDF_Name>(dictionary()->GetElementValue("Encoding"));
  // Only an Encoding given as a name changes the text encoding; with a dictionary it stays equal
  // to base_encoding_.
  if (standard_font_ == kSymbolFont && encoding_name)
    PDF_ParseBaseEncodingName(encoding_name->value(), text_encoding);

  const PDF_FontEncoding encoding = base_encoding_;
  const uint32_t reading = CurrentCharmapNumber() << 8 | static_cast<uint32_t>(encoding) << 4 |
                           static_cast<uint32_t>(text_encoding);
  MapCodes(
      CodeMapping::kType1Symbols, reading, nullptr,
      [=, this](uint32_t code, std::span<const CKV_ByteString> differences) {
        const char* name = PDF_GlyphNameOfCode(encoding, differences, code);
        // The glyph is set before the text because UnicodeOfUnnamedCode reads it.
        glyphs_[code] = name ? GlyphNamed(name) : GlyphInCharmap(code);
        if (!name) {
          unicodes_[code] = UnicodeOfUnnamedCode(code);
        } else if (const char* text_name = PDF_GlyphNameOfCode(text_encoding, differences, code)) {
          SetUnicodeByName(code, text_name);
        } else {
          // A code named by the font's encoding but not by the text encoding takes its own value
          // as text.
          unicodes_[code] = static_cast<char16_t>(code);
        }
      });
  if (!differences_.empty()) GuessUnicodesOfDifferences();
}

char16_t CPDF_Type1Font::UnicodeOfUnnamedCode(uint32_t code) const {
  // Tries in turn the Adobe standard encoding and the name that the font program gives the glyph.
  // A code without a glyph has no text.
  if (glyphs_[code] == 0) return 0;
  if (const char16_t unicode = PDF_GetUnicodeByEncodingTag(FT_ENCODING_ADOBE_STANDARD, code))
    return unicode;
  char name[256] = {};
  FT_Get_Glyph_Name(font_.face(), glyphs_[code], name, sizeof name);
  return static_cast<char16_t>(PDF_UnicodeFromGlyphName(name));
}

// A name that tells nothing takes, as its text, the code that its glyph has in the font program.
// Of the codes above 0 that name a glyph in the differences, the last one wins.
void CPDF_Type1Font::GuessUnicodesOfDifferences() {
  std::array<std::pair<uint16_t, uint32_t>, kSimpleCodeCount> named;  // glyph, code
  size_t count = 0;
  for (uint32_t code = 1; code < kSimpleCodeCount; ++code) {
    if (DifferenceOf(code)) named[count++] = {glyphs_[code], code};
  }
  const std::span<std::pair<uint16_t, uint32_t>> by_glyph(named.data(), count);
  // Pairs sort by glyph and then by code, so the codes that share a glyph stand together in rising
  // order.
  std::sort(by_glyph.begin(), by_glyph.end());
  CodeTable<uint16_t> in_charmap;
  FindCodesInCharmap(in_charmap);
  for (uint32_t own_code = 0; own_code < kSimpleCodeCount; ++own_code) {
    const uint16_t glyph = in_charmap[own_code];
    if (glyph == 0) continue;
    // Codes end at 255, so a key with 256 falls just after the last pair of its glyph. If codes 5
    // and 9 both draw glyph 40, the entry before the bound is {40, 9}, and code 9 is chosen.
    const auto after = std::upper_bound(by_glyph.begin(), by_glyph.end(),
                                        std::pair<uint16_t, uint32_t>(glyph, kSimpleCodeCount));
    if (after == by_glyph.begin() || std::prev(after)->first != glyph) continue;
    const uint32_t code = std::prev(after)->second;
    // Text already known is kept. When several codes of the program reach the glyph, the lowest
    // one above 0 therefore wins: with glyph 40 at 65 and 97, code 9 becomes U+0041.
    if (unicodes_[code] == 0) unicodes_[code] = static_cast<char16_t>(own_code);
  }
}
