/*
 * Gives a bitmap its memory, fills it with one colour and reads single rows of it at another
 * width. Create lays the bitmap over a borrowed buffer or over own_buffer_; the other methods
 * reach pixels through buffer_ and pitch_, whoever owns them. Colours pass as 32-bit words whose
 * low byte comes first in memory, so CMYK values are byte-swapped on the way. A separate alpha
 * mask is itself an 8-bit bitmap of the same size, made through KV_NewBitmap.
 */
#include "graphics/dib/dib_bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "graphics/dib/pixel_rows.h"
#include "graphics/graphics_module.h"

namespace {

using enum KV_DIBFormat;

// Create refuses a format that is not listed here, kInvalid among them, so a new enum value needs
// an entry too.
constexpr KV_DIBFormat kFormats[] = {k1bppRgb,  k8bppRgb,  kRgb,       kRgb32, k1bppMask,
                                     k8bppMask, k8bppRgba, kRgba,      kArgb,  k1bppCmyk,
                                     k8bppCmyk, kCmyk,     k8bppCmyka, kCmyka, k8bppGray};

// A pitch of 0 passes, because Create then computes one. A given pitch need not be a multiple of
// 4: ten kRgb pixels need 30 bytes, so 30 is accepted and 29 is not, while a computed pitch would
// be 32.
bool IsValidLayout(int width, int height, KV_DIBFormat format, uint32_t pitch) {
  if (width <= 0 || height <= 0 || std::ranges::count(kFormats, format) == 0) return false;
  const int bpp = KV_BitsPerPixel(format);
  if (!KV_IsRowAddressable(width, bpp)) return false;
  return pitch == 0 ||
         (pitch >= KV_RowBytes(width, bpp) && pitch <= std::numeric_limits<int32_t>::max());
}

// The word that every pixel of a fill holds; for a 1-bit format, eight of them.
uint32_t FillWord(const CKV_DIBitmap& bitmap, uint32_t color) {
  const KV_ArgbParts parts = KV_SplitArgb(color);
  // 0xCCMMYYKK has cyan on top, but cyan comes first in memory: 0x11223344 must become 0x44332211
  // to be stored as 11 22 33 44.
  if (bitmap.bpp() > 8) return bitmap.IsCmyk() ? ByteSwap(color) : color;
  if (bitmap.format() == k8bppGray) return KV_RgbToGray(parts.red, parts.green, parts.blue);
  // A colour that is not in the palette gives -1, which the cast below turns into 255 for 8-bit
  // pixels and the 1-bit case into set bits.
  const int value = bitmap.IsMask() ? parts.alpha : bitmap.FindPaletteIndex(color);
  return bitmap.bpp() == 1 && value != 0 ? 0xFF : static_cast<uint8_t>(value);
}

// What a 1-bit or 8-bit pixel becomes in a downsampled row. Only colour rows use the palette.
class DownsampleColors {
 public:
  // A CMYK bitmap takes the lookup for 32-bit rows even without a palette, since GetPaletteArgb
  // then computes default colours. Otherwise the index is multiplied into equal bytes: 8-bit level
  // 0x80 gives 0x808080, and a set bit gives 0xFFFFFFFF.
  DownsampleColors(const CKV_DIBitmap& bitmap, int dest_bpp)
      : bitmap_(bitmap),
        from_palette_((bitmap.palette() && !bitmap.IsMask() && dest_bpp > 8) ||
                      (bitmap.IsCmyk() && dest_bpp == 32)),
        step_(bitmap.bpp() == 1 ? 0xFFFFFFFF : 0x010101) {}

  uint32_t operator()(int index) const {
    if (!from_palette_) return index * step_;
    const uint32_t color = bitmap_.GetPaletteArgb(index);
    return bitmap_.IsCmyk() ? ByteSwap(color) : color;
  }

  // Entries past the palette's size stay zero.
  graphics::ColorTable Table() const {
    graphics::ColorTable table{};
    for (int i = 0; i < bitmap_.palette_size(); ++i) table[i] = (*this)(i);
    return table;
  }

