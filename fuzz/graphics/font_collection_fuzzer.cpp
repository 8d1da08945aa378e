// The input as a font file or collection, offered to the mapper and put into the face cache.
#include <cstdint>
#include <span>

#include "core/byte_reader.h"
#include "graphics/fonts/charsets.h"
#include "graphics/fonts/face_names.h"
#include "graphics/fonts/font_manager.h"
#include "tests/support/graphics/font_file_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FontFileList files;
  files.Add({data, data + size});
  CKV_FontManager manager;
  manager.mapper()->SetFontEnumerator(&files);
  manager.mapper()->MatchFontFiles(kNormalWeight, false, kJapaneseCharset, 0, "Sample");

  HeapArray<uint8_t> collection;
  if (!collection.Assign({data, size})) return 0;
  FT_Face first = manager.AddCachedTTCFace(0, std::move(collection), 0);
  // Each of the first words, as a font's offset.
  ByteReader in({data, size});
  for (uint32_t offset; in.position() < 96 && in.ReadBE(offset);) {
    FT_Face face = manager.GetCachedTTCFace(static_cast<uint32_t>(size), 0, offset);
    if (face) fonts::GetFamilyName(face);
    manager.ReleaseFace(face);
  }
  manager.ReleaseFace(first);
  return 0;
}
