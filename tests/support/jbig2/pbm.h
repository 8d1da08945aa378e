// A decoded page as binary PBM, for the probe and the tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "codec/jbig2/jbig2_module.h"
#include "core/numeric.h"

namespace jbig2_test {

// Hands the header and then the rows to `write`, which takes spans of bytes. Rows that lie back to
// back go in one span, so a page without pixels costs nothing per row.
template <typename Write>
void WritePbm(const JBig2_PageBuffer& page, Write write) {
  const std::string header =
      "P4\n" + std::to_string(page.width) + ' ' + std::to_string(page.height) + '\n';
  write(std::span(reinterpret_cast<const uint8_t*>(header.data()), header.size()));
  const size_t row_size = CeilDiv(page.width, 8);
  if (row_size == 0 || page.height <= 0) return;
  if (std::cmp_equal(page.pitch, row_size)) {
    write(std::span(page.data, row_size * page.height));
    return;
  }
  for (size_t y = 0; std::cmp_less(y, page.height); ++y)
    write(std::span(page.data + y * page.pitch, row_size));
}

}  // namespace jbig2_test
