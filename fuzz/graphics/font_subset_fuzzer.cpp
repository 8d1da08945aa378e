// The input as the source of a TrueType subset, in both modes. An input that is not a font file
// replaces tables of a sound font, so that damaged glyphs and metrics get past the font engine.
#include <cstdint>
#include <span>

#include "core/byte_reader.h"
#include "graphics/fonts/font.h"
#include "graphics/fonts/sfnt/file_layout.h"
#include "graphics/graphics_module.h"
#include "tests/support/graphics/subsetter.h"
#include "tests/support/graphics/test_font.h"

namespace {

constexpr uint32_t kReplaceable[] = {FourCC("glyf"), FourCC("loca"), FourCC("hmtx"), FourCC("vmtx"),
                                     FourCC("hhea"), FourCC("vhea"), FourCC("cmap"), FourCC("post"),
                                     FourCC("maxp"), FourCC("head")};

bool IsFontFile(std::span<const uint8_t> input) {
  uint32_t tag = 0;
  if (!ByteReader(input).ReadBE(tag)) return false;
  return tag == 0x00010000 || tag == FourCC("true") || tag == sfnt::kCollectionTag;
}

// Each piece of the input is a byte that picks a table, a 16-bit length, and the table.
test_font::Bytes SourceFont(std::span<const uint8_t> input) {
  if (IsFontFile(input)) return {input.begin(), input.end()};
  test_font::Font font = {.glyphs = {{},
                                     {510, 1, test_font::Triangle(100)},
                                     {520, 2, test_font::Composite({1, 3}, 0x41)},
                                     {530, 3, test_font::Triangle(300)},
                                     {540, 4, test_font::Composite({2, 1}, 0x80)},
                                     {550, 5, test_font::Composite({4}, 0x08)}},
                          .vertical_metrics = true,
                          .long_metrics = 3};
  test_font::Tables tables = font.BuildTables();
  ByteReader in(input);
  uint8_t choice;
  uint16_t length;
  while (in.ReadBE(choice, length)) {
    const auto table = in.Bytes(length);
    if (!table) break;
    tables[kReplaceable[choice % std::size(kReplaceable)]].assign(table->begin(), table->end());
  }
  return test_font::Assemble(tables);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KV_CreateGraphicsModule();
  const test_font::Bytes file = SourceFont({data, size});
  CKV_Font font;
  if (!font.LoadEmbedded(file)) return 0;
  for (const bool closure : {false, true}) {
    Subsetter subset;
    subset.closure = closure;
    if (!subset.Open(&font)) return 0;
    for (const uint16_t glyph : {0, 5, 2, 4}) subset.Add(glyph);
    // A writer has to be safe whatever became of the ones before it.
    for (const auto& writer : KV_TrueTypeSubsetTableWriters) writer.write(subset);
  }
  return 0;
}
