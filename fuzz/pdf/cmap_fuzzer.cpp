// The input is the text of a CMap. Its end also serves as a string to be read with it.
#include <algorithm>

#include "pdf/cmap/cmap_table.h"
#include "tests/support/core/require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPDF_CMapTable cmap;
  cmap.ParseText({data, size});

  const auto string = std::span(data, size).last(std::min<size_t>(size, 32));
  size_t count = 0;
  for (size_t position = 0; position < string.size(); ++count) {
    const size_t start = position;
    const uint32_t code = cmap.ReadCharCode(string, position);
    Require(position > start && position <= std::min(start + kMaxCharCodeSize, string.size()));
    cmap.CIDOfCharCode(code);
    PDF_CharCodeBytes bytes;
    const size_t length = cmap.WriteCharCode(bytes, code);
    Require(length >= 1 && length <= bytes.size());
  }
  Require(count == cmap.CountCharCodes(string));
  return 0;
}
