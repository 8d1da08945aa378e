// Where JPEG data ends, found from its markers alone (ITU-T T.81, B.1): an inline image may hold
// "EI" within its data, and its end cannot be told from the content around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pdf {

struct JpegExtent {
  size_t size = 0;  // to the end of the EOI marker
  // Of the first frame header.
  uint8_t precision = 0;
  uint16_t lines = 0;
  uint16_t samples_per_line = 0;
  uint8_t components = 0;
};

// Walks the marker segments and the entropy-coded data after each SOS to EOI, decoding nothing.
// Nothing when the data does not begin with SOI, has no frame header, or ends before EOI.
std::optional<JpegExtent> FindJpegExtent(std::span<const uint8_t> data);

}  // namespace pdf
