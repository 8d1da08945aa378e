// Fonts with one glyph for each one-byte code (ISO 32000-1, 9.6).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>

#include "core/memory/heap_array.h"
#include "pdf/font/encodings.h"
#include "pdf/font/font.h"
#include "pdf/font/font_program.h"

class CPDF_Array;
class CPDF_Object;

// All four are -1 until the glyph has been measured.
struct PDF_GlyphBox {
  int16_t left = -1;
  int16_t top = -1;
  int16_t right = -1;
  int16_t bottom = -1;
};

class CPDF_SimpleFont : public CPDF_Font {
 public:
  PDF_FontEncoding base_encoding() const { return base_encoding_; }

  bool HasUnicodeEncoding() const override;
  int32_t GlyphOfCharCode(uint32_t code, bool* vertical_substitute = nullptr,
                          bool* from_fallback = nullptr) override;

  // These three read a code above 255 as 0.
  int32_t CharWidth(uint32_t code, int32_t level = 0) override;
  void CharBox(uint32_t code, CKV_Rect& box, int32_t level = 0) override;
  void CharExtentBox(uint32_t code, CKV_Rect& box) override;

  uint32_t UnicodeOfCharCode(uint32_t code) const override { return unicodes_[code & 0xFF]; }
  bool UnicodesOfCharCode(uint32_t, CKV_WideString&) const override { return false; }
  uint32_t CharCodeOfUnicode(uint32_t unicode) const override {
    return PDF_FindCodeInTable(unicodes_, unicode);
  }

 protected:
  template <typename T>
  using CodeTable = std::array<T, kSimpleCodeCount>;

  static constexpr uint16_t kUnmappedGlyph = 0xFFFF;
  static constexpr int16_t kUnknownWidth = -1;
  static constexpr uint8_t kSpaceCode = ' ';
  static constexpr CKV_ByteStringView kNotdef = ".notdef";

  explicit CPDF_SimpleFont(PDF_FontType type);

  // Fills the glyph and Unicode tables. It is called with a face, and under the graphics lock.
  virtual void LoadGlyphMap() = 0;

  // The load of a font that has a face.
  bool LoadShared();

  // Reads the Encoding entry, which may be null, into the base encoding and the differences.
  void LoadEncoding(const CPDF_Object* encoding, bool embedded, bool sfnt);

  const char* NameOf(uint32_t code) const {
    return PDF_GlyphNameOfCode(base_encoding_, differences_, code);
  }
  const char* DifferenceOf(uint32_t code) const {
    return PDF_GlyphNameOfCode(PDF_FontEncoding::kBuiltin, differences_, code);
  }

  // The ways of mapping codes that MapCodes keeps apart.
  enum class CodeMapping : uint32_t {
    kTrueTypeText,
    kTrueTypeSymbols,
    kType1Text,
    kType1Symbols,
    kCharmapCodes,
    kSymbolCharmapCodes,
    kTrueTypeNamedSymbols,
    kTrueTypeUnicodeSymbols,
    kType1SfntText,
  };

  // Maps every code by `map_code(code, differences)`, which sets the code's glyph and Unicode
  // value from its names in the base encoding and in `differences`, and from nothing else but the
  // program, the mapping, `reading` (a few bits that the mapping has read of the face and the
  // dictionary) and `source`, an object of the dictionary, or null. What the base encoding alone
  // gives is mapped once for all the fonts of a program that map it alike, with no differences;
  // each font maps the codes of its own differences, and every code when its source may die
  // before the document. Differences that fonts share (SharedDifferences, named by a font before)
  // are mapped with the base encoding, once for all the fonts that name them. The tables are as the
  // constructor left them, or as steps that follow from the program and `reading` alone did.
  template <typename MapCode>
  void MapCodes(CodeMapping mapping, uint32_t reading, const CPDF_Object* source,
                MapCode&& map_code);

  // The Differences array when it lives with the document apart from the font's own object, so
  // that other fonts may name it as well; else null.
  const CPDF_Object* SharedDifferences() const;

