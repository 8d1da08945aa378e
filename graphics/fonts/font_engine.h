// The font engine, FreeType, and owners of its objects. Every call into it is made under the
// graphics module's lock; the functions and owners here take that lock themselves.
#pragma once

// clang-format off
#include <ft2build.h>
#include FT_FREETYPE_H
// clang-format on

#include <cstdint>
#include <memory>
#include <span>

#include "core/memory/heap_array.h"
#include "core/memory/memory.h"

class IKV_FileRead;

struct KV_FontEngineReleaser {
  void operator()(FT_Library library) const;
  void operator()(FT_Face face) const;
};

using KV_FontLibraryPtr = std::unique_ptr<FT_LibraryRec_, KV_FontEngineReleaser>;
using KV_FacePtr = std::unique_ptr<FT_FaceRec, KV_FontEngineReleaser>;

// Loads a glyph in font units.
inline constexpr FT_Int32 kLoadUnscaled = FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;

// FT_Load_Glyph, except that a glyph whose outline costs too much to draw (found before the
// face was opened) answers as a glyph that the engine cannot load, and so does a glyph that the
// engine failed to load before, in font units or scaled as asked now.
FT_Error KV_LoadGlyph(FT_Face face, FT_UInt glyph, FT_Int32 flags);

// After a change of the face's design, which a glyph may load in where it failed before.
void KV_ForgetFailedGlyphs(FT_Face face);

// FT_Get_Name_Index: the first glyph of the name, or 0. The face's names are read at the first
// search and kept with it, for every font that shares the face.
FT_UInt KV_GlyphNamed(FT_Face face, const char* name);

// Opens a face that reads the file as it needs to. The file and the stream record that is handed
// out must outlive the face. A failure changes neither output.
bool KV_OpenStreamFace(FT_Library library, KV_FacePtr* face, IKV_FileRead* file,
                       HeapPtr<FT_StreamRec>* stream, int32_t face_index);

namespace fonts {

// An engine for the font formats of PDF alone, without an auto-hinter. Null on failure.
KV_FontLibraryPtr CreateFontLibrary();

// The data must outlive the face. Null on failure. Of a CFF or Type 1 font, a glyph that costs too
// much to draw fails to load, and so does every glyph when they together cost too much.
KV_FacePtr OpenMemoryFace(FT_Library library, std::span<const uint8_t> data, int32_t face_index);

// Empty when the face has no such table.
HeapArray<uint8_t> LoadSfntTable(FT_Face face, uint32_t tag);

inline std::span<const FT_CharMap> Charmaps(FT_Face face) {
  return {face->charmaps, static_cast<size_t>(face->num_charmaps)};
}

}  // namespace fonts
