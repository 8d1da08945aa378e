// Brings a source row into the destination's colour space. Transforms are handles of the ICC module
// that the graphics module's codec manager holds, which must exist when one is used.

#pragma once

#include <cstdint>

#include "simd/rows/row_loop.h"

namespace simd {

// One call for pixels that are laid out as the transform reads them. Answers `out`.
const uint8_t* TranslateRow(void* transform, uint8_t* out, const uint8_t* source, int width);

// RGB pixels of 3 or 4 bytes, to packed pixels of `out_bytes`. The result keeps the source's alpha.
SourceRow TranslateRgb(void* transform, uint8_t* out, int out_bytes, SourceRow source, int width);

// The same for a source with alpha, to 4-byte pixels that carry it.
void TranslateToArgb(void* transform, uint8_t* out, SourceRow source, int width);

// CMYK to blue, green, red without a profile. Answers `out`.
const uint8_t* CmykRowToRgb(uint8_t* out, const uint8_t* source, int width);

}  // namespace simd