 private:
  const CKV_DIBitmap& bitmap_;
  const bool from_palette_;
  const uint32_t step_;
};

template <int kBits>
struct ColorReader {
  uint32_t operator()(const uint8_t* row, int x) const {
    return colors(kBits == 1 ? KV_GetBit(row, x) : row[x]);
  }

  // Refers to a local of WithDownsampleReader, so the reader must not be kept after `use` returns.
  const DownsampleColors& colors;
};

// Calls `use` with the reader of the bitmap's pixels. A table of the whole palette pays only for a
// row of at least as many pixels; a narrower one looks its colours up one by one, so that a row of
// one pixel costs one lookup.
template <typename Use>
void WithDownsampleReader(const CKV_DIBitmap& bitmap, int dest_bpp, int count, Use use) {
  if (bitmap.bpp() == 24) return use(graphics::DirectReader<3>{});
  if (bitmap.bpp() == 32) return use(graphics::DirectReader<4>{});
  const DownsampleColors colors(bitmap, dest_bpp);
  if (count >= bitmap.palette_size())
    return graphics::WithReader(bitmap.bpp(), colors.Table(), use);
  if (bitmap.bpp() == 1) return use(ColorReader<1>{colors});
  use(ColorReader<8>{colors});
}

}  // namespace

bool CKV_DIBitmap::Create(int width, int height, KV_DIBFormat format, uint8_t* buffer,
                          uint32_t pitch, uint32_t* palette, void* attached_value, bool zero_fill) {
  // Frees the own pixels and palette, so `buffer` and `palette` must not point into this bitmap's
  // own memory.
  Reset();
  if (!IsValidLayout(width, height, format, pitch)) return false;
  if (pitch == 0) pitch = static_cast<uint32_t>(KV_AlignedPitch(width, KV_BitsPerPixel(format)));
  // The product is taken in 64 bits: a pitch and a height just below 2^31 stay below 2^62 and
  // cannot wrap before the size check.
  if (!buffer && !AllocateBuffer(uint64_t{pitch} * height, zero_fill)) return false;

  buffer_ = buffer ? buffer : own_buffer_.data();
  width_ = width;
  height_ = height;
  format_ = format;
  pitch_ = pitch;
  attached_value_ = attached_value;
  if (palette_size() > 0) palette_ = palette;
  // CreateAlphaMask reads width_ and height_, so this has to follow the assignments above. The
  // mask's own format has no separate mask, which ends the nesting.
  if (KV_HasSeparateMask(format) && !CreateAlphaMask() && !buffer) {
    Reset();
    return false;
  }
  return true;
}

void CKV_DIBitmap::Reset() {
  alpha_mask_.reset();
  // Drops a borrowed palette as well, because palette_ is pointed at the empty array.
  AdoptPalette({});
  own_buffer_.Reset();
  buffer_ = nullptr;
  width_ = height_ = 0;
  format_ = kInvalid;
  pitch_ = 0;
  attached_value_ = nullptr;
}

bool CKV_DIBitmap::AllocateBuffer(uint64_t pixel_bytes, bool zero_fill) {
  const uint64_t size = pixel_bytes + kSpareBytes;
  // The spare bytes count towards the maximum, so the rows themselves may take at most 4 bytes
  // less than 2^30.
  if (size > kMaxBufferSize) return false;
  const CKV_GraphicsModule* module = KV_GetGraphicsModule();
  const int32_t limit =
      module ? module->bitmap_memory_limit() : CKV_GraphicsModule::kDefaultBitmapMemoryLimit;
  // The limit is signed and the size is not. With cmp_less a negative limit is below every size
  // and sets the flag, where a plain comparison would turn it into a huge number.
  const uint32_t flags = std::cmp_less(size, limit) ? 0 : KV_MemFlagNonLeaving;
  return zero_fill ? own_buffer_.Allocate(size, flags)
                   : own_buffer_.AllocateUninitialized(size, flags);
}

bool CKV_DIBitmap::CreateAlphaMask() {
  if (!alpha_mask_) alpha_mask_ = KV_NewBitmap(width_, height_, k8bppMask);
  return alpha_mask_ != nullptr;
}

