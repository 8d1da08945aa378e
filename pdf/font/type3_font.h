// Fonts whose glyphs are content streams (ISO 32000-1, 9.6.5).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "core/containers/ptr_map.h"
#include "core/geometry/matrix.h"
#include "pdf/font/simple_font.h"

class CPDF_FormContent;
class PDF_FormRecursionSet;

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

  // Content that selects the font calls these two. Its resources serve a font that has none. The
  // metrics that the font lacks are completed from its glyphs when they are first asked for, as
  // content at the level of the first selection would.
  void SetPageResources(CPDF_Dictionary* resources);
  void CheckMetrics(int32_t level);

  // Parses the code's procedure on first use; codes that name one procedure share its glyph. Null
  // without one, and while it is being parsed. A glyph that missed a resource is parsed again
  // when it is asked for with resources that it has not been parsed with, a few times at most;
  // any other lives as long as the font, and so does a procedure that gave no glyph.
  CPDF_Type3Glyph* LoadGlyph(uint32_t code, int32_t level);

  // The forms that the content which shows the font is running, with its page's allowance, which
  // pays for the procedures that the font parses meanwhile. Null: a procedure is read on its own.
  PDF_FormRecursionSet* SetRunningForms(PDF_FormRecursionSet* running) {
    return std::exchange(running_forms_, running);
  }

  // How many times procedures have been parsed.
  size_t glyphs_parsed() const { return glyphs_parsed_; }

  int32_t CharWidth(uint32_t code, int32_t level = 0) override;
  int32_t GlyphWidthFromFontFile(uint32_t code) override { return CharWidth(code); }
  void CharBox(uint32_t code, CKV_Rect& box, int32_t level = 0) override;
  void CharExtentBox(uint32_t code, CKV_Rect& box) override { CharBox(code, box); }

 private:
  static constexpr int32_t kMaxParsesAgain = 4;

  struct Slot {
    std::unique_ptr<CPDF_Type3Glyph> glyph;
    bool loading = false;
    bool parsed = false;
    const CPDF_Dictionary* parsed_with = nullptr;  // the resources of the last parse
    int32_t parses_again = 0;
  };

  bool LoadFont() override;
  void LoadGlyphMap() override {}
  void CompleteMetrics() override;

  void LoadFontBox(const CPDF_Array& box);
  void LoadScaledWidths(const CPDF_Array& widths);
  void LoadUnicodes();
  const CPDF_Stream* ProcedureOf(uint32_t code);
  CPDF_Dictionary* GlyphResources() const;
  bool MayParse() const;
  bool MayParseAgain(const Slot& slot) const;
  std::unique_ptr<CPDF_Type3Glyph> ParseGlyph(Slot& slot, const CPDF_Stream& procedure,
                                              int32_t level);

  CKV_Matrix font_matrix_;
  CodeTable<int32_t> scaled_widths_ = {};  // 0 where the procedure decides
  CPDF_Dictionary* char_procs_ = nullptr;
  CPDF_Dictionary* font_resources_ = nullptr;
  CPDF_Dictionary* page_resources_ = nullptr;
  PDF_FormRecursionSet* running_forms_ = nullptr;
  CodeTable<std::optional<const CPDF_Stream*>> procedures_;  // by code, once looked up
  CKV_MapPtrTemplate<const CPDF_Stream*, Slot> slots_;       // by procedure
  std::optional<int32_t> metrics_level_;
  bool metrics_complete_ = false;
  size_t glyphs_parsed_ = 0;
};

// Null for null and for another kind of font.
inline CPDF_Type3Font* PDF_AsType3Font(CPDF_Font* font) {
  return font && font->type() == PDF_FontType::kType3 ? static_cast<CPDF_Type3Font*>(font)
                                                      : nullptr;
}

// While it lives, the procedures that a Type 3 font parses are read as part of the running forms'
// page. Any other font is left alone.
class [[nodiscard]] PDF_Type3Reading {
 public:
  PDF_Type3Reading(CPDF_Font* font, PDF_FormRecursionSet& running)
      : font_(PDF_AsType3Font(font)), outer_(font_ ? font_->SetRunningForms(&running) : nullptr) {}
  PDF_Type3Reading(const PDF_Type3Reading&) = delete;
  PDF_Type3Reading& operator=(const PDF_Type3Reading&) = delete;
  ~PDF_Type3Reading() {
    if (font_) font_->SetRunningForms(outer_);
  }

 private:
  CPDF_Type3Font* const font_;
  PDF_FormRecursionSet* const outer_;
};
