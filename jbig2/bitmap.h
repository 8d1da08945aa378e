// The one-bit image that serves as page, region, symbol and pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/numeric.h"
#include "jbig2/memory.h"

enum class JBig2_ComposeOp : uint8_t { kOr, kAnd, kXor, kXnor, kReplace };

namespace jbig2 {

// The operator in a three-bit field. Values that T.88 leaves undefined count by their low two bits.
constexpr JBig2_ComposeOp ComposeOpFromField(uint32_t field) {
  return static_cast<JBig2_ComposeOp>((field & 7) == 4 ? 4 : field & 3);
}

// Left and top are inclusive, right and bottom are not.
struct Rect {
  bool IsEmpty() const { return left >= right || top >= bottom; }
  int64_t Area() const { return IsEmpty() ? 0 : int64_t{right - left} * (bottom - top); }

  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// How far from the origin a bitmap may be drawn.
constexpr int64_t kMaxComposeOffset = 0x100000;

constexpr bool IsWithinOffsetLimit(int64_t x, int64_t y) {
  return std::max(x, -x) <= kMaxComposeOffset && std::max(y, -y) <= kMaxComposeOffset;
}

}  // namespace jbig2

// Rows run from top to bottom, pixels from a byte's most significant bit on, and 1 is black. The
// bits past the width mean nothing. A bitmap of width or height 0 has its size but no pixels.
class CJBig2_Bitmap {
 public:
  // A white bitmap whose rows are whole 32-bit words. Nothing for a negative size, for more than
  // 2^31 - 1 pixels, and when memory runs out.
  static std::optional<CJBig2_Bitmap> Create(CJBig2_Module* module, int64_t width, int64_t height);
  // Whether Create takes the size.
  static bool IsAllowedSize(int64_t width, int64_t height);

  // Borrows `stride` x `height` bytes of any alignment; a row must hold `width` pixels.
  static CJBig2_Bitmap Wrap(CJBig2_Module* module, int32_t width, int32_t height, int32_t stride,
                            uint8_t* data);

  std::optional<CJBig2_Bitmap> Copy() const { return SubBitmap(0, 0, width_, height_); }

  // Pixels outside this bitmap come out white.
  std::optional<CJBig2_Bitmap> SubBitmap(int64_t x, int64_t y, int32_t width, int32_t height) const;

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t stride() const { return stride_; }
  bool HasPixels() const { return data_ != nullptr; }
  std::span<uint8_t> bytes() { return {data_, ByteCount()}; }
  uint8_t* Row(int32_t y) { return data_ + RowOffset(y); }
  const uint8_t* Row(int32_t y) const { return data_ + RowOffset(y); }

  // Gives the pixels to the caller, who frees them through the module. The bitmap goes on
  // borrowing them.
  [[nodiscard]] uint8_t* ReleasePixels() { return storage_.Release(); }

  // 0 outside the bitmap.
  uint32_t GetPixel(int64_t x, int64_t y) const {
    if (!Contains(x, y)) return 0;
    return data_[RowOffset(y) + x / 8] >> (7 - x % 8) & 1;
  }

  // The 32 pixels from (x, y) rightwards, the first in the top bit; 0 for those outside.
  uint32_t GetWord(int64_t x, int64_t y) const {
    const int64_t start = std::max<int64_t>(x, 0);
    if (x <= -32 || !Contains(start, y)) return 0;
    auto word = static_cast<uint32_t>(LoadBits(RowOffset(y) + start / 8) << start % 8 >> 32);
    if (width_ - start < 32) word &= ~(~0u >> (width_ - start));
    return word >> (start - x);
  }

  // False outside the bitmap.
  bool SetPixel(int64_t x, int64_t y, bool black);

  void Fill(bool black);
  void Invert();

  // A source row outside the bitmap is white.
  void CopyRow(int32_t to, int32_t from);

  // Cuts rows off or adds rows of the given colour, within the limits of Create. The pixels must be
  // the bitmap's own, and may move.
  [[nodiscard]] bool SetHeight(int64_t height, bool black);

  // Draws this bitmap, or a rectangle inside it, onto `target` with the bitmap's corner at (x, y),
  // clipped: the rectangle lands where it would as part of the whole. False when either has no
  // pixels or the bitmap's corner is more than 2^20 pixels from the origin, so that a region drawn
  // band by band is refused or accepted as it is whole.
  bool Compose(CJBig2_Bitmap& target, int64_t x, int64_t y, JBig2_ComposeOp op) const {
    return ComposePart(target, x, y, op, {.right = width_, .bottom = height_});
  }
  bool ComposePart(CJBig2_Bitmap& target, int64_t x, int64_t y, JBig2_ComposeOp op,
                   const jbig2::Rect& part) const;

 private:
  CJBig2_Bitmap(CJBig2_Module* module, int32_t width, int32_t height, int32_t stride)
      : storage_(module), width_(width), height_(height), stride_(stride) {}

  bool Contains(int64_t x, int64_t y) const {
    return x >= 0 && x < width_ && y >= 0 && y < height_;
  }
  size_t RowOffset(int64_t y) const { return static_cast<size_t>(y) * stride_; }
  size_t ByteCount() const { return RowOffset(height_); }

  // Eight bytes as a big-endian number, with zeros for those past the last row.
  uint64_t LoadBits(size_t offset) const {
    return offset + 8 <= ByteCount() ? LoadBE<uint64_t>(data_ + offset) : LoadLastBits(offset);
  }
  uint64_t LoadLastBits(size_t offset) const;

  jbig2::Array<uint8_t> storage_;  // empty when the pixels are borrowed
  uint8_t* data_ = nullptr;
  int32_t width_;
  int32_t height_;
  int32_t stride_;
};
