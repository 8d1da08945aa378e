// How much data any filter of a chain may decode from a stream, whole or in pieces. Every filter
// of the chain, each on its own, ends its data there as if it ended, so that work and memory grow
// with the stream's encoded bytes times the number of filters, of which there are at most
// pdf::kMaxFilters.
#pragma once

#include <cstdint>

#include "core/numeric.h"

namespace pdf {

// No single stage of a filter that this layer decodes as bytes can reach this ratio. Deflate gives
// at most 258 bytes for a 1-bit length code and a 1-bit distance code, 1,032 bytes a byte (zlib
// reaches 1,029 on zeros at levels 4 to 9). LZW gives at most its longest string, 3,839 bytes, for
// a 12-bit code, 2,559 bytes a byte (libtiff's encoder, which clears the table when it is full,
// tends to 1,360 on zeros). RunLength gives at most 64 and ASCII85 4. Real data is far below those:
// content streams 2 to 12, font programs up to 2.2, CMaps up to 3.5, a smooth colour table 40, a
// constant sampled function 1,000. So only a chain that compresses compressed data again reaches
// the bound, and on real data that gains nothing. A fax or JPEG stage can pass it (a Group 4 row
// that repeats the one above costs a bit), but only content streams are read through a chain
// that decodes those, and no valid content stream is an image; a stream loaded whole stops at
// its first image filter.
inline constexpr uint64_t kDecodeRatio = 2600;

// Lets short data through whatever its filter, such as a fax row of one bit.
inline constexpr uint64_t kDecodeAllowance = 64 << 10;

constexpr uint64_t DecodeBound(uint64_t encoded_size) {
  return SaturatingAdd(SaturatingMultiply(encoded_size, kDecodeRatio), kDecodeAllowance);
}

}  // namespace pdf
