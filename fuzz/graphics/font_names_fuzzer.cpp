// The input as a 'name' table, and its start as the name of a font and of a glyph.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/fonts/font.h"
#include "graphics/fonts/glyph_names.h"
#include "graphics/fonts/name_table.h"
#include "graphics/fonts/sfnt/file_layout.h"
#include "graphics/graphics_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KV_CreateGraphicsModule();
  const std::span table(data, size);
  HeapVector<CKV_WideString> names;
  KV_GetNameTableNames(table, &names);
  KV_GetMacRomanName(table, sfnt::kPostScriptName);
  fonts::GetPreferredName(table, sfnt::kFamilyName);

  const CKV_ByteStringView name = CKV_ByteStringView(table).Left(64);
  KV_GlyphNameToUnicode(name);
  // Every name has some substitute.
  if (!CKV_Font().LoadSubstitute(name, size % 2, 0, 0, 0, 0)) std::abort();
  return 0;
}
