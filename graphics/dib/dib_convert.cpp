// The operations of bitmaps that change their format, or one channel.

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "graphics/dib/convert_rows.h"
#include "graphics/dib/dib_bitmap.h"
#include "graphics/dib/pixel_rows.h"

namespace {

using enum KV_DIBFormat;

// One byte of every pixel of a bitmap.
struct Plane {
  size_t step() const { return static_cast<size_t>(bitmap->bpp() / 8); }

  const CKV_DIBSource* bitmap;
  int offset;
};

// `channel` of a bitmap whose format has it. Its bitmap is null where a separate mask is missing.
Plane PlaneOf(const CKV_DIBSource& bitmap, KV_DIBChannel channel) {
  switch (channel) {
    case KV_DIBChannel::kBlue:
    case KV_DIBChannel::kCyan: return {&bitmap, 0};
    case KV_DIBChannel::kGreen:
    case KV_DIBChannel::kMagenta: return {&bitmap, 1};
    case KV_DIBChannel::kRed:
    case KV_DIBChannel::kYellow: return {&bitmap, 2};
    case KV_DIBChannel::kBlack: return {&bitmap, 3};
    case KV_DIBChannel::kAlpha: break;
  }
  if (bitmap.format() == kArgb) return {&bitmap, graphics::kAlphaOffset};
  return {bitmap.IsMask() ? &bitmap : bitmap.alpha_mask(), 0};
}

// Copies into bytes that lie `step` apart, in rows of the plane's size.
bool CopyPlane(const Plane& plane, uint8_t* dest, size_t pitch, size_t step) {
  for (int y = 0; y < plane.bitmap->height(); ++y) {
    const uint8_t* row = plane.bitmap->GetScanline(y);
    if (!row) return false;
    graphics::CopyBytes(row + plane.offset, plane.step(), dest + y * pitch, step,
                        plane.bitmap->width());
  }
  return true;
}

void FillPlane(const Plane& plane, uint8_t value) {
  const CKV_DIBSource& bitmap = *plane.bitmap;
  for (int y = 0; y < bitmap.height(); ++y) {
    uint8_t* row = bitmap.GetBuffer() + static_cast<size_t>(y) * bitmap.pitch();
    graphics::CopyBytes(&value, 0, row + plane.offset, plane.step(), bitmap.width());
  }
}

// The format in which `bitmap` has `channel` as a byte of its own. A bitmap of few bits that is not
// CMYK becomes `rgb`, or `rgba` if it has alpha.
std::optional<KV_DIBFormat> FormatWithChannel(const CKV_DIBSource& bitmap, KV_DIBChannel channel,
                                              KV_DIBFormat rgb, KV_DIBFormat rgba) {
  if (channel == KV_DIBChannel::kAlpha) {
    return bitmap.IsMask() ? k8bppMask : bitmap.IsCmyk() ? kCmyka : kArgb;
  }
  if (bitmap.IsMask() || channel < KV_DIBChannel::kRed || channel > KV_DIBChannel::kAlpha) {
    return std::nullopt;
  }
  KV_DIBFormat format = bitmap.format();
  if (bitmap.bpp() < 24 && bitmap.IsCmyk()) format = bitmap.HasAlpha() ? kCmyka : kCmyk;
  if (bitmap.bpp() < 24 && !bitmap.IsCmyk()) format = bitmap.HasAlpha() ? rgba : rgb;
  if (channel == KV_DIBChannel::kBlack && KV_BitsPerPixel(format) < 32) return std::nullopt;
  return format;
}

// The format in which `channel` of `source` can be read.
std::optional<KV_DIBFormat> FormatForReading(const CKV_DIBSource& source, KV_DIBChannel channel) {
  if (channel == KV_DIBChannel::kAlpha && !source.IsMask()) {
    return source.HasAlpha() ? std::optional(source.format()) : std::nullopt;
  }
  return FormatWithChannel(source, channel, kRgb, kRgba);
}

bool PrepareForWriting(CKV_DIBitmap& bitmap, std::optional<KV_DIBFormat> format) {
  if (!format || !bitmap.GetBuffer() || !bitmap.ChangeFormat(*format)) return false;
  return !KV_HasSeparateMask(*format) || bitmap.CreateAlphaMask();
}

// The separate mask for a conversion of `source`, opaque if that has no alpha.
std::unique_ptr<CKV_DIBitmap> MakeSeparateMask(const CKV_DIBSource& source) {
  if (source.format() == kArgb) return source.ExtractAlphaMask();
  auto mask = KV_NewBitmap(source.width(), source.height(), k8bppMask);
  if (mask) mask->FillWithColor(graphics::kOpaque);
  return mask;
}

// Converts all of `source` into zeroed rows, with its alpha if the format holds that in the pixel.
bool ConvertPixels(const CKV_DIBSource& source, KV_DIBFormat format, uint8_t* dest, uint32_t pitch,
                   HeapArray<uint32_t>* palette, void* transform) {
  if (format == kArgb) {
    const Plane alpha = source.HasAlpha() ? PlaneOf(source, KV_DIBChannel::kAlpha) : Plane{};
    if (!alpha.bitmap) {
      std::memset(dest, 0xFF, size_t{pitch} * source.height());
    } else if (!CopyPlane(alpha, dest + graphics::kAlphaOffset, pitch, 4)) {
      return false;
    }
  }
  return KV_ConvertRows(format, dest, static_cast<int>(pitch), source.width(), source.height(),
                        &source, 0, 0, palette, transform);
}

}  // namespace

