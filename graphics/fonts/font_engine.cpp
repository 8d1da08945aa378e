#include "graphics/fonts/font_engine.h"

#include FT_LCD_FILTER_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

#include "core/streams/stream.h"
#include "graphics/graphics_module.h"

namespace {

constexpr FT_UInt kPixelsPerEm = 64;

constexpr const char* kUnwantedModules[] = {"autofitter", "bdf", "pcf",  "pfr",   "type42",
                                            "winfonts",   "sdf", "bsdf", "ot-svg"};

// A count of 0 is a seek, for which 0 means success.
FT_ULong ReadStream(FT_Stream stream, FT_ULong offset, FT_Byte* buffer, FT_ULong count) {
  if (count == 0 || offset >= stream->size) return 0;
  count = std::min(count, stream->size - offset);
  auto* file = static_cast<IKV_FileRead*>(stream->descriptor.pointer);
  return file->ReadBlock(buffer, static_cast<int64_t>(offset), count) ? count : 0;
}

}  // namespace

void KV_FontEngineReleaser::operator()(FT_Library library) const {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  FT_Done_FreeType(library);
}

void KV_FontEngineReleaser::operator()(FT_Face face) const {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  FT_Done_Face(face);
}

bool KV_OpenStreamFace(FT_Library library, KV_FacePtr* face, IKV_FileRead* file,
                       HeapPtr<FT_StreamRec>* stream, int32_t face_index) {
  const int64_t size = file ? file->GetSize() : 0;
  if (face_index < 0 || size <= 0 || size > INT32_MAX) return false;
  HeapPtr<FT_StreamRec> record(static_cast<FT_Stream>(KV_AllocArray(1, sizeof(FT_StreamRec))));
  if (!record) return false;
  *record = {};
  record->size = static_cast<FT_ULong>(size);
  record->descriptor.pointer = file;
  record->read = ReadStream;

  FT_Open_Args arguments = {};
  arguments.flags = FT_OPEN_STREAM;
  arguments.stream = record.get();
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  FT_Face opened = nullptr;
  if (FT_Open_Face(library, &arguments, face_index, &opened) != 0) return false;
  // A face that refuses the size still serves for unscaled metrics.
  FT_Set_Pixel_Sizes(opened, 0, kPixelsPerEm);
  face->reset(opened);
  *stream = std::move(record);
  return true;
}

namespace fonts {

KV_FontLibraryPtr CreateFontLibrary() {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  for (const char* name : kUnwantedModules) {
    if (FT_Module unwanted = FT_Get_Module(library, name)) FT_Remove_Module(library, unwanted);
  }
  FT_Library_SetLcdFilter(library, FT_LCD_FILTER_DEFAULT);
  return KV_FontLibraryPtr(library);
}

KV_FacePtr OpenMemoryFace(FT_Library library, std::span<const uint8_t> data, int32_t face_index) {
  if (face_index < 0 || data.empty() || data.size() > INT32_MAX) return nullptr;
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  FT_Face opened = nullptr;
  const auto size = static_cast<FT_Long>(data.size());
  if (FT_New_Memory_Face(library, data.data(), size, face_index, &opened) != 0) return nullptr;
  KV_FacePtr face(opened);
  if (FT_Set_Pixel_Sizes(opened, kPixelsPerEm, kPixelsPerEm) != 0) return nullptr;
  return face;
}

HeapArray<uint8_t> LoadSfntTable(FT_Face face, uint32_t tag) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  HeapArray<uint8_t> table;
  FT_ULong size = 0;
  if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &size) != 0 || !table.AllocateUninitialized(size) ||
      FT_Load_Sfnt_Table(face, tag, 0, table.data(), &size) != 0) {
    return {};
  }
  return table;
}

}  // namespace fonts
