// The names of a face, and the style that they tell of.
#pragma once

#include "core/strings/byte_string.h"
#include "graphics/fonts/font_engine.h"

namespace fonts {

// For an sfnt face these are UTF-8, where the engine's own would be reduced to ASCII.
CKV_ByteString GetFamilyName(FT_Face face);
CKV_ByteString GetStyleName(FT_Face face);

// By the face's style flags or by its style name.
bool IsBold(FT_Face face);
bool IsItalic(FT_Face face);

}  // namespace fonts
