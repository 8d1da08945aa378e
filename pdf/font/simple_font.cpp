/*
 * Builds the tables that turn a one-byte code into a glyph, a Unicode value and a width.
 * LoadShared drives the work in a fixed order: the descriptor, the widths, a substitute face when
 * no program is embedded, the encoding, and then the subclass's LoadGlyphMap, which draws on all
 * of these. The charmap helpers further down serve such a mapping and keep their results with the
 * shared face, where there is one. LoadShared drops the differences at its end.
 */
#include "pdf/font/simple_font.h"

#include <algorithm>
#include <utility>

#include "graphics/fonts/font_engine.h"
#include "graphics/graphics_module.h"
#include "pdf/font/faces.h"
#include "pdf/font/font_program.h"
#include "pdf/font/glyph_names.h"
#include "pdf/objects/objects.h"

namespace {

using enum PDF_FontEncoding;

bool IsPictorial(PDF_FontEncoding encoding) {
  return encoding == kSymbol || encoding == kZapfDingbats;
}

// A TrueType or OpenType face has no expert set.
void SelectEncodingByName(CKV_ByteStringView name, bool sfnt, PDF_FontEncoding& encoding) {
  if (PDF_ParseBaseEncodingName(name, encoding) && sfnt && encoding == kMacExpert)
    encoding = kWinAnsi;
}

// The two lines meet at a stem of 140: 139 gives 695 and 140 gives 700, after which the weight
// climbs more slowly. A stem of 80 gives 400.
int32_t WeightOfStem(int64_t stem_v) {
  constexpr int32_t kBoldStem = 140;
  return SaturatingCast<int32_t>(stem_v < kBoldStem ? stem_v * 5 : stem_v * 4 + kBoldStem);
}

}  // namespace

// A lookup that finds nothing gives glyph 0, so a code that was never mapped needs another mark.
// Likewise 0 is a real width, and -1 one still to be measured.
CPDF_SimpleFont::CPDF_SimpleFont(PDF_FontType type) : CPDF_Font(type) {
  glyphs_.fill(kUnmappedGlyph);
  widths_.fill(kUnknownWidth);
}

bool CPDF_SimpleFont::HasUnicodeEncoding() const {
  return base_encoding_ != kBuiltin && !IsPictorial(base_encoding_);
}

int32_t CPDF_SimpleFont::GlyphOfCharCode(uint32_t code, bool* vertical_substitute,
                                         bool* from_fallback) {
  if (vertical_substitute) *vertical_substitute = false;
  if (from_fallback) *from_fallback = false;
  return code < glyphs_.size() && glyphs_[code] != kUnmappedGlyph ? glyphs_[code] : kNoGlyph;
}

bool CPDF_SimpleFont::LoadShared() {
  // The order matters: LoadWidths takes MissingWidth from the descriptor, and the substitute is
  // chosen with flags that equal widths may still turn to fixed pitch.
  const CPDF_Dictionary* descriptor = dictionary()->GetDict("FontDescriptor");
  if (descriptor) LoadFontDescriptor(*descriptor);
  if (const CPDF_Array* widths = dictionary()->GetArray("Widths")) LoadWidths(*widths, descriptor);

  // This is a tag of seven letters. The usual one of six stays, and keeps the font from being taken
  // for Symbol or ZapfDingbats.
  constexpr int32_t kTagLength = 8;
  if (!IsEmbedded()) {
    LoadSubstituteFace();
  } else if (base_font_.GetLength() > kTagLength && base_font_[kTagLength - 1] == '+') {
    base_font_ = base_font_.Mid(kTagLength);
  }

  if (!HasFlag(font_flag::kSymbolic)) base_encoding_ = kStandard;
  LoadEncoding(dictionary()->GetElementValue("Encoding"), IsEmbedded(), font_.IsSfntFont());
  if (font_.face()) {
    // mutex_ is taken before the graphics lock, as it is when a character is measured; the
    // opposite order here could deadlock with that.
    const CKV_ScopedLock font_lock(&mutex_);
    const CKV_ScopedLock graphics_lock(KV_GetGraphicsLock());
    LoadGlyphMap();
    if (HasFlag(font_flag::kAllCaps)) MapLowerCaseToCapitals();
    CheckFontMetrics();
  }
  differences_.Reset();
  return true;
}

