#include "graphics/fonts/glyph_names.h"

#include <algorithm>
#include <optional>

namespace {

using fonts::GlyphName;

constexpr GlyphName kGlyphList[] = {
#include "graphics/fonts/glyph_list.inc"
};

// The value of a name made of the prefix and four to `max_digits` hexadecimal digits.
std::optional<uint32_t> SpelledValue(std::string_view name, std::string_view prefix,
                                     size_t max_digits) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  if (name.size() < 4 || name.size() > max_digits) return std::nullopt;
  uint32_t value = 0;
  for (const char c : name) {
    const size_t digit = kDigits.find(c);
    if (digit == kDigits.npos) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return value;
}

uint32_t BaseNameToUnicode(std::string_view name, std::span<const GlyphName> list) {
  if (const auto value = SpelledValue(name, "uni", 4)) return *value;
  if (const auto value = SpelledValue(name, "u", 6)) return *value;
  const auto entry = std::lower_bound(
      list.begin(), list.end(), name,
      [](const GlyphName& candidate, std::string_view wanted) { return candidate.name < wanted; });
  return entry != list.end() && entry->name == name ? entry->unicode : 0;
}

}  // namespace

uint32_t KV_GlyphNameToUnicode(CKV_ByteStringView name) {
  return fonts::GlyphNameToUnicode(name, kGlyphList);
}

uint32_t fonts::GlyphNameToUnicode(CKV_ByteStringView glyph_name, std::span<const GlyphName> list) {
  const std::string_view name = glyph_name.AsStd();
  const size_t dot = name.find('.', 1);
  return BaseNameToUnicode(name.substr(0, dot), list) | (dot == name.npos ? 0 : kGlyphNameVariant);
}
