/*
 * Spreads packed pixels over whole output bytes, with one loop for each pixel width. The field
 * functions first turn each mask into a Channel, which works out its shifts once, and then pass
 * the row's pixels through those channels.
 */
#include "codec/bmp/bmp_pixels.h"

#include <algorithm>
#include <bit>

#include "core/numeric.h"
#include "graphics/dib/dib_format.h"

namespace bmp {
namespace {

class Channel {
 public:
  // Mask 0x7C00 gives a shift of 10 and 3 missing bits; a 10-bit mask at bit 0 gives a shift of 2,
  // dropping its two lowest bits. An empty mask needs its own case: std::countr_zero(0) is 32, too
  // far to shift a 32-bit value.
  explicit Channel(uint32_t mask)
      : mask_(mask),
        shift_(mask ? std::countr_zero(mask) + std::max(std::popcount(mask) - 8, 0) : 0),
        missing_bits_(std::max(8 - std::popcount(mask), 0)) {}

  uint8_t TopAligned(uint32_t pixel) const {
    return static_cast<uint8_t>((pixel & mask_) >> shift_ << missing_bits_);
  }

  uint8_t Filled(uint32_t pixel) const {
    const uint8_t value = TopAligned(pixel);
    // A 5-bit 0x1F is aligned to 0xF8 and filled to 0xFF.
    return value ? static_cast<uint8_t>(value | ((1 << missing_bits_) - 1)) : 0;
  }

 private:
  const uint32_t mask_;
  const int shift_;
  const int missing_bits_;
};

}  // namespace

void UnpackBits(const uint8_t* in, size_t pixels, uint8_t* out) {
  for (size_t x = 0; x < pixels; ++x)
    out[x] = static_cast<uint8_t>(KV_GetBit(in, static_cast<int>(x)));
}

void UnpackFields16(const uint8_t* in, size_t pixels, const Masks& masks, uint8_t* out) {
  const Channel blue(masks.blue & 0xFFFF), green(masks.green & 0xFFFF), red(masks.red & 0xFFFF);
  for (; pixels > 0; --pixels, in += 2, out += 3) {
    const uint16_t pixel = LoadLE<uint16_t>(in);
    out[0] = blue.TopAligned(pixel);
    out[1] = green.TopAligned(pixel);
    out[2] = red.TopAligned(pixel);
  }
}

void UnpackFields32(const uint8_t* in, size_t pixels, const Masks& masks, uint8_t* out) {
  const Channel blue(masks.blue), green(masks.green), red(masks.red), alpha(masks.alpha);
  // An empty alpha mask would read as 0, which is fully transparent.
  const bool opaque = masks.alpha == 0;
  for (; pixels > 0; --pixels, in += 4, out += 4) {
    const uint32_t pixel = LoadLE<uint32_t>(in);
    out[0] = blue.Filled(pixel);
    out[1] = green.Filled(pixel);
    out[2] = red.Filled(pixel);
    out[3] = opaque ? 0xFF : alpha.Filled(pixel);
  }
}

}  // namespace bmp
