// Fonts whose glyphs are content streams (ISO 32000-1, 9.6.5).
#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/matrix.h"
#include "pdf/font/simple_font.h"

class CPDF_FormContent;

// The content parser fills in all but the form, with the operands of d0 or d1 times 1000. The font
// then brings the width and the box into thousandths of text space.
struct CPDF_Type3Glyph : CKV_Object {
  CPDF_Type3Glyph();
  ~CPDF_Type3Glyph();

  bool colored = false;           // declared with d0, or not at all
  bool missing_resource = false;  // the procedure selected a font that its resources lack
  int32_t width = 0;
  CKV_Rect box;
  std::unique_ptr<CPDF_FormContent> form;  // null when the procedure draws nothing
};

class CPDF_Type3Font final : public CPDF_SimpleFont {
 public:
  // Content at this nesting level, or deeper, gets no glyphs.
  static constexpr int32_t kMaxLevel = 4;

  CPDF_Type3Font() : CPDF_SimpleFont(PDF_FontType::kType3) {}

  const CKV_Matrix& font_matrix() const { return font_matrix_; }

  // Content that selects the font calls these two. Its resources serve a font that has none.
  void SetPageResources(CPDF_Dictionary* resources);
  void CheckMetrics(int32_t level);

  // Parses the code's procedure on first use. Null without one, and while it is being parsed. A
  // glyph that missed a resource is replaced by a later call; any other lives as long as the font.
  CPDF_Type3Glyph* LoadGlyph(uint32_t code, int32_t level);

  int32_t CharWidth(uint32_t code, int32_t level = 0) override;
  int32_t GlyphWidthFromFontFile(uint32_t code) override { return CharWidth(code); }
  void CharBox(uint32_t code, CKV_Rect& box, int32_t level = 0) override;
  void CharExtentBox(uint32_t code, CKV_Rect& box) override { CharBox(code, box); }

 private:
  struct Slot {
    std::unique_ptr<CPDF_Type3Glyph> glyph;
    bool loading = false;
  };

  bool LoadFont() override;
  void LoadGlyphMap() override {}

  void LoadFontBox(const CPDF_Array& box);
  void LoadScaledWidths(const CPDF_Array& widths);
  void LoadUnicodes();
  std::unique_ptr<CPDF_Type3Glyph> ParseGlyph(uint32_t code, int32_t level);

  CKV_Matrix font_matrix_;
  CodeTable<int32_t> scaled_widths_ = {};  // 0 where the procedure decides
  CPDF_Dictionary* char_procs_ = nullptr;
  CPDF_Dictionary* font_resources_ = nullptr;
  CPDF_Dictionary* page_resources_ = nullptr;
  CodeTable<Slot> slots_;
};

// Null for null and for another kind of font.
inline CPDF_Type3Font* PDF_AsType3Font(CPDF_Font* font) {
  return font && font->type() == PDF_FontType::kType3 ? static_cast<CPDF_Type3Font*>(font)
                                                      : nullptr;
}
