/*
 * Walks a content's page objects depth first and lists the glyph codes of its text with their
 * origins. CollectGlyphs starts the walk, AddContent descends into forms with the matrices joined
 * on the way, and AddText turns character positions into points in the outermost content's space.
 */
#include "tests/support/pdf/glyph_list.h"

#include "pdf/page/page_objects.h"

namespace {

void AddText(const CPDF_TextObject& text, const CKV_Matrix& to_page,
             std::vector<PlacedGlyph>& glyphs) {
  CPDF_Font* font = text.text_state.GetFont();
  if (!font) return;
  CKV_Matrix matrix = text.GetTextMatrix();
  matrix.Concat(to_page);
  const std::span<const uint32_t> codes = text.char_codes();
  for (size_t i = 0; i < codes.size(); ++i) {
    // Separators sit among the codes without being glyphs, but they use up an index, so positions
    // are looked up by `i` and not by a count of glyphs.
    if (codes[i] == CPDF_TextObject::kSeparator) continue;
    PDF_Point origin;
    (font->IsVerticalWriting() ? origin.y : origin.x) = text.GetCharPosition(i);
    matrix.TransformPoint(origin.x, origin.y);
    glyphs.push_back({font, codes[i], origin});
  }
}

void AddContent(const CPDF_FormContent& content, const CKV_Matrix& to_page,
                std::vector<PlacedGlyph>& glyphs) {
  for (const auto& object : content.objects()) {
    if (const auto* text = PDF_PageObjectAs<CPDF_TextObject>(*object)) {
      AddText(*text, to_page, glyphs);
    } else if (const auto* form = PDF_PageObjectAs<CPDF_FormObject>(*object)) {
      // The form's own matrix applies first and the outer one after it, so nested forms build up
      // from the inside out.
      CKV_Matrix matrix = form->matrix;
      matrix.Concat(to_page);
      AddContent(*form->content, matrix, glyphs);
    }
  }
}

}  // namespace

std::vector<PlacedGlyph> CollectGlyphs(const CPDF_FormContent& content) {
  std::vector<PlacedGlyph> glyphs;
  AddContent(content, {}, glyphs);
  return glyphs;
}
