#include "graphics/fonts/font_engine.h"

#include FT_LCD_FILTER_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "core/containers/byte_string_map.h"
#include "core/streams/stream.h"
#include "graphics/fonts/charstring_work.h"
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

// One byte a glyph, after the count, in the face's client data: whether the count found a glyph
// too costly to load, and whether the engine failed to load it in font units or scaled. A load
// that failed once fails again at once, never at the engine's cost each time it is shown.
// Beside them, the names of its glyphs once a glyph is asked for by name.
struct GlyphNames;
struct GlyphMarks {
  static constexpr uint8_t kCostly = 1, kFailedUnscaled = 2, kFailedScaled = 4;
  uint32_t count;
  bool any_failed;
  GlyphNames* names;
  uint8_t marks[1];
};

// The engine reads every name of a face again at each search by name, so a face that many fonts
// share reads them once: the first glyph of each name, as the engine's search finds it. A name too
// long to read whole, or a lack of memory, leaves the searches to the engine.
struct GlyphNames : public CKV_Object {
  CKV_MapByteStringTemplate<uint32_t> glyphs;
  bool complete = false;
};

void FreeGlyphMarks(void* face) {
  auto* marks = static_cast<GlyphMarks*>(static_cast<FT_Face>(face)->generic.data);
  if (marks) delete marks->names;
  KV_Free(marks);
}

GlyphMarks* MakeGlyphMarks(uint32_t count) {
  auto* marks = static_cast<GlyphMarks*>(KV_Alloc(offsetof(GlyphMarks, marks) + count, 0));
  if (!marks) return nullptr;
  marks->count = count;
  marks->any_failed = false;
  marks->names = nullptr;
  std::fill_n(marks->marks, count, uint8_t{0});
  return marks;
}

// The face's marks, made if need be; null without memory.
GlyphMarks* MarksOf(FT_Face face) {
  if (!face->generic.data) {
    face->generic.data =
        MakeGlyphMarks(static_cast<uint32_t>(std::max<FT_Long>(face->num_glyphs, 0)));
    if (face->generic.data) face->generic.finalizer = FreeGlyphMarks;
  }
  return static_cast<GlyphMarks*>(face->generic.data);
}

// Null when the names cannot be kept.
const GlyphNames* NamesOf(FT_Face face) {
  GlyphMarks* marks = MarksOf(face);
  if (!marks) return nullptr;
  if (marks->names) return marks->names;
  auto names = std::make_unique<GlyphNames>();
  if (!names) return nullptr;
  std::array<char, 1024> buffer{};
  const auto count = static_cast<uint32_t>(std::max<FT_Long>(face->num_glyphs, 0));
  names->complete = true;
  for (uint32_t glyph = 0; glyph < count; ++glyph) {
    if (FT_Get_Glyph_Name(face, glyph, buffer.data(), buffer.size()) != 0) continue;
    const CKV_ByteStringView found(buffer.data());
    if (static_cast<size_t>(found.GetLength()) + 1 >= buffer.size() ||
        (!names->glyphs.Find(found) && !names->glyphs.SetAt(found, glyph))) {
      names->complete = false;
      break;
    }
  }
  if (!names->complete) names->glyphs.RemoveAll();
  marks->names = names.release();
  return marks->names;
}

// Type 1 glyphs are matched by name, since the engine orders them its own way. A glyph that the
// count did not see (the engine adds a .notdef that a font lacks) is not loaded either.
template <typename Mark>
void MarkType1Glyphs(FT_Face face, const fonts::CharstringWork& work, Mark&& mark) {
  const size_t glyphs = work.glyph_work.size();
  HeapArray<uint32_t> by_name;
  if (!by_name.Allocate(glyphs)) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(face->num_glyphs); ++i) mark(i);
    return;
  }
  auto name = [&](uint32_t glyph) {
    return std::string_view(
        reinterpret_cast<const char*>(work.names.data()) + work.name_offsets[glyph],
        work.name_offsets[glyph + 1] - work.name_offsets[glyph]);
  };
  for (uint32_t i = 0; i < glyphs; ++i) by_name[i] = i;
  std::sort(by_name.begin(), by_name.end(),
            [&](uint32_t a, uint32_t b) { return name(a) < name(b); });
  std::array<char, 256> buffer{};
  for (uint32_t i = 0; i < static_cast<uint32_t>(face->num_glyphs); ++i) {
    if (FT_Get_Glyph_Name(face, i, buffer.data(), buffer.size()) != 0) buffer[0] = 0;
    const std::string_view engine_name(buffer.data());
    const uint32_t* same = std::lower_bound(
        by_name.begin(), by_name.end(), engine_name,
        [&](uint32_t glyph, std::string_view wanted) { return name(glyph) < wanted; });
    if (same == by_name.end() || name(*same) != engine_name) {
      if (engine_name != ".notdef") mark(i);
      continue;
    }
    for (; same != by_name.end() && name(*same) == engine_name; ++same) {
      if (work.GlyphTooCostly(*same)) mark(i);
    }
  }
}

