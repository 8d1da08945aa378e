// What is known of the predefined CMaps (ISO 32000-1, 9.7.5.2) without the CJK data package.
#pragma once

#include <cstdint>
#include <span>

#include "core/strings/string_view.h"
#include "pdf/cmap/code_space.h"
#include "pdf/cmap/collections.h"

// The CMaps that share a name but for its "-H" or "-V".
struct PDF_CMapFamily {
  const char* name;
  PDF_CharacterCollection collection;
  PDF_CMapCoding coding;
  PDF_CodeScheme scheme = PDF_CodeScheme::kTwoBytes;
  std::span<const PDF_CodeSpaceRange> ranges = {};  // the code space, or the runs of lead bytes
};

struct PDF_PredefinedCMap {
  const char* name;
  const char* ordering;
  int32_t supplement;
};

// The CJK data package is made from this list.
inline constexpr PDF_PredefinedCMap PDF_PredefinedCMapTable[] = {
#include "pdf/cmap/predefined_cmaps.inc"
};

namespace pdf {

constexpr bool IsIdentityCMapName(CKV_ByteStringView name) {
  return name == "Identity-H" || name == "Identity-V";
}

// Null for the name of a CMap of no known family.
const PDF_CMapFamily* FindCMapFamily(CKV_ByteStringView cmap_name);

}  // namespace pdf
