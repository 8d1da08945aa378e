// A bitmap whose rows lie in one block of memory, its own or borrowed.

#pragma once

#include <cstddef>
#include <cstdint>

#include "core/memory/heap_array.h"
#include "graphics/dib/dib_source.h"

// An operation that fails leaves the pixels, palette and mask as they were; only Create empties the
// bitmap first.
class CKV_DIBitmap : public CKV_DIBSource {
 public:
  // An own block has this many bytes after the last row, for code that reads whole words.
  static constexpr size_t kSpareBytes = 4;
  static constexpr size_t kMaxBufferSize = size_t{1} << 30;

  // `buffer` and `palette` are borrowed when given. A pitch of 0 pads rows to 32-bit words. A new
  // separate mask is transparent; over a borrowed buffer, a failure to make it is not an error.
  bool Create(int width, int height, KV_DIBFormat format, uint8_t* buffer = nullptr,
              uint32_t pitch = 0, uint32_t* palette = nullptr, void* attached_value = nullptr,
              bool zero_fill = true);

  uint8_t* GetBuffer() const override { return buffer_; }
  const uint8_t* GetScanline(int row) const override {
    return row >= 0 && row < height_ ? buffer_ + static_cast<size_t>(row) * pitch_ : nullptr;
  }
  uint8_t* GetWritableScanline(int row) { return const_cast<uint8_t*>(GetScanline(row)); }
  void DownsampleScanline(int row, uint8_t* dest, int dest_bpp, int dest_width, bool flip,
                          int clip_left, int clip_width) const override;
  void* GetAttachedValue() const override { return attached_value_; }
  bool IsBitmap() const override { return true; }

  // Leaves a separate mask alone. A colour that the palette lacks fills with its last entry.
  void FillWithColor(uint32_t color);

  // Makes a transparent separate mask, unless there is one.
  bool CreateAlphaMask();

  // Copies the clipped area, which must have this bitmap's size, of an 8-bit `mask` into the
  // separate mask. Null makes the bitmap opaque.
  bool AssignAlphaMask(const CKV_DIBSource* mask, const CKV_Rect* clip = nullptr);

  // `transform` is null or a handle of the ICC module: see KV_ConvertRows. Conversions to and from
  // 8bppGray are refused.
  bool ChangeFormat(KV_DIBFormat format, void* transform = nullptr);

  // Both first convert the bitmap to a format that has the channel. A source of another size is
  // stretched to fit.
  bool FillChannel(KV_DIBChannel channel, int value);
  bool CopyChannel(KV_DIBChannel channel, const CKV_DIBSource* source,
                   KV_DIBChannel source_channel);

 private:
  void Reset();
  bool AllocateBuffer(uint64_t pixel_bytes, bool zero_fill);
  bool ConvertIntoNewBuffer(KV_DIBFormat format, void* transform);

  uint8_t* buffer_ = nullptr;  // Borrowed, unless it is `own_buffer_`.
  HeapArray<uint8_t> own_buffer_;
  void* attached_value_ = nullptr;
};

// A zero-filled bitmap, or null. A `palette` is copied if the format can have one.
std::unique_ptr<CKV_DIBitmap> KV_NewBitmap(int width, int height, KV_DIBFormat format,
                                           const uint32_t* palette = nullptr);
