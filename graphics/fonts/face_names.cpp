/*
 * Picks a face's family and style names from its 'name' table by trying name identifiers in order
 * of preference, and falls back to the engine's own name when none yields text. The bold and
 * italic tests build on this: they ask the style flags first and search the style name when the
 * flag is not set.
 */
#include "graphics/fonts/face_names.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <initializer_list>

#include "graphics/fonts/name_table.h"
#include "graphics/fonts/sfnt/file_layout.h"
#include "graphics/graphics_module.h"

namespace fonts {
namespace {

// Whether the font declares that its ordinary names follow the weight/width/slope model, which
// makes separate names for that model meaningless.
bool HasOnlyWwsNames(FT_Face face) {
  constexpr FT_UShort kWwsSelection = 0x100;
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  return os2 && (os2->fsSelection & kWwsSelection);
}

CKV_ByteString FirstName(FT_Face face, std::initializer_list<sfnt::NameId> name_ids,
                         const char* fallback) {
  const HeapArray<uint8_t> table = LoadSfntTable(face, FourCC("name"));
  for (const sfnt::NameId id : name_ids) {
    const bool is_wws = id == sfnt::kWwsFamilyName || id == sfnt::kWwsStyleName;
    // The font's OS/2 selection bits are consulted just for the two WWS identifiers; a face
    // without that table keeps them as candidates.
    if (is_wws && HasOnlyWwsNames(face)) continue;
    if (CKV_ByteString name = GetPreferredName(table, id); !name.IsEmpty()) return name;
  }
  return fallback;
}

bool HasStyle(FT_Face face, FT_Long flag, std::initializer_list<const char*> words) {
  if (face->style_flags & flag) return true;
  // Lower-casing lets the lower-case words match any capitalisation, and the search accepts a word
  // anywhere in the name: "SemiBold" becomes "semibold" and counts as bold.
  CKV_ByteString style = GetStyleName(face);
  style.MakeLower();
  return std::any_of(words.begin(), words.end(),
                     [&](const char* word) { return style.Find(word) >= 0; });
}

}  // namespace

CKV_ByteString GetFamilyName(FT_Face face) {
  return FirstName(face, {sfnt::kFamilyName, sfnt::kWwsFamilyName, sfnt::kTypographicFamilyName},
                   face->family_name);
}

CKV_ByteString GetStyleName(FT_Face face) {
  return FirstName(face, {sfnt::kStyleName, sfnt::kTypographicStyleName, sfnt::kWwsStyleName},
                   face->style_name);
}

bool IsBold(FT_Face face) { return HasStyle(face, FT_STYLE_FLAG_BOLD, {"bold", "black"}); }

bool IsItalic(FT_Face face) { return HasStyle(face, FT_STYLE_FLAG_ITALIC, {"italic"}); }

}  // namespace fonts
