// The input as an embedded CFF, CFF2, TrueType or Type 1 font: its charstrings counted, the face
// opened, and each glyph that the count allows loaded, which must stay cheap.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "graphics/fonts/charstring_work.h"
#include "graphics/fonts/font.h"
#include "graphics/graphics_module.h"
#include "tests/support/graphics/charstring_fonts.h"
#include "tests/support/graphics/test_font.h"

using namespace charstring_fonts;

// Keeps the fuzzer supplied with well-formed fonts and checks the charstring count against the
// font engine. The mutator replaces short inputs with one of five built fonts and leaves the
// others to the default mutation. The test measures the file first, then loads glyphs through the
// opened face, and traps if a glyph that was counted as too costly loads all the same.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

// Random bytes are never a font, so short inputs start over from a sound one.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned seed) {
  // Built once, on the first call, and reused by every later mutation.
  static const Bytes fonts[] = {
      [] {
        uint64_t work = 0;
        return BuildCff(FanOutCff(4, 3, 3, &work));
      }(),
      [] {
        uint64_t work = 0;
        return BuildType1(FanOutType1(4, 3, 3, &work));
      }(),
      BuildCff2({.glyphs = {Join({Number(0), Number(10), Op(5)}), Join({Number(0),
                                                                        Number(10),
                                                                        Number(2),
                                                                        Number(3),
                                                                        Number(1),
                                                                        Op(16),
                                                                        Op(18),
                                                                        Op(19),
                                                                        {0x80},
                                                                        Number(-107),
                                                                        Op(10)})},
                 .local_subrs = {Join({Number(0), Number(10), Op(5)})},
                 .region_counts = {1}}),
      [] {
        test_font::Font font;
        font.glyphs = {{}, {500, 0, test_font::Triangle(100)}};
        // Each composite draws the one before it twice, so the work doubles per level: glyph 5
        // comes to 16 triangles.
        for (int level = 2; level < 6; ++level)
          font.glyphs.push_back({500, 0, test_font::Composite({level - 1, level - 1})});
        return font.Build();
      }(),
      [] {
        uint64_t work = 0;
        Type1Font font = FanOutType1(3, 2, 2, &work);
        // The same kind of fan-out in the hexadecimal form, with smaller numbers.
        font.hex = true;
        return BuildType1(font);
      }(),
  };
  const Bytes& font = fonts[seed % std::size(fonts)];
  // A font larger than max_size would overrun the buffer, so that case goes to the default
  // mutation too.
  if (size >= 64 || font.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
  // The distance copied is the new input size, which the fuzzer expects back.
  return std::copy(font.begin(), font.end(), data) - data;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KV_CreateGraphicsModule();
  const Bytes file(data, data + size);
  // May hold no result; the glyphs are then still loaded, but nothing is checked against a count.
  const auto work = fonts::MeasureCharstrings(file, 0);
  CKV_Font font;
  if (!font.LoadEmbedded(file)) return 0;
  // At most 64 glyphs are loaded, which bounds the run for fonts that declare thousands.
  const auto glyphs = static_cast<uint32_t>(std::min<FT_Long>(font.face()->num_glyphs, 64));
  for (uint32_t glyph = 0; glyph < glyphs; ++glyph) {
    // Zero means success. The check below leaves out Type 1 fonts, glyphs past the end of the
    // count, and those whose engine index differs from their own.
    const bool loaded = KV_LoadGlyph(font.face(), glyph, kLoadUnscaled) == 0;
    // A glyph found too costly never reaches the engine.
    if (work && work->format != fonts::CharstringFormat::kType1 &&
        glyph < work->glyph_work.size() && work->GlyphTooCostly(glyph) &&
        work->engine_index[glyph] == glyph && loaded) {
      __builtin_trap();
    }
  }
  return 0;
}
