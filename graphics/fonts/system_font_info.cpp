/*
 * Reads whole font tables through the system font interface and turns the names in a font's 'name'
 * table into local strings.
 */
#include "graphics/fonts/system_font_info.h"

#include "graphics/fonts/name_table.h"

namespace fonts {

HeapArray<uint8_t> LoadFontData(IKV_SystemFontInfo& source, KV_FontHandle font, uint32_t tag) {
  HeapArray<uint8_t> data;
  // The first call, with an empty buffer, gets the size; the second must fill exactly that much.
  if (!data.AllocateUninitialized(source.GetFontData(font, tag, {})) ||
      source.GetFontData(font, tag, data) != data.size()) {
    return {};
  }
  return data;
}

HeapVector<CKV_ByteString> GetLocalFaceNames(IKV_SystemFontInfo& source, KV_FontHandle font) {
  HeapVector<CKV_WideString> names;
  KV_GetNameTableNames(LoadFontData(source, font, FourCC("name")), &names);
  HeapVector<CKV_ByteString> local_names;
  for (const CKV_WideString& name : names) {
    // Out of memory, the names converted so far are still returned.
    if (!local_names.Append(CKV_ByteString::FromUnicode(name))) break;
  }
  return local_names;
}

}  // namespace fonts
