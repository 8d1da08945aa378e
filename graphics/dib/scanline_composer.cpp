/*
 * Copies finished rows into a bitmap that SetInfo creates, and their alpha into its mask. A null
 * row, or one that has no place to go, is skipped silently.
 */
#include "graphics/dib/scanline_composer.h"

#include <cstring>

namespace {

void StoreRow(CKV_DIBitmap* bitmap, int row, const uint8_t* pixels) {
  uint8_t* dest = bitmap && pixels ? bitmap->GetWritableScanline(row) : nullptr;
  if (dest) std::memcpy(dest, pixels, KV_RowBytes(bitmap->width(), bitmap->bpp()));
}

}  // namespace

bool CKV_BitmapStorer::SetInfo(int width, int height, KV_DIBFormat format,
                               const uint32_t* palette) {
  // The old bitmap goes first, so two are never held at once.
  bitmap_.reset();
  bitmap_ = KV_NewBitmap(width, height, format, palette);
  return bitmap_ != nullptr;
}

void CKV_BitmapStorer::ComposeScanline(int row, const uint8_t* colors, const uint8_t* alpha) {
  if (!bitmap_) return;
  StoreRow(bitmap_.get(), row, colors);
  StoreRow(bitmap_->alpha_mask(), row, alpha);
}
