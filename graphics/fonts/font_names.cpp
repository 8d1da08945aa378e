#include "graphics/fonts/font_names.h"

#include <algorithm>
#include <iterator>

#include "graphics/fonts/subst_font.h"

namespace {

using font_style::kBold;
using font_style::kExtraBold;
using font_style::kItalic;

// For each standard font its own name, then its aliases.
constexpr CKV_ByteStringView kStandardNames[kStandardFontCount][9] = {
    {"Courier", "CourierNew", "CourierNewPSMT", "CourierStd"},
    {"Courier-Bold", "Courier,Bold", "CourierBold", "CourierNew,Bold", "CourierNew-Bold",
     "CourierNewBold", "CourierNewPS-BoldMT", "CourierStd-Bold"},
    {"Courier-BoldOblique", "Courier,BoldItalic", "CourierBoldItalic", "CourierNew,BoldItalic",
     "CourierNew-BoldItalic", "CourierNewBoldItalic", "CourierNewPS-BoldItalicMT",
     "CourierStd-BoldOblique"},
    {"Courier-Oblique", "Courier,Italic", "CourierItalic", "CourierNew,Italic", "CourierNew-Italic",
     "CourierNewItalic", "CourierNewPS-ItalicMT", "CourierStd-Oblique"},
    {"Helvetica", "Arial", "ArialMT"},
    {"Helvetica-Bold", "Arial,Bold", "Arial-Bold", "Arial-BoldMT", "ArialBold", "ArialMT,Bold",
     "Helvetica,Bold", "HelveticaBold"},
    {"Helvetica-BoldOblique", "Arial,BoldItalic", "Arial-BoldItalic", "Arial-BoldItalicMT",
     "ArialBoldItalic", "ArialMT,BoldItalic", "Helvetica,BoldItalic", "Helvetica-BoldItalic",
     "HelveticaBoldItalic"},
    {"Helvetica-Oblique", "Arial,Italic", "Arial-Italic", "Arial-ItalicMT", "ArialItalic",
     "ArialMT,Italic", "Helvetica,Italic", "Helvetica-Italic", "HelveticaItalic"},
    {"Times-Roman", "TimesNewRoman", "TimesNewRomanPS", "TimesNewRomanPSMT"},
    {"Times-Bold", "TimesBold", "TimesNewRoman,Bold", "TimesNewRoman-Bold", "TimesNewRomanBold",
     "TimesNewRomanPS-Bold", "TimesNewRomanPS-BoldMT", "TimesNewRomanPSMT,Bold"},
    {"Times-BoldItalic", "TimesBoldItalic", "TimesNewRoman,BoldItalic", "TimesNewRoman-BoldItalic",
     "TimesNewRomanBoldItalic", "TimesNewRomanPS-BoldItalic", "TimesNewRomanPS-BoldItalicMT",
     "TimesNewRomanPSMT,BoldItalic"},
    {"Times-Italic", "TimesItalic", "TimesNewRoman,Italic", "TimesNewRoman-Italic",
     "TimesNewRomanItalic", "TimesNewRomanPS-Italic", "TimesNewRomanPS-ItalicMT",
     "TimesNewRomanPSMT,Italic"},
    {"Symbol", "SymbolMT"},
    {"ZapfDingbats"},
};

// The styles of the members of a standard text family.
constexpr uint32_t kMemberStyles[] = {0, kBold, kBold | kItalic, kItalic};
constexpr int32_t kMemberCount = std::size(kMemberStyles);

struct StyleWord {
  std::string_view text;
  uint32_t style;
};

// Tried from the last, so that a word comes before those it contains.
constexpr StyleWord kStyleWords[] = {
    {"Bold", kBold}, {"Italic", kItalic}, {"BoldItalic", kBold | kItalic},
    {"Reg", 0},      {"Regular", 0},      {"ExtraBold", kExtraBold}};

struct Renaming {
  CKV_ByteStringView part;
  CKV_ByteStringView family;
};

constexpr Renaming kScriptFamilies[] = {
    {"Palace", "PalaceScriptMT"}, {"French", "FrenchScriptMT"}, {"FreeStyle", "FreeStyleScript"}};

// Sorted for a binary search.
constexpr Renaming kRenamedFamilies[] = {{"AGaramondPro", "Adobe Garamond Pro"},
                                         {"BankGothicBT-Medium", "BankGothic Md BT"},
                                         {"ForteMT", "Forte"}};

CKV_ByteStringView MapScriptName(CKV_ByteStringView family, uint32_t style) {
  if (style & kBold) return "ScriptMTBold";
  for (const Renaming& row : kScriptFamilies) {
    if (fonts::Contains(family, row.part)) return row.family;
  }
  return family;
}

CKV_ByteStringView MapAliasName(CKV_ByteStringView family) {
  for (std::span<const Renaming> rows = kRenamedFamilies; !rows.empty();) {
    const size_t middle = rows.size() / 2;
    const Renaming& row = rows[middle];
    const int order = fonts::Contains(family, row.part) ? 0 : family.CompareNoCase(row.part);
    if (order == 0) return row.family;
    rows = order < 0 ? rows.first(middle) : rows.subspan(middle + 1);
  }
  return family;
}

// Adds the comma-separated style words to `style`. False when the text is not a style after all.
bool ParseStyleText(std::string_view text, uint32_t& style) {
  bool after_bold = false;
  for (size_t start = 0, end = 0; start < text.size(); start = end + 1) {
    end = std::min(text.find(',', start), text.size());
    const int32_t word = KV_GetStyleSuffix(text.substr(start, end - start), /*at_end=*/false);
    if (word < 0 && start == 0) return false;
    uint32_t bits = word < 0 ? 0 : kStyleWords[word].style;
    if (bits == kItalic) {
      if (!after_bold) style |= kItalic;
      return !after_bold;
    }
    after_bold |= (bits & kBold) != 0;
    if (bits & style & kBold) bits |= kExtraBold;
    style |= bits;
  }
  return true;
}

int32_t PitchFamilyOfStandardFont(KV_StandardFontIndex index) {
  if (index < kHelveticaFont) return pitch_family::kFixed;
  return index >= kTimesRomanFont ? pitch_family::kRoman : 0;
}

int32_t PitchFamilyOfFlags(uint32_t flags) {
  return (flags & font_flag::kSerif ? pitch_family::kRoman : 0) |
         (flags & font_flag::kScript ? pitch_family::kScript : 0) |
         (flags & font_flag::kFixedPitch ? pitch_family::kFixed : 0);
}

void CutStyleSuffix(fonts::ParsedFontName& name) {
  const int32_t word = KV_GetStyleSuffix(name.family, /*at_end=*/true);
  if (word < 0) return;
  const auto length = static_cast<int32_t>(kStyleWords[word].text.size());
  name.family = name.family.Left(name.family.GetLength() - length);
  name.style |= kStyleWords[word].style;
}

}  // namespace

