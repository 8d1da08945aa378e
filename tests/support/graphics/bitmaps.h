// Bitmaps for tests, fuzzers and benchmarks, and a plain way to look into them.

#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "graphics/dib/dib_bitmap.h"

using PixelBytes = std::vector<uint8_t>;

struct BitmapKind {
  KV_DIBFormat format;
  bool has_palette = false;
};

std::ostream& operator<<(std::ostream& out, const BitmapKind& kind);

// Every format, and again with a palette where it can have one.
std::vector<BitmapKind> AllBitmapKinds();

// Noise in the pixels, the palette and the mask. Null when the bitmap cannot be made.
std::unique_ptr<CKV_DIBitmap> NoiseBitmap(int width, int height, BitmapKind kind,
                                          uint32_t seed = 1);

// `pixels` holds the rows without padding.
std::unique_ptr<CKV_DIBitmap> BitmapOf(int width, int height, KV_DIBFormat format,
                                       const PixelBytes& pixels);

// The bytes of a pixel; a bit gives one byte, 0 or 1.
PixelBytes PixelAt(const CKV_DIBSource& bitmap, int x, int y);

// From the separate mask or the Argb pixel; 255 for a format without alpha.
uint8_t AlphaAt(const CKV_DIBSource& bitmap, int x, int y);

// The bytes of all pixels, row by row.
PixelBytes PixelsOf(const CKV_DIBSource& bitmap);

// All that can be seen of a bitmap.
struct BitmapSnapshot {
  explicit BitmapSnapshot(const CKV_DIBSource& bitmap);
  bool operator==(const BitmapSnapshot&) const = default;

  KV_DIBFormat format;
  int width;
  PixelBytes pixels;
  PixelBytes mask;
  std::vector<uint32_t> palette;
};

// Makes every stretch honour its pause while it lives.
class ScopedPausableStretching {
 public:
  ScopedPausableStretching();
  ~ScopedPausableStretching();
};
