// The input is the text of a ToUnicode map, which is read for both kinds of font.
#include "pdf/font/unicode_map_parser.h"
#include "tests/support/core/require.h"
#include "tests/support/pdf/scoped_modules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScopedPdfModules modules;
  for (const bool cid : {false, true}) {
    const CPDF_FontUnicodeMap map = pdf::ParseUnicodeMap({data, size}, cid);
    for (const uint32_t value : {0x0u, 0x41u, 0xFFu, 0xFFFFu, 0x10000u, 0xD835DC00u}) {
      map.Lookup(value);
      const uint32_t code = map.ReverseLookup(value);
      Require(code == 0xFFFFFFFF || map.Lookup(code).Right(1)[0] == (value & 0xFFFF));
    }
  }
  return 0;
}
