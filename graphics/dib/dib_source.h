// The readable side of a device-independent bitmap: rows of pixels, top row first, with an optional
// palette and, for the alpha formats other than Argb, a separate 8-bit mask.

#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/rect.h"
#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "core/pause.h"
#include "graphics/dib/dib_format.h"

class CKV_DIBitmap;

// Flags of StretchTo and CKV_StretchJob. Without any, reductions average, moderate enlargements are
// bilinear and large ones repeat pixels.
inline constexpr int kStretchQuick = 0x4;  // Nearest pixel, without the resampling engine.
inline constexpr int kStretchBilinear = 0x20;
inline constexpr int kStretchBicubic = 0x80;
inline constexpr int kStretchNoSmoothing = 0x100;  // Nearest pixel, also when reducing.
inline constexpr int kStretchExpandCmyk = 0x800;   // CMYK output is always 32-bit.

// Has no lock: one thread at a time. A null clip is the whole bitmap, and an operation that makes a
// bitmap answers null when it fails.
class CKV_DIBSource : public CKV_Object {
 public:
  static constexpr int kMaxPaletteSize = 256;

  CKV_DIBSource(const CKV_DIBSource&) = delete;
  CKV_DIBSource& operator=(const CKV_DIBSource&) = delete;
  virtual ~CKV_DIBSource();

  // Null for a source that does not hold all its rows in one block.
  virtual uint8_t* GetBuffer() const { return nullptr; }

  // Valid until the next row is fetched. Null when there is no such row.
  virtual const uint8_t* GetScanline(int row) const = 0;

  // True when the source is still producing rows up to `row`, and must be asked again.
  virtual bool AdvanceToScanline(int /*row*/, IKV_Pause* /*pause*/) const { return false; }

  // Writes `clip_width` pixels, from `clip_left` on, of the row scaled to `dest_width` by picking
  // the nearest pixel. `dest_bpp` is 8, 24 or 32.
  virtual void DownsampleScanline(int row, uint8_t* dest, int dest_bpp, int dest_width, bool flip,
                                  int clip_left, int clip_width) const = 0;

  virtual void* GetAttachedValue() const { return nullptr; }
  virtual bool IsBitmap() const { return false; }

  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t pitch() const { return pitch_; }
  KV_DIBFormat format() const { return format_; }
  int bpp() const { return KV_BitsPerPixel(format_); }
  bool IsMask() const { return KV_IsMaskFormat(format_); }
  bool HasAlpha() const { return KV_IsAlphaFormat(format_); }
  bool IsCmyk() const { return KV_IsCmykFormat(format_); }

  // May be null even for a format that has one: see CKV_DIBitmap::Create.
  CKV_DIBitmap* alpha_mask() { return alpha_mask_.get(); }
  const CKV_DIBitmap* alpha_mask() const { return alpha_mask_.get(); }

  // Null, or palette_size() colour values.
  const uint32_t* palette() const { return palette_; }
  int palette_size() const { return bpp() == 1 || bpp() == 8 ? 1 << bpp() : 0; }

  // Makes the ramp from black to white that a missing palette stands for.
  void BuildDefaultPalette();

  // Copies into the current palette, even a borrowed one. A null source removes the palette.
  void LoadPalette(const uint32_t* source, int count = kMaxPaletteSize);

  // These three see the default palette where there is none. An index outside it reads as 0.
  uint32_t GetPaletteArgb(int index) const;
  void SetPaletteArgb(int index, uint32_t color);
  int FindPaletteIndex(uint32_t color) const;  // -1 when absent.

  std::unique_ptr<CKV_DIBitmap> Clone(const CKV_Rect* clip = nullptr) const;

  // The separate mask, or else the fourth bytes of 32-bit pixels, as an 8bppMask bitmap.
  std::unique_ptr<CKV_DIBitmap> ExtractAlphaMask(const CKV_Rect* clip = nullptr) const;

  // `transform` is null or a handle of the ICC module: see KV_ConvertRows.
  std::unique_ptr<CKV_DIBitmap> CloneToFormat(KV_DIBFormat format, const CKV_Rect* clip = nullptr,
                                              void* transform = nullptr) const;

  // A negative size flips the image. The clip is in the coordinates of the result.
  std::unique_ptr<CKV_DIBitmap> StretchTo(int width, int height, int flags = 0,
                                          const CKV_Rect* clip = nullptr) const;
  KV_DIBFormat GetStretchOutputFormat(int flags) const;

 protected:
  CKV_DIBSource();

  CKV_Rect ClippedBounds(const CKV_Rect* clip) const;

  // An empty array removes the palette.
  void AdoptPalette(HeapArray<uint32_t> palette);

  std::unique_ptr<CKV_DIBitmap> alpha_mask_;
  int width_ = 0;
  int height_ = 0;
  KV_DIBFormat format_ = KV_DIBFormat::kInvalid;
  uint32_t pitch_ = 0;
  uint32_t* palette_ = nullptr;  // Borrowed, unless it is `own_palette_`.
  bool palette_read_only_ = false;

 private:
  HeapArray<uint32_t> own_palette_;
};
