// The input is a GSUB table, and also the one subtable of a table that is otherwise sound.
#include "pdf/font/gsub_table.h"
#include "tests/support/core/require.h"
#include "tests/support/pdf/font_fixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const test_font::Bytes input(data, data + size);
  for (const test_font::Bytes& table : {input, VerticalGsub({input})}) {
    CKV_CTTGSUBTable gsub;
    gsub.LoadTable(table);
    for (const uint32_t glyph : {0, 1, 100, 0xFFFF}) {
      uint32_t substitute = 0;
      Require(!gsub.GetVerticalGlyph(glyph, substitute) || substitute <= 0xFFFF);
    }
  }
  return 0;
}