// False when there is no memory to keep them. Every glyph of a font that costs too much as a whole,
// or whose charstrings cannot be counted, is one.
bool KeepCostlyGlyphs(FT_Face face, const fonts::CharstringWork& work, bool whole_font) {
  const auto count = static_cast<uint32_t>(std::max<FT_Long>(face->num_glyphs, 0));
  GlyphMarks* costly = nullptr;
  auto mark = [&](uint32_t glyph) {
    if (glyph >= count) return true;
    if (!costly && !(costly = MakeGlyphMarks(count))) return false;
    costly->marks[glyph] = GlyphMarks::kCostly;
    return true;
  };
  bool kept = true;
  if (whole_font) {
    for (uint32_t glyph = 0; glyph < count; ++glyph) kept = mark(glyph) && kept;
  } else if (work.format == fonts::CharstringFormat::kType1) {
    MarkType1Glyphs(face, work, [&](uint32_t glyph) { kept = mark(glyph) && kept; });
  } else {
    for (size_t glyph = 0; glyph < work.glyph_work.size(); ++glyph) {
      if (work.GlyphTooCostly(glyph)) kept = mark(work.engine_index[glyph]) && kept;
    }
  }
  if (!kept) {
    KV_Free(costly);
    return false;
  }
  if (costly) {
    face->generic.data = costly;
    face->generic.finalizer = FreeGlyphMarks;
  }
  return true;
}

}  // namespace

FT_Error KV_LoadGlyph(FT_Face face, FT_UInt glyph, FT_Int32 flags) {
  if (!face) return FT_Load_Glyph(face, glyph, flags);
  const uint8_t failed =
      flags & FT_LOAD_NO_SCALE ? GlyphMarks::kFailedUnscaled : GlyphMarks::kFailedScaled;
  const auto* marks = static_cast<const GlyphMarks*>(face->generic.data);
  if (marks && glyph < marks->count && (marks->marks[glyph] & (GlyphMarks::kCostly | failed)))
    return FT_Err_Invalid_Glyph_Index;
  const FT_Error error = FT_Load_Glyph(face, glyph, flags);
  // A glyph that lacked memory may load later.
  if (error != 0 && error != FT_Err_Out_Of_Memory &&
      glyph < static_cast<FT_ULong>(face->num_glyphs)) {
    if (GlyphMarks* made = MarksOf(face)) {
      made->marks[glyph] |= failed;
      made->any_failed = true;
    }
  }
  return error;
}

void KV_ForgetFailedGlyphs(FT_Face face) {
  auto* marks = face ? static_cast<GlyphMarks*>(face->generic.data) : nullptr;
  if (!marks || !marks->any_failed) return;
  for (uint32_t glyph = 0; glyph < marks->count; ++glyph)
    marks->marks[glyph] &= GlyphMarks::kCostly;
  marks->any_failed = false;
}

FT_UInt KV_GlyphNamed(FT_Face face, const char* name) {
  if (!face || !name || !FT_HAS_GLYPH_NAMES(face)) return FT_Get_Name_Index(face, name);
  const GlyphNames* names = NamesOf(face);
  if (!names || !names->complete) return FT_Get_Name_Index(face, name);
  const uint32_t* glyph = names->glyphs.Find(CKV_ByteStringView(name));
  return glyph ? *glyph : 0;
}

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
  // Counted before the engine runs any charstring of the font.
  const std::optional<CharstringWork> work = MeasureCharstrings(data, face_index);
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  FT_Face opened = nullptr;
  const auto size = static_cast<FT_Long>(data.size());
  if (FT_New_Memory_Face(library, data.data(), size, face_index, &opened) != 0) return nullptr;
  KV_FacePtr face(opened);
  if (work && !KeepCostlyGlyphs(opened, *work, work->TooCostly(data))) return nullptr;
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
