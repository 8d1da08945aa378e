// Pixel formats and colour values of device-independent bitmaps.
//
// A colour value is 0xAARRGGBB for the RGB formats and 0xCCMMYYKK for the CMYK ones. In memory an
// RGB pixel is B, G, R (and A); a CMYK pixel is C, M, Y, K.

#pragma once

#include <cstdint>

// The low byte is the number of bits per pixel; the byte above holds the kDIBFlag values.
enum class KV_DIBFormat : uint32_t {
  kInvalid = 0,
  k1bppRgb = 0x001,  // Most significant bit first, optional palette.
  k8bppRgb = 0x008,  // A palette index, or a gray level without a palette.
  kRgb = 0x018,
  kRgb32 = 0x020,  // The fourth byte carries no colour.
  k1bppMask = 0x101,
  k8bppMask = 0x108,
  k8bppRgba = 0x208,
  kRgba = 0x218,
  kArgb = 0x220,  // The only format whose alpha is in the pixel and not in a separate mask.
  k1bppCmyk = 0x401,
  k8bppCmyk = 0x408,
  kCmyk = 0x420,
  k8bppCmyka = 0x608,
  kCmyka = 0x620,
  k8bppGray = 0x1008,
};

inline constexpr uint32_t kDIBFlagMask = 0x100;
inline constexpr uint32_t kDIBFlagAlpha = 0x200;
inline constexpr uint32_t kDIBFlagCmyk = 0x400;
inline constexpr uint32_t kDIBFlagGray = 0x1000;

constexpr int KV_BitsPerPixel(KV_DIBFormat format) {
  return static_cast<int>(static_cast<uint32_t>(format) & 0xFF);
}
constexpr bool KV_IsMaskFormat(KV_DIBFormat format) {
  return (static_cast<uint32_t>(format) & kDIBFlagMask) != 0;
}
constexpr bool KV_IsAlphaFormat(KV_DIBFormat format) {
  return (static_cast<uint32_t>(format) & kDIBFlagAlpha) != 0;
}
constexpr bool KV_IsCmykFormat(KV_DIBFormat format) {
  return (static_cast<uint32_t>(format) & kDIBFlagCmyk) != 0;
}
constexpr bool KV_HasSeparateMask(KV_DIBFormat format) {
  return KV_IsAlphaFormat(format) && format != KV_DIBFormat::kArgb;
}

// The bytes that `width` pixels occupy, without padding.
constexpr uint64_t KV_RowBytes(int width, int bits_per_pixel) {
  return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bits_per_pixel) + 7) / 8;
}

// The same, padded to whole 32-bit words.
constexpr uint64_t KV_AlignedPitch(int width, int bits_per_pixel) {
  return (KV_RowBytes(width, bits_per_pixel) + 3) / 4 * 4;
}

// Whether the bits of a padded row can be counted in an int32.
constexpr bool KV_IsRowAddressable(int64_t width, int bits_per_pixel) {
  return width * bits_per_pixel <= 0x7FFFFFE0;
}

// Pixel `x` of a 1-bit row.
constexpr int KV_GetBit(const uint8_t* row, int x) { return row[x >> 3] >> (7 - (x & 7)) & 1; }

enum class KV_DIBChannel { kRed = 1, kGreen, kBlue, kCyan, kMagenta, kYellow, kBlack, kAlpha };

struct KV_ArgbParts {
  int32_t alpha;
  int32_t red;
  int32_t green;
  int32_t blue;
};

constexpr KV_ArgbParts KV_SplitArgb(uint32_t color) {
  const auto byte_at = [color](int shift) { return static_cast<int32_t>(color >> shift & 0xFF); };
  return {byte_at(24), byte_at(16), byte_at(8), byte_at(0)};
}

constexpr uint32_t KV_MakeArgb(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{alpha} << 24 | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

constexpr uint32_t KV_MakeCmyk(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black) {
  return KV_MakeArgb(cyan, magenta, yellow, black);
}

constexpr uint8_t KV_RgbToGray(int red, int green, int blue) {
  return static_cast<uint8_t>((red * 30 + green * 59 + blue * 11) / 100);
}