std::unique_ptr<CKV_DIBitmap> CKV_DIBSource::CloneToFormat(KV_DIBFormat format,
                                                           const CKV_Rect* clip,
                                                           void* transform) const {
  if (format == format_ && !transform) return Clone(clip);
  if (clip) {
    auto clone = Clone(clip);
    return clone && clone->ChangeFormat(format, transform) ? std::move(clone) : nullptr;
  }
  if (KV_HasSeparateMask(format_) && !alpha_mask_) return nullptr;
  auto clone = KV_NewBitmap(width_, height_, format);
  if (!clone) return nullptr;
  if (KV_HasSeparateMask(format)) {
    clone->alpha_mask_ = alpha_mask_ ? alpha_mask_->Clone() : MakeSeparateMask(*this);
    if (!clone->alpha_mask_) return nullptr;
  }
  HeapArray<uint32_t> palette;
  if (!ConvertPixels(*this, format, clone->GetBuffer(), clone->pitch(), &palette, transform)) {
    return nullptr;
  }
  clone->AdoptPalette(std::move(palette));
  return clone;
}

bool CKV_DIBitmap::ChangeFormat(KV_DIBFormat format, void* transform) {
  if (format == format_ && !transform) return true;
  if (format == k8bppGray || format_ == k8bppGray || !buffer_) return false;
  if (format_ == k8bppRgb && format == k8bppMask && !palette_) {
    format_ = format;
    return true;
  }
  if (format_ == kRgb32 && format == kArgb && !transform) {
    format_ = format;
    FillPlane({this, graphics::kAlphaOffset}, 0xFF);
    return true;
  }
  return ConvertIntoNewBuffer(format, transform);
}

bool CKV_DIBitmap::ConvertIntoNewBuffer(KV_DIBFormat format, void* transform) {
  if (!KV_IsRowAddressable(width_, KV_BitsPerPixel(format))) return false;
  const auto pitch = static_cast<uint32_t>(KV_AlignedPitch(width_, KV_BitsPerPixel(format)));
  HeapArray<uint8_t> pixels;
  HeapArray<uint32_t> palette;
  if (!pixels.Allocate(size_t{pitch} * height_ + kSpareBytes, KV_MemFlagNonLeaving) ||
      !ConvertPixels(*this, format, pixels.data(), pitch, &palette, transform)) {
    return false;
  }
  if (!KV_HasSeparateMask(format)) {
    alpha_mask_.reset();
  } else if (!alpha_mask_) {
    alpha_mask_ = MakeSeparateMask(*this);
    if (!alpha_mask_) return false;
  }
  AdoptPalette(std::move(palette));
  own_buffer_ = std::move(pixels);
  buffer_ = own_buffer_.data();
  format_ = format;
  pitch_ = pitch;
  attached_value_ = nullptr;
  return true;
}

bool CKV_DIBitmap::FillChannel(KV_DIBChannel channel, int value) {
  if (!PrepareForWriting(*this, FormatWithChannel(*this, channel, kRgb32, kArgb))) return false;
  FillPlane(PlaneOf(*this, channel), static_cast<uint8_t>(value));
  return true;
}

bool CKV_DIBitmap::CopyChannel(KV_DIBChannel channel, const CKV_DIBSource* source,
                               KV_DIBChannel source_channel) {
  if (!buffer_ || !source) return false;
  const std::optional<KV_DIBFormat> source_format = FormatForReading(*source, source_channel);
  if (!source_format) return false;

  // This bitmap is converted last, so that a failure leaves it alone. That would pull it or its
  // mask from under a plane, so as a source either is copied.
  std::unique_ptr<CKV_DIBitmap> converted;
  if (*source_format != source->format() || source == this || source == alpha_mask()) {
    converted = source->CloneToFormat(*source_format);
    if (!converted) return false;
  }
  Plane from = PlaneOf(converted ? *converted : *source, source_channel);
  if (!from.bitmap) return false;
  std::unique_ptr<CKV_DIBitmap> stretched;
  if (from.bitmap->width() != width_ || from.bitmap->height() != height_) {
    stretched = from.bitmap->StretchTo(width_, height_);
    if (!stretched) return false;
    from.bitmap = stretched.get();
  }

  if (!PrepareForWriting(*this, FormatWithChannel(*this, channel, kRgb, kArgb))) return false;
  const Plane to = PlaneOf(*this, channel);
  return CopyPlane(from, to.bitmap->GetBuffer() + to.offset, to.bitmap->pitch(), to.step());
}