KV_StandardFontIndex KV_GetStandardFontName(CKV_ByteString& name) {
  if (name.IsEmpty()) return kNoStandardFont;
  for (int32_t index = 0; index < kStandardFontCount; ++index) {
    for (const CKV_ByteStringView alias : kStandardNames[index]) {
      if (index == kSymbolFont ? !name.Equal(alias) : !name.EqualNoCase(alias)) continue;
      name = kStandardNames[index][0];
      return static_cast<KV_StandardFontIndex>(index);
    }
  }
  return kNoStandardFont;
}

CKV_ByteString KV_NormalizeFontName(CKV_ByteStringView name) {
  CKV_ByteString normal = fonts::Without(name, " -,");
  if (const int32_t plus = normal.Find('+'); plus > 0) normal = normal.Left(plus);
  normal.MakeLower();
  return normal;
}

int32_t KV_GetStyleSuffix(CKV_ByteStringView name, bool at_end) {
  for (int32_t word = std::size(kStyleWords) - 1; word >= 0; --word) {
    const std::string_view text = kStyleWords[word].text;
    if (at_end ? name.AsStd().ends_with(text) : name.AsStd().starts_with(text)) return word;
  }
  return -1;
}

uint32_t KV_GetHeavyFamilyStyle(CKV_ByteStringView family) {
  for (const char* name : {"ArialBlack", "Arial Black", "Arial-Black"}) {
    if (family == name) return font_style::kBlack;
  }
  for (const char* name :
       {"ArialBlack,Italic", "ArialBlack-Italic", "Arial Black,Italic", "Arial Black-Italic"}) {
    if (family == name) return kItalic;
  }
  return 0;
}

CKV_ByteString KV_MapScriptOrAliasName(CKV_ByteStringView family, uint32_t style) {
  return fonts::Contains(family, "Script") ? MapScriptName(family, style) : MapAliasName(family);
}

namespace fonts {

const char* StandardFontName(KV_StandardFontIndex index) {
  return kStandardNames[index][0].chars();
}

KV_StandardFontIndex FindStandardTextFont(CKV_ByteStringView name) {
  for (int32_t index = 0; index < kStandardTextFontCount; ++index) {
    if (name == kStandardNames[index][0]) return static_cast<KV_StandardFontIndex>(index);
  }
  return kNoStandardFont;
}

uint32_t StandardFontStyle(KV_StandardFontIndex index) {
  return kMemberStyles[index % kMemberCount];
}

KV_StandardFontIndex ApplyStyle(KV_StandardFontIndex index, uint32_t style) {
  if (StandardFontStyle(index) != 0) return index;
  const uint32_t* member = std::ranges::find(kMemberStyles, style & (kBold | kItalic));
  return static_cast<KV_StandardFontIndex>(index + (member - kMemberStyles));
}

ParsedFontName ParseFontName(const CKV_ByteString& name, uint32_t font_flags) {
  ParsedFontName parsed;
  parsed.family = name;
  CKV_ByteStringView style_text;
  const auto split_at = [&](int32_t separator) {
    parsed.family = name.Left(separator);
    style_text = name.view().Mid(separator + 1);
  };

  const int32_t comma = name.Find(',');
  if (comma >= 0) {
    split_at(comma);
    KV_GetStandardFontName(parsed.family);
  }
  parsed.standard_font = FindStandardTextFont(parsed.family);
  if (parsed.standard_font != kNoStandardFont) {
    parsed.style = StandardFontStyle(parsed.standard_font);
    parsed.pitch_family = PitchFamilyOfStandardFont(parsed.standard_font);
  } else {
    const int32_t hyphen = comma < 0 ? name.ReverseFind('-') : -1;
    hyphen >= 0 ? split_at(hyphen) : CutStyleSuffix(parsed);
    parsed.style |= KV_GetHeavyFamilyStyle(parsed.family);
    parsed.pitch_family = PitchFamilyOfFlags(font_flags);
  }

  if (!ParseStyleText(style_text.AsStd(), parsed.style)) {
    parsed.family = name;
    parsed.standard_font = kNoStandardFont;
  }
  return parsed;
}

CKV_ByteString Without(CKV_ByteStringView text, std::string_view characters) {
  CKV_ByteString rest = text;
  for (const char c : characters) rest.Remove(c);
  return rest;
}

}  // namespace fonts
