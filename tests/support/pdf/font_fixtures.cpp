/*
 * Builds font bytes for tests to embed, runs a font through its queries, and swaps in a substitute
 * font for a scope. The program builders return plain bytes, which can be embedded in a PDF or
 * handed to ScopedSubstitute. That class registers itself with the graphics module as the font
 * source, so later lookups there reach its overrides until the destructor clears the source.
 * ExerciseFont checks what the font answers through Require and otherwise just makes the calls.
 */
#include "tests/support/pdf/font_fixtures.h"

#include <utility>

#include "graphics/fonts/builtin_fonts.h"
#include "graphics/fonts/font_manager.h"
#include "graphics/graphics_module.h"
#include "pdf/font/cid_font.h"
#include "tests/support/core/require.h"

using test_font::Bytes;

Bytes TrueTypeProgram(const std::vector<test_font::Charmap>& charmaps,
                      const test_font::Tables& more_tables) {
  test_font::Font font = {.glyphs = {{}}, .charmaps = charmaps};
  // Glyph 0 is the default one already in the list, so n starts at 1 and equals the index of the
  // glyph added: glyph 3 is 503 wide with a triangle of 150.
  for (int n = 1; n < 16; ++n) font.glyphs.push_back({500 + n, 0, test_font::Triangle(50 * n)});
  test_font::Tables tables = more_tables;
  // A map's merge keeps the entries already present, so a table in `more_tables` wins over the
  // built one under the same key.
  tables.merge(font.BuildTables());
  return test_font::Assemble(tables);
}

Bytes BuiltinProgram(int32_t index) {
  std::span<const uint8_t> data;
  Require(KV_GetBuiltinFontData(index, &data));
  return {data.begin(), data.end()};
}

// The words are 16 bits each, and the offsets in the fixed part count bytes: the header's 5 words
// put the script list at 10, its one word puts the feature list at 12, and that list's 7 words put
// the lookup list at 26. Adding a word there means changing these offsets too.
Bytes VerticalGsub(const std::vector<Bytes>& subtables) {
  const auto count = static_cast<int>(subtables.size());
  std::vector<int> words = {
      1, 0,      10,     12, 26,           // the header
      0,                                   // no scripts
      1, 0x7665, 0x7274, 8,  0,     1, 0,  // the feature list, and "vert"
      1, 4,      1,      0,  count,        // the lookup list, and the start of its lookup
  };
  Bytes contents;
  for (const Bytes& subtable : subtables) {
    // Offsets count from the start of the lookup, whose 3 words and `count` offsets come first.
    // Two subtables, the first 10 bytes long, get 6 + 4 + 0 = 10 and 6 + 4 + 10 = 20.
    words.push_back(6 + 2 * count + static_cast<int>(contents.size()));
    contents.insert(contents.end(), subtable.begin(), subtable.end());
  }
  Bytes table = test_font::Words(words);
  table.insert(table.end(), contents.begin(), contents.end());
  return table;
}

void ExerciseFont(CPDF_Font& font, std::span<const uint8_t> string) {
  size_t count = 0;
  for (size_t position = 0; position < string.size(); ++count) {
    const size_t start = position;
    const uint32_t code = font.NextCharCode(string, position);
    // Each code must take at least one byte and stay within the string, or the loop might not end.
    Require(position > start && position <= string.size());

    bool vertical = false, from_fallback = false;
    const int32_t glyph = font.GlyphOfCharCode(code, &vertical, &from_fallback);
    // A glyph said to come from a fallback must not resolve to the font's own graphics font.
    Require(!from_fallback || font.FontObject(glyph) != &font.graphics_font());
    font.CharWidth(code);
    font.GlyphWidthFromFontFile(code);
    CKV_Rect box;
    font.CharBox(code, box);
    font.CharExtentBox(code, box);
    uint32_t unicode = 0;
    font.UnicodeFromFontCmap(code, unicode);
    if (const CPDF_CIDFont* cid_font = PDF_AsCIDFont(&font)) {
      int16_t vx = 0, vy = 0;
      cid_font->VerticalOrigin(cid_font->CIDOfCharCode(code), vx, vy);
    }
  }
  Require(count == font.CountCharCodes(string));
  font.TextToCodes(font.CodesToText(CKV_ByteStringView(string)).Left(4));
}

// The face is made from the member, as the parameter has been moved from by then. This relies on
// `program_` being declared before `face_`, which also makes the face go first on destruction.
ScopedSubstitute::ScopedSubstitute(Bytes program, uint32_t flags, float width_scale)
    : program_(std::move(program)),
      face_(KV_CreateMemoryFace(program_, 0)),
      flags_(flags),
      width_scale_(width_scale) {
  KV_GetGraphicsModule()->SetFontSource(this);
}

// Clears the source before the members go, so the module no longer points at a dying object. It
// sets none rather than an earlier source, so two of these must not overlap.
ScopedSubstitute::~ScopedSubstitute() { KV_GetGraphicsModule()->SetFontSource(nullptr); }

// Ignores the name asked for and keeps the weight for requested_weight(). The face stays owned by
// `face_`, which is why ReleaseFace does nothing.
FT_Face ScopedSubstitute::FindSubstFont(CKV_ByteStringView, bool, uint32_t, int16_t weight, int32_t,
                                        int32_t, CKV_SubstFont* subst) {
  requested_weight_ = weight;
  subst->flags = flags_;
  subst->width_scale = width_scale_;
  return face();
}

// Multiple master faces still come from the font manager, not from the given program.
FT_Face ScopedSubstitute::GetMultipleMasterFace(uint32_t font_flags, int16_t weight,
                                                int32_t italic_angle, CKV_SubstFont* subst) {
  return KV_GetGraphicsModule()->font_manager()->GetMultipleMasterFace(font_flags, weight,
                                                                       italic_angle, subst);
}
