// The glyphs of a parsed content, read off its page objects.
#pragma once

#include <cstdint>
#include <vector>

#include "pdf/font/font.h"
#include "pdf/page/form_content.h"
#include "pdf/page/graphic_states.h"

struct PlacedGlyph {
  CPDF_Font* font;
  uint32_t code;
  PDF_Point origin;  // where the pen stands, in the content's space
};

// In painting order, with those of forms.
std::vector<PlacedGlyph> CollectGlyphs(const CPDF_FormContent& content);
