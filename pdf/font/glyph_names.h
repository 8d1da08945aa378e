// The Unicode values of the glyph names in PDF encodings. Each function answers 0 for a name that
// it does not know.
#pragma once

#include <cstdint>

#include "core/strings/string_view.h"
#include "graphics/fonts/glyph_names.h"

// Knows "uniXXXX", "uXXXX" to "uXXXXXX", the whole Adobe Glyph List and the names of ZapfDingbats,
// each also with a suffix such as ".sc"; and then what PDF_LookupGlyphNameTable knows.
uint32_t PDF_UnicodeFromGlyphName(CKV_ByteStringView name);

// Knows some names that fonts use although the Adobe Glyph List lacks them.
uint32_t PDF_LookupGlyphNameTable(CKV_ByteStringView name);

// The graphics layer's answer, from its shorter list and with its mark for a suffix.
inline uint32_t PDF_GlyphNameToUnicodeRaw(CKV_ByteStringView name) {
  return KV_GlyphNameToUnicode(name);
}