  // The number of the face's current charmap in its list from 1, or 0 for none, for the reading
  // of a mapping that looks codes up in whichever charmap a font finds current. A face has fewer
  // than 2^16 charmaps.
  uint32_t CurrentCharmapNumber() const;

  // Sets the glyph of each code as GlyphInCharmap finds it in the face's current charmap or, with
  // `symbol_pages`, as GlyphInSymbolCharmap does. The fonts of a program read each charmap once.
  void FindCodesInCharmap(CodeTable<uint16_t>& glyphs, bool symbol_pages = false);

  // Sets the code's Unicode value to that of a glyph name.
  void SetUnicodeByName(uint32_t code, const char* name);

  // Lookups in the face, in its current charmap where they need one. 0 is no glyph.
  uint16_t GlyphInCharmap(uint32_t value) const;
  uint16_t GlyphNamed(const char* name) const;
  uint16_t GlyphInSymbolCharmap(uint32_t code) const;

  // Maps every code through the face's Windows symbol charmap; false when that gives no glyph.
  bool MapThroughSymbolCharmap();
  bool HasAnyGlyph() const;

  PDF_FontEncoding base_encoding_ = PDF_FontEncoding::kBuiltin;
  HeapArray<CKV_ByteString> differences_;  // by code; empty without a Differences array
  PDF_UnicodeTable unicodes_ = {};
  CodeTable<uint16_t> glyphs_;
  CodeTable<int16_t> widths_;

 private:
  void LoadWidths(const CPDF_Array& widths, const CPDF_Dictionary* descriptor);
  void LoadDifferences(const CPDF_Array& differences);
  void LoadSubstituteFace();
  bool HasOneWidth() const;
  void MapLowerCaseToCapitals();

  void MeasureChar(uint8_t code);
  void BorrowSpaceMetrics(uint8_t code);
  void FitWidthAndBox(uint8_t code, int32_t advance);
  CKV_Rect MeasuredBox(const CodeTable<PDF_GlyphBox>& boxes, uint32_t code);

  std::bitset<kSimpleCodeCount> measured_;
  CodeTable<PDF_GlyphBox> glyph_boxes_;
  CodeTable<PDF_GlyphBox> extent_boxes_;
  bool has_widths_ = false;
  int32_t first_char_ = 0;
  int32_t last_char_ = 0;
};

template <typename MapCode>
void CPDF_SimpleFont::MapCodes(CodeMapping mapping, uint32_t reading, const CPDF_Object* source,
                               MapCode&& map_code) {
  const CPDF_Object* shared_differences = shared_face() ? SharedDifferences() : nullptr;
  if (shared_differences && !shared_face()->NamedBefore(shared_differences))
    shared_differences = nullptr;
  const std::span<const CKV_ByteString> in_map = shared_differences
                                                     ? std::span<const CKV_ByteString>(differences_)
                                                     : std::span<const CKV_ByteString>();
  const auto base_map = [&](PDF_ProgramCodeMap& map) {
    for (uint32_t code = 0; code < kSimpleCodeCount; ++code) map_code(code, in_map);
    map.glyphs = glyphs_;
    map.unicodes = unicodes_;
  };
  const uint32_t key = static_cast<uint32_t>(mapping) << 24 | reading;
  const bool shared = shared_face() && (!source || PDF_LivesWithDocument(*source));
  const PDF_ProgramCodeMap* map =
      shared ? shared_face()->CodeMap(key, source, shared_differences, base_map) : nullptr;
  for (uint32_t code = 0; code < kSimpleCodeCount; ++code) {
    const bool own_name =
        !shared_differences && code < differences_.size() && !differences_[code].IsEmpty();
    if (map && !own_name) {
      glyphs_[code] = map->glyphs[code];
      unicodes_[code] = map->unicodes[code];
    } else {
      glyphs_[code] = kUnmappedGlyph;  // as the base map may have left it
      unicodes_[code] = 0;
      map_code(code, std::span<const CKV_ByteString>(differences_));
    }
  }
}
