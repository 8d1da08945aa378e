/*
 * Replaces the font; an unchanged one just returns the caller's use.
 */
#include "pdf/page/text_state.h"

#include <utility>

void CPDF_TextStateRef::SetFont(CPDF_Font* font) {
  PDF_FontUse use(font);
  if (font == GetFont()) return;
  if (CPDF_TextStateData* data = GetModify()) data->font = std::move(use);
}