void CPDF_SimpleFont::LoadWidths(const CPDF_Array& widths, const CPDF_Dictionary* descriptor) {
  has_widths_ = true;
  if (descriptor && descriptor->KeyExist("MissingWidth"))
    widths_.fill(SaturatingCast<int16_t>(descriptor->GetInteger("MissingWidth")));
  first_char_ = dictionary()->GetInteger("FirstChar");
  last_char_ = dictionary()->GetInteger("LastChar");
  if (first_char_ < 0) return;

  const size_t first = first_char_;
  // The shortest of the array, the table and LastChar sets the end, and a LastChar of 0 or less
  // sets no limit. With FirstChar 32, three widths and LastChar 33, end goes from 35 to 34, so
  // codes 32 and 33 are filled.
  size_t end = std::min(first + widths.size(), kSimpleCodeCount);
  if (last_char_ > 0) end = std::min(end, static_cast<size_t>(last_char_) + 1);
  for (size_t code = first; code < end; ++code)
    widths_[code] = SaturatingCast<int16_t>(widths.GetIntegerAt(code - first));
}

void CPDF_SimpleFont::LoadSubstituteFace() {
  if (has_widths_ && HasOneWidth()) flags_ |= font_flag::kFixedPitch;
  LoadSubstitute({.name = base_font_,
                  .truetype = type() == PDF_FontType::kTrueType,
                  .multiple_master = dictionary()->GetStringView("Subtype") == "MMType1",
                  .flags = flags_,
                  .weight = WeightOfStem(stem_v_),
                  .italic_angle = italic_angle_,
                  .code_page = kSystemCodePage});
}

// Zero and unknown widths are passed over, so 0, 600, -1, 600 counts as one width, while a table
// with nothing but zeros and unknowns does not.
bool CPDF_SimpleFont::HasOneWidth() const {
  int16_t common = 0;
  for (const int16_t width : widths_) {
    if (width == 0 || width == kUnknownWidth) continue;
    if (common != 0 && width != common) return false;
    common = width;
  }
  return common != 0;
}

void CPDF_SimpleFont::LoadEncoding(const CPDF_Object* encoding, bool embedded, bool sfnt) {
  if (!encoding) {
    if (base_font_ == "Symbol") {
      base_encoding_ = sfnt ? kSymbolCharmap : kSymbol;
    } else if (!embedded && base_encoding_ == kBuiltin) {
      base_encoding_ = kWinAnsi;
    }
  } else if (const auto* name = PDF_Cast<CPDF_Name>(encoding)) {
    if (IsPictorial(base_encoding_)) return;
    if (HasFlag(font_flag::kSymbolic) && base_font_ == "Symbol") {
      if (!sfnt) base_encoding_ = kSymbol;
    } else if (base_font_ == "ZapfDingbats" && !sfnt) {
      base_encoding_ = kZapfDingbats;
    } else {
      SelectEncodingByName(name->value(), sfnt, base_encoding_);
    }
  } else if (const auto* entries = PDF_Cast<CPDF_Dictionary>(encoding)) {
    if (!IsPictorial(base_encoding_))
      SelectEncodingByName(entries->GetStringView("BaseEncoding"), sfnt, base_encoding_);
    // Differences need a base to differ from. An embedded font that is not sfnt keeps kBuiltin for
    // it, and the others fall back on kStandard.
    if ((!embedded || sfnt) && base_encoding_ == kBuiltin) base_encoding_ = kStandard;
    if (const CPDF_Array* differences = entries->GetArray("Differences"))
      LoadDifferences(*differences);
  }
}

// A number sets the code and each name after it takes the next one: [39 /quotesingle 96 /grave /a]
// names 39, 96 and 97. When the table cannot be allocated, the font goes on without differences.
void CPDF_SimpleFont::LoadDifferences(const CPDF_Array& differences) {
  if (!differences_.Allocate(kSimpleCodeCount)) return;
  int64_t code = 0;
  for (size_t i = 0; i < differences.size(); ++i) {
    if (const auto* name = PDF_Cast<CPDF_Name>(differences.GetDirectAt(i))) {
      // A name whose code lies outside 0 to 255 is dropped but still counted, so after -1 the
      // first name is lost and the second goes to 0.
      if (std::in_range<uint8_t>(code)) differences_[code] = name->value();
      ++code;
    } else {
      code = differences.GetIntegerAt(i);
    }
  }
}

