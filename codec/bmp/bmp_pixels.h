// Widens the packed pixels of a BMP row to whole bytes. The caller has checked both sizes.

#pragma once

#include <cstddef>
#include <cstdint>

namespace bmp {

// The defaults are those of a 16-bit image without bit fields.
struct Masks {
  uint32_t red = 0x7C00;
  uint32_t green = 0x03E0;
  uint32_t blue = 0x001F;
  uint32_t alpha = 0;
};

void UnpackBits(const uint8_t* in, size_t pixels, uint8_t* out);

// To B, G, R. The bits that a narrow channel lacks are 0.
void UnpackFields16(const uint8_t* in, size_t pixels, const Masks& masks, uint8_t* out);

// To B, G, R, A. The bits that a narrow channel lacks are 1, unless the channel is 0.
void UnpackFields32(const uint8_t* in, size_t pixels, const Masks& masks, uint8_t* out);

}  // namespace bmp
