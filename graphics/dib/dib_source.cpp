/*
 * Supplies palettes, copies and alpha masks for any source of pixels, reading them row by row
 * through GetScanline. palette_ points at own_palette_ or at borrowed colours; while it is null,
 * colours are computed as a gray ramp, and a real table is built only when an entry is to be
 * changed. Clone and ExtractAlphaMask return new bitmaps, or null as soon as a row cannot be read.
 */
#include "graphics/dib/dib_source.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "graphics/dib/dib_bitmap.h"
#include "graphics/dib/pixel_rows.h"

namespace {

// Copies `width` pixels from pixel `left` on, and touches no source byte that holds none of them.
void CopyPixels(const uint8_t* source, int left, int width, int bpp, uint8_t* dest) {
  const size_t first_bit = static_cast<size_t>(left) * bpp;
  const size_t size = KV_RowBytes(width, bpp);
  const int shift = first_bit % 8;
  source += first_bit / 8;
  // Pixels of 8 bits or more always start on a byte; only 1-bit rows can go on to the shifting
  // below.
  if (shift == 0) {
    std::memcpy(dest, source, size);
    return;
  }
  const size_t source_size = KV_RowBytes(shift + width, 1);
  for (size_t i = 0; i < size; ++i) {
    // For 12 one-bit pixels from pixel 10, the shift is 2 and both source and result span 2 bytes.
    // The second result byte has no successor to draw on and is filled up with zeros.
    const int next = i + 1 < source_size ? source[i + 1] : 0;
    dest[i] = static_cast<uint8_t>(source[i] << shift | next >> (8 - shift));
  }
}

}  // namespace

// Defined here because destroying the owned alpha mask needs the complete CKV_DIBitmap, which
// itself derives from this class.
CKV_DIBSource::CKV_DIBSource() = default;
CKV_DIBSource::~CKV_DIBSource() = default;

// Replaces the own palette, so pointers into the old one become stale; a borrowed one is merely
// forgotten.
void CKV_DIBSource::AdoptPalette(HeapArray<uint32_t> palette) {
  own_palette_ = std::move(palette);
  palette_ = own_palette_.data();
}

void CKV_DIBSource::BuildDefaultPalette() {
  HeapArray<uint32_t> palette;
  if (palette_ || !palette.Allocate(palette_size())) return;
  // palette_ must still be null here, so that GetPaletteArgb computes the defaults. If the
  // allocation above fails it stays null, which callers have to check.
  for (int i = 0; i < palette_size(); ++i) palette[i] = GetPaletteArgb(i);
  AdoptPalette(std::move(palette));
}

void CKV_DIBSource::LoadPalette(const uint32_t* source, int count) {
  if (!source || palette_size() == 0) return AdoptPalette({});
  if (count < 0) return;
  if (!palette_) {
    if (!own_palette_.Allocate(palette_size())) return;
    palette_ = own_palette_.data();
  }
  // An existing palette is overwritten in place, a borrowed one included. Entries from `count` on
  // keep their values.
  KV_MemMove(palette_, source, sizeof(uint32_t) * std::min(count, palette_size()));
}

uint32_t CKV_DIBSource::GetPaletteArgb(int index) const {
  if (index < 0 || index >= palette_size()) return 0;
  if (palette_) return palette_[index];
  // Index 64 of an 8-bit bitmap is 0xFF404040, or black 191 in CMYK. For one bit, index 1 is white
  // and index 0 is black in both.
  const auto level = static_cast<uint8_t>(bpp() == 1 ? index * 255 : index);
  return IsCmyk() ? KV_MakeCmyk(0, 0, 0, 255 - level) : KV_MakeArgb(255, level, level, level);
}

void CKV_DIBSource::SetPaletteArgb(int index, uint32_t color) {
  if (index < 0 || index >= palette_size()) return;
  // Without a palette the whole default table is made first, so that the other indexes keep their
  // colours.
  BuildDefaultPalette();
  if (palette_ && !palette_read_only_) palette_[index] = color;
}

int CKV_DIBSource::FindPaletteIndex(uint32_t color) const {
  if (palette_) {
    // The match is exact, top byte included, and the first of equal entries wins.
    const auto index = std::find(palette_, palette_ + palette_size(), color) - palette_;
    return index < palette_size() ? static_cast<int>(index) : -1;
  }
  // Inverts the default ramp from blue or black alone, without checking the other bytes: black 191
  // in 8-bit CMYK gives index 64. In one bit, any blue but 255 gives 0, and any black but 255
  // gives 1.
  const int low_byte = color & 0xFF;
  if (bpp() == 1) return IsCmyk() ? low_byte != 255 : low_byte == 255;
  return IsCmyk() ? 255 - low_byte : low_byte;
}

CKV_Rect CKV_DIBSource::ClippedBounds(const CKV_Rect* clip) const {
  CKV_Rect bounds{0, 0, width_, height_};
  if (clip) bounds.Intersect(*clip);
  return bounds;
}

std::unique_ptr<CKV_DIBitmap> CKV_DIBSource::Clone(const CKV_Rect* clip) const {
  const CKV_Rect area = ClippedBounds(clip);
  // An area without pixels is refused by Create, so the result is then null.
  auto clone = KV_NewBitmap(area.Width(), area.Height(), format_, palette_);
  if (!clone) return nullptr;
  for (int y = 0; y < area.Height(); ++y) {
    const uint8_t* row = GetScanline(area.top + y);
    if (!row) return nullptr;
    CopyPixels(row, area.left, area.Width(), bpp(), clone->GetWritableScanline(y));
  }
  // A source whose separate mask is missing passes null here, which makes the clone opaque.
  if (clone->alpha_mask() && !clone->AssignAlphaMask(alpha_mask(), clip)) return nullptr;
  return clone;
}

std::unique_ptr<CKV_DIBitmap> CKV_DIBSource::ExtractAlphaMask(const CKV_Rect* clip) const {
  if (KV_HasSeparateMask(format_)) return alpha_mask_ ? alpha_mask_->Clone(clip) : nullptr;
  if (bpp() != 32) return nullptr;
  const CKV_Rect area = ClippedBounds(clip);
  auto mask = KV_NewBitmap(area.Width(), area.Height(), KV_DIBFormat::k8bppMask);
  if (!mask) return nullptr;
  for (int y = 0; y < area.Height(); ++y) {
    const uint8_t* row = GetScanline(area.top + y);
    if (!row) return nullptr;
    // Takes one byte from every 4-byte pixel and packs them side by side.
    graphics::CopyBytes(row + area.left * 4 + graphics::kAlphaOffset, 4,
                        mask->GetWritableScanline(y), 1, area.Width());
  }
  return mask;
}