// Only the depth of `mask` is checked, so the bytes of any 8-bit source are taken as alpha, with
// no palette lookup.
bool CKV_DIBitmap::AssignAlphaMask(const CKV_DIBSource* mask, const CKV_Rect* clip) {
  if (!KV_HasSeparateMask(format_)) return false;
  if (!mask) {
    if (!CreateAlphaMask()) return false;
    alpha_mask_->FillWithColor(graphics::kOpaque);
    return true;
  }
  // The clip is in the mask's coordinates and is cut to its bounds: columns 8 to 12 of a mask 10
  // wide leave 2, which fits only a bitmap 2 wide.
  CKV_Rect area{0, 0, mask->width(), mask->height()};
  if (clip) area.Intersect(*clip);
  if (mask->bpp() != 8 || area.Width() != width_ || area.Height() != height_) return false;
  if (!CreateAlphaMask()) return false;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* row = mask->GetScanline(area.top + y);
    if (!row) return false;
    KV_MemMove(alpha_mask_->GetWritableScanline(y), row + area.left, width_);
  }
  return true;
}

void CKV_DIBitmap::FillWithColor(uint32_t color) {
  if (!buffer_) return;
  const uint32_t word = FillWord(*this, color);
  const size_t row_bytes = KV_RowBytes(width_, bpp());
  if (bpp() <= 8) {
    std::memset(buffer_, static_cast<int>(word), row_bytes);
  } else {
    graphics::WritePixels([word](const uint8_t*, int) { return word; }, nullptr, 0, width_, buffer_,
                          graphics::LayoutFor(bpp()));
  }
  // The first row serves as the pattern for the rest. Only pixel bytes are copied, so the padding
  // between rows of a borrowed buffer keeps its contents.
  for (int y = 1; y < height_; ++y) std::memcpy(GetWritableScanline(y), buffer_, row_bytes);
}

// Writes `clip_width` pixels, starting at pixel `clip_left` of a row scaled to `dest_width`. When
// the row does not exist or the destination has under 8 bits per pixel, `dest` is left untouched.
void CKV_DIBitmap::DownsampleScanline(int row, uint8_t* dest, int dest_bpp, int dest_width,
                                      bool flip, int clip_left, int clip_width) const {
  const uint8_t* source = GetScanline(row);
  if (!source || dest_width <= 0 || dest_bpp < 8) return;
  const bool has_fourth_byte = bpp() == 1 || bpp() == 32 || IsCmyk();
  const graphics::PixelLayout layout = graphics::LayoutFor(dest_bpp, has_fourth_byte ? 4 : 3);
  WithDownsampleReader(*this, dest_bpp, clip_width, [&](auto read) {
    const auto read_nearest = [=, width = width_](const uint8_t* pixels, int i) {
      // Picks the nearest source pixel without blending. For 100 pixels scaled to 25 and a clip
      // from 5, the first two reads are at 20 and 24; flipped, they are at 79 and 75.
      const int64_t scaled = (int64_t{clip_left} + i) * width / dest_width;
      // A clip that reaches outside the scaled row repeats the edge pixel instead of reading
      // beyond the source.
      const int x = static_cast<int>(std::clamp<int64_t>(scaled, 0, width - 1));
      return read(pixels, flip ? width - 1 - x : x);
    };
    graphics::WritePixels(read_nearest, source, 0, clip_width, dest, layout);
  });
}

std::unique_ptr<CKV_DIBitmap> KV_NewBitmap(int width, int height, KV_DIBFormat format,
                                           const uint32_t* palette) {
  auto bitmap = std::make_unique<CKV_DIBitmap>();
  if (!bitmap || !bitmap->Create(width, height, format)) return nullptr;
  // The palette is not handed to Create, which would borrow it. LoadPalette makes the copy and
  // returns nothing, so a null palette afterwards is the sign that its allocation failed.
  if (palette && bitmap->palette_size() > 0) {
    bitmap->LoadPalette(palette);
    if (!bitmap->palette()) return nullptr;
  }
  return bitmap;
}
