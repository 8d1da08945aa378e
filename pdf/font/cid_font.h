// Composite fonts (ISO 32000-1, 9.7): a CMap turns char codes into CIDs, which select the glyphs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/containers/ptr_map.h"
#include "core/memory/heap_array.h"
#include "pdf/cmap/collections.h"
#include "pdf/font/cid_widths.h"
#include "pdf/font/font.h"

class CKV_CTTGSUBTable;
class CPDF_CIDUnicodeTable;
class CPDF_CJKFallbackFace;
class CPDF_CMapTable;
class CPDF_StreamAccessor;
struct PDF_CIDTransform;

class CPDF_CIDFont final : public CPDF_Font {
 public:
  // Among the font's flags: the CIDs are the char codes, and belong to no known collection.
  static constexpr uint32_t kIdentityCIDsFlag = 0x200000;

  CPDF_CIDFont();
  ~CPDF_CIDFont() override;

  PDF_CharacterCollection collection() const { return collection_; }
  bool HasWidths() const { return widths_ && !widths_->empty(); }

  uint16_t CIDOfCharCode(uint32_t code) const;

  // Where the glyph's vertical origin lies from its horizontal one, and how far the pen then moves.
  void VerticalOrigin(uint16_t cid, int16_t& vx, int16_t& vy) const;
  int16_t VerticalAdvance(uint16_t cid) const;

  // How a substitute's glyph must be moved to stand for the CID; null when it serves as it is.
  const PDF_CIDTransform* FindJapan1VerticalTransform(uint16_t cid) const;

  // The glyph of `code` in the face's current charmap; in vertical writing, its vertical form. It
  // needs a face and the graphics lock.
  int32_t GlyphIndexWithVertical(uint32_t code, bool* vertical_substitute);

  bool IsVerticalWriting() const override;
  bool HasUnicodeEncoding() const override;

  uint32_t NextCharCode(std::span<const uint8_t> bytes, size_t& position) const override;
  size_t CountCharCodes(std::span<const uint8_t> bytes) const override;
  size_t AppendCharCode(PDF_CharCodeBytes& out, uint32_t code) const override;
  size_t CharCodeSize(uint32_t code) const override;

  int32_t GlyphOfCharCode(uint32_t code, bool* vertical_substitute = nullptr,
                          bool* from_fallback = nullptr) override;
  CKV_Font* FontObject(int32_t glyph) override;

  int32_t CharWidth(uint32_t code, int32_t level = 0) override;
  void CharBox(uint32_t code, CKV_Rect& box, int32_t level = 0) override;
  void CharExtentBox(uint32_t code, CKV_Rect& box) override;

  // How many glyphs of its own face the font has had the font engine measure.
  size_t measured_glyphs() const { return static_cast<size_t>(outline_boxes_.GetCount()); }

  uint32_t UnicodeOfCharCode(uint32_t code) const override;
  bool UnicodesOfCharCode(uint32_t code, CKV_WideString& text) const override;
  uint32_t CharCodeOfUnicode(uint32_t unicode) const override;
  bool UnicodeFromFontCmap(uint32_t code, uint32_t& unicode) override;

 private:
  struct Boxes {
    CKV_Rect glyph;
    CKV_Rect extent;
  };

  bool LoadFont() override;
  bool WantsBareCff(const CPDF_Dictionary& descriptor) const override;
  bool LoadTrueTypeAsCID();
  bool LoadCMap();
  PDF_Shared<CPDF_CMapTable> LoadEmbeddedCMap(const CPDF_Stream& stream) const;
  void LoadCollection(const CPDF_Dictionary& descendant);
  void SelectEmbeddedCharmap();
  void KeepCharmap();
  void LoadSubstituteFace();
  void LoadCIDToGIDMap(const CPDF_Dictionary& dictionary);
  PDF_Shared<CPDF_StreamAccessor> LoadCIDToGIDStream(const CPDF_Stream& stream) const;
  void LoadVerticalMetrics(const CPDF_Dictionary& descendant);

  int32_t WidthOfCID(uint16_t cid) const;
  Boxes CachedCharBoxes(uint32_t code);
  Boxes ComputeCharBoxes(uint32_t code);
  Boxes MeasureGlyph(uint32_t code, int32_t glyph, bool from_fallback);
  std::optional<CKV_Rect> OutlineBox(uint32_t glyph);

  bool HasUnicodeTable() const;
  int32_t EmbeddedGlyph(uint32_t code, bool* vertical_substitute);
  int32_t SubstituteGlyph(uint32_t code, bool* vertical_substitute, bool* from_fallback);
  uint32_t SubstituteUnicode(uint32_t code, uint16_t cid);
  int32_t GlyphInAnyCharmap(uint32_t code, uint32_t unicode, bool* vertical_substitute);
  int32_t CourierStdGlyph(uint32_t code) const;
  bool EnsureGsubTable();
  void BuildGlyphUnicodes();

  // Never null once the font has loaded. A predefined CMap belongs to the CMap manager.
  const CPDF_CMapTable* cmap_ = nullptr;
  PDF_Shared<CPDF_CMapTable> own_cmap_;  // from a stream, which other fonts may share
  const CPDF_CIDUnicodeTable* unicode_table_ = nullptr;
  PDF_CharacterCollection collection_ = PDF_CharacterCollection::kUnknown;

  // The charmap of the face that the load chose. Other fonts may share the face and choose another.
  FT_CharMap charmap_ = nullptr;

  bool cid_font_type0_ = false;
  bool courier_std_ = false;
  bool identity_gids_ = false;
  PDF_Shared<CPDF_StreamAccessor> cid_to_gid_;

  bool half_width_ascii_ = false;  // a Chinese TrueType font, whose Widths are not read
  int16_t default_width_ = 1000;
  int16_t default_vertical_origin_ = 880;
  int16_t default_vertical_advance_ = -1000;
  PDF_Shared<PDF_CIDWidths> widths_;
  PDF_Shared<PDF_CIDWidths> vertical_widths_;

  // Every code that has been measured, and the outline of every glyph of the font's own face, which
  // many codes may share: each is measured once.
  CKV_MapPtrTemplate<uint32_t, Boxes> boxes_;
  CKV_MapPtrTemplate<uint32_t, std::optional<CKV_Rect>> outline_boxes_;
  std::unique_ptr<CPDF_CJKFallbackFace> fallback_;
  const CKV_CTTGSUBTable* gsub_ = nullptr;  // the shared face's, or the font's own
  std::unique_ptr<CKV_CTTGSUBTable> own_gsub_;
  HeapArray<std::optional<uint32_t>> glyph_unicodes_;
};

// Null for null and for another kind of font.
inline CPDF_CIDFont* PDF_AsCIDFont(CPDF_Font* font) {
  return font && font->type() == PDF_FontType::kCID ? static_cast<CPDF_CIDFont*>(font) : nullptr;
}
