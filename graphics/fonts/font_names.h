// What the name of a font tells: the standard font it stands for, its family and its style.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/strings/byte_string.h"
#include "graphics/fonts/builtin_fonts.h"

namespace font_style {
inline constexpr uint32_t kBold = 1;
inline constexpr uint32_t kItalic = 2;
inline constexpr uint32_t kExtraBold = 4;
inline constexpr uint32_t kBlack = 8;
}  // namespace font_style

// Recognises a standard font or an alias of one, in any case (but Symbol only in its own), and
// replaces the name with the standard one.
KV_StandardFontIndex KV_GetStandardFontName(CKV_ByteString& name);

// Lower case, without spaces, hyphens and commas, and cut at a plus sign that is not the first.
CKV_ByteString KV_NormalizeFontName(CKV_ByteStringView name);

// The index of the style word ("Bold", "Regular"...) that begins or ends the name, or -1.
int32_t KV_GetStyleSuffix(CKV_ByteStringView name, bool at_end);

// The font_style bits that the family has by its nature.
uint32_t KV_GetHeavyFamilyStyle(CKV_ByteStringView family);

// The name under which Windows knows the family.
CKV_ByteString KV_MapScriptOrAliasName(CKV_ByteStringView family, uint32_t style);

namespace fonts {

const char* StandardFontName(KV_StandardFontIndex index);

// One of the twelve standard text fonts, spelt exactly, or kNoStandardFont.
KV_StandardFontIndex FindStandardTextFont(CKV_ByteStringView name);

// The font_style bits of a standard text font.
uint32_t StandardFontStyle(KV_StandardFontIndex index);

// A regular standard text font in the given style. The others keep the style they have.
KV_StandardFontIndex ApplyStyle(KV_StandardFontIndex index, uint32_t style);

struct ParsedFontName {
  CKV_ByteString family;
  uint32_t style = 0;
  KV_StandardFontIndex standard_font = kNoStandardFont;
  int32_t pitch_family = 0;
};

// Splits "Family,Style", "Family-Style" or "FamilyStyle". When the style makes no sense, the whole
// name is the family. The pitch and family of a font that is not standard come from the flags.
ParsedFontName ParseFontName(const CKV_ByteString& name, uint32_t font_flags);

// The text without any of the given characters.
CKV_ByteString Without(CKV_ByteStringView text, std::string_view characters);

inline bool Contains(CKV_ByteStringView text, CKV_ByteStringView part) {
  return !part.IsEmpty() && text.AsStd().find(part.AsStd()) != std::string_view::npos;
}

}  // namespace fonts
