// PostScript glyph names as Unicode values.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/strings/string_view.h"

// Marks the value of a name with a suffix, such as "A.swash".
inline constexpr uint32_t kGlyphNameVariant = 0x80000000;

// Knows "uniXXXX", "uXXXX" to "uXXXXXX" (upper-case digits only) and the Adobe Glyph List For New
// Fonts. Any other name gives 0.
uint32_t KV_GlyphNameToUnicode(CKV_ByteStringView name);

namespace fonts {

struct GlyphName {
  std::string_view name;
  char16_t unicode;
};

// The same rules with another list, which is sorted by name.
uint32_t GlyphNameToUnicode(CKV_ByteStringView name, std::span<const GlyphName> list);

}  // namespace fonts