// Needs the finished glyph map, as it copies entries from 32 codes below: 0x61 takes from 0x41 and
// 0xE9 from 0xC9. The gap at 0xF7 leaves out the division sign. The Unicode values are not
// changed.
void CPDF_SimpleFont::MapLowerCaseToCapitals() {
  constexpr std::pair<size_t, size_t> kLowerCase[] = {{'a', 'z'}, {0xE0, 0xF6}, {0xF8, 0xFD}};
  for (const auto& [first, last] : kLowerCase) {
    for (size_t code = first; code <= last; ++code) {
      if (IsEmbedded() && glyphs_[code] != kUnmappedGlyph) continue;
      const size_t capital = code - ('a' - 'A');
      glyphs_[code] = glyphs_[capital];
      if (widths_[capital] != 0) widths_[code] = widths_[capital];
    }
  }
}

void CPDF_SimpleFont::SetUnicodeByName(uint32_t code, const char* name) {
  unicodes_[code] = static_cast<char16_t>(PDF_UnicodeFromGlyphName(name));
}

// Needs a face, whose current charmap becomes part of the key: the mapping is in the top byte and
// the charmap's number below it, so symbol pages in charmap 2 give 0x05000002 and a plain reading
// 0x04000002. Without a shared map the font fills its own table.
void CPDF_SimpleFont::FindCodesInCharmap(CodeTable<uint16_t>& glyphs, bool symbol_pages) {
  const auto find = [this, symbol_pages](CodeTable<uint16_t>& found) {
    for (uint32_t code = 0; code < kSimpleCodeCount; ++code)
      found[code] = symbol_pages ? GlyphInSymbolCharmap(code) : GlyphInCharmap(code);
  };
  PDF_SharedFace* shared = shared_face();
  const uint32_t reading = CurrentCharmapNumber();
  const CodeMapping mapping =
      symbol_pages ? CodeMapping::kSymbolCharmapCodes : CodeMapping::kCharmapCodes;
  const PDF_ProgramCodeMap* map =
      shared ? shared->CodeMap(static_cast<uint32_t>(mapping) << 24 | reading, nullptr, nullptr,
                               [&](PDF_ProgramCodeMap& made) { find(made.glyphs); })
             : nullptr;
  if (map) {
    glyphs = map->glyphs;
  } else {
    find(glyphs);
  }
}

uint32_t CPDF_SimpleFont::CurrentCharmapNumber() const {
  const FT_CharMap charmap = font_.face()->charmap;
  if (!charmap) return 0;
  PDF_SharedFace* shared = shared_face();
  return (shared ? shared->CharmapIndex(charmap) : FT_Get_Charmap_Index(charmap)) + 1;
}

// An Encoding that the font's own object holds is the font's alone; one held apart may be named
// by many fonts.
const CPDF_Object* CPDF_SimpleFont::SharedDifferences() const {
  if (differences_.empty()) return nullptr;
  const auto* encoding = PDF_Cast<CPDF_Dictionary>(dictionary()->GetElementValue("Encoding"));
  const CPDF_Array* differences = encoding ? encoding->GetArray("Differences") : nullptr;
  if (!differences || !PDF_LivesWithDocument(*differences)) return nullptr;
  const auto outermost = [](const CPDF_Object* object) {
    while (object->container()) object = object->container();
    return object;
  };
  return outermost(differences) != outermost(dictionary()) ? differences : nullptr;
}

uint16_t CPDF_SimpleFont::GlyphInCharmap(uint32_t value) const {
  return static_cast<uint16_t>(FT_Get_Char_Index(font_.face(), value));
}

uint16_t CPDF_SimpleFont::GlyphNamed(const char* name) const {
  return static_cast<uint16_t>(KV_GlyphNamed(font_.face(), name));
}

// For code 0x41 the tries are 0x0041, 0xF041, 0xF141 and 0xF241, and the first glyph found wins.
uint16_t CPDF_SimpleFont::GlyphInSymbolCharmap(uint32_t code) const {
  // ISO 32000-1, 9.6.6.4.
  for (const uint32_t page : {0x0000, 0xF000, 0xF100, 0xF200}) {
    if (const uint16_t glyph = GlyphInCharmap(page + code)) return glyph;
  }
  return 0;
}

// False may come after glyphs_ has been overwritten with zeros, so a caller that goes on to
// another way must map every code anew.
bool CPDF_SimpleFont::MapThroughSymbolCharmap() {
  if (!SelectCharmap(kWindowsSymbolCharmap)) return false;
  FindCodesInCharmap(glyphs_, /*symbol_pages=*/true);
  return HasAnyGlyph();
}

// Only 0 counts as missing, so a slot that still holds kUnmappedGlyph makes this true; ask once a
// lookup has filled the table.
bool CPDF_SimpleFont::HasAnyGlyph() const {
  return std::any_of(glyphs_.begin(), glyphs_.end(), [](uint16_t glyph) { return glyph != 0; });
}
