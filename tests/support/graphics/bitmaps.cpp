/*
 * Makes bitmaps from seeded noise or given bytes, and reads them back without regard to row
 * padding. Reading one pixel is the base on which the alpha lookup, the full pixel list and the
 * comparable snapshot are built. A separate scope object changes the stretch threshold of the
 * global graphics module.
 */
#include "tests/support/graphics/bitmaps.h"

#include <algorithm>
#include <random>

#include "graphics/graphics_module.h"

using enum KV_DIBFormat;

namespace {

void FillWithNoise(CKV_DIBitmap& bitmap, std::mt19937& random) {
  // Covers the padding too, so code that wrongly depends on it is likely to show. The generator
  // goes in by reference; a copy would give the mask the same noise as the pixels.
  std::generate_n(bitmap.GetBuffer(), size_t{bitmap.pitch()} * bitmap.height(), std::ref(random));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const BitmapKind& kind) {
  // Goes back to decimal because hex would stick to the caller's stream.
  return out << "format 0x" << std::hex << static_cast<uint32_t>(kind.format) << std::dec
             << (kind.has_palette ? " with palette" : "");
}

std::vector<BitmapKind> AllBitmapKinds() {
  std::vector<BitmapKind> kinds;
  // These six formats appear twice and the nine below once, 21 kinds in all.
  for (KV_DIBFormat format : {k1bppRgb, k8bppRgb, k8bppRgba, k1bppCmyk, k8bppCmyk, k8bppCmyka}) {
    kinds.push_back({format, false});
    kinds.push_back({format, true});
  }
  for (KV_DIBFormat format :
       {kRgb, kRgb32, kRgba, kArgb, kCmyk, kCmyka, k1bppMask, k8bppMask, k8bppGray}) {
    kinds.push_back({format});
  }
  return kinds;
}

std::unique_ptr<CKV_DIBitmap> NoiseBitmap(int width, int height, BitmapKind kind, uint32_t seed) {
  std::mt19937 random(seed);
  uint32_t palette[CKV_DIBSource::kMaxPaletteSize];
  // Drawn even when no palette is used, so that a seed gives the same pixel noise either way.
  std::ranges::generate(palette, std::ref(random));
  auto bitmap = KV_NewBitmap(width, height, kind.format, kind.has_palette ? palette : nullptr);
  if (!bitmap) return nullptr;
  FillWithNoise(*bitmap, random);
  if (bitmap->alpha_mask()) FillWithNoise(*bitmap->alpha_mask(), random);
  return bitmap;
}

std::unique_ptr<CKV_DIBitmap> BitmapOf(int width, int height, KV_DIBFormat format,
                                       const PixelBytes& pixels) {
  // The result is used at once, so the size and format must be ones a bitmap can be made with.
  auto bitmap = KV_NewBitmap(width, height, format);
  const size_t row_bytes = KV_RowBytes(width, bitmap->bpp());
  for (int y = 0; y < height; ++y) {
    // at() checks only the first byte of a row, so `pixels` must hold height times row_bytes
    // bytes.
    std::copy_n(&pixels.at(y * row_bytes), row_bytes, bitmap->GetWritableScanline(y));
  }
  return bitmap;
}

PixelBytes PixelAt(const CKV_DIBSource& bitmap, int x, int y) {
  const uint8_t* row = bitmap.GetScanline(y);
  // The leftmost pixel is the top bit: x = 10 is bit 0x20 of byte 1.
  if (bitmap.bpp() == 1) return {(row[x / 8] & (0x80 >> x % 8)) != 0};
  const int size = bitmap.bpp() / 8;
  return PixelBytes(row + x * size, row + (x + 1) * size);
}

uint8_t AlphaAt(const CKV_DIBSource& bitmap, int x, int y) {
  // Argb keeps alpha in the fourth byte of the pixel; the other alpha formats are read from their
  // mask.
  if (bitmap.format() == kArgb) return PixelAt(bitmap, x, y)[3];
  return bitmap.HasAlpha() ? PixelAt(*bitmap.alpha_mask(), x, y)[0] : 255;
}

PixelBytes PixelsOf(const CKV_DIBSource& bitmap) {
  PixelBytes pixels;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      for (uint8_t byte : PixelAt(bitmap, x, y)) pixels.push_back(byte);
    }
  }
  return pixels;
}

// Copies everything, so it can outlive the bitmap or be compared after the bitmap changes. Padding
// is left out and does not affect equality.
BitmapSnapshot::BitmapSnapshot(const CKV_DIBSource& bitmap)
    : format(bitmap.format()), width(bitmap.width()), pixels(PixelsOf(bitmap)) {
  if (bitmap.alpha_mask()) mask = PixelsOf(*bitmap.alpha_mask());
  if (bitmap.palette()) palette.assign(bitmap.palette(), bitmap.palette() + bitmap.palette_size());
}

ScopedPausableStretching::ScopedPausableStretching() {
  // The module must exist before its threshold can be set.
  KV_CreateGraphicsModule();
  KV_GetGraphicsModule()->SetStretchThreshold(0);
}

ScopedPausableStretching::~ScopedPausableStretching() {
  // Restores the default rather than the earlier value, so the end of a nested scope also ends the
  // effect of the outer one.
  KV_GetGraphicsModule()->SetStretchThreshold(CKV_GraphicsModule::kDefaultStretchThreshold);
}
