/*
 * Lets libtiff work on a file held in one of the core's streams, and turns CMYK pixels into opaque
 * BGRA. Open gives libtiff the context's address, which comes back as the handle of the static
 * callbacks. These share one position and size: Seek sets the position, Read and Write advance it,
 * and small reads go through a window that a write discards. TIFFClose may still write, so the
 * streams must outlive the context.
 */
#include "codec/tiff/tiff_context.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "codec/icc/icc_interface.h"
#include "core/numeric.h"
#include "graphics/dib/cmyk.h"
#include "graphics/dib/dib_bitmap.h"

namespace {

constexpr int kInks = 4;
constexpr toff_t kSeekFailed = static_cast<toff_t>(-1);

CCodec_TiffContext& ContextOf(thandle_t handle) {
  return *static_cast<CCodec_TiffContext*>(handle);
}

// The answer keeps libtiff from passing the message on to its own handler, which prints.
int DropMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

namespace tiff_io {

std::span<const uint16_t> ExtraSamples(TIFF* file) {
  uint16_t count = 0;
  const uint16_t* kinds = nullptr;
  TIFFGetFieldDefaulted(file, TIFFTAG_EXTRASAMPLES, &count, &kinds);
  return {kinds, count};
}

void InkConverter::UseProfile(ICodec_IccModule* icc, std::span<const uint8_t> profile) {
  // The old transform must go back to the module that made it, so this comes before icc_ changes.
  // The null left behind selects the built-in conversion.
  if (transform_) icc_->DestroyTransform(std::exchange(transform_, nullptr));
  icc_ = icc;
  if (icc && !profile.empty())
    transform_ =
        icc->CreateTransformToRgb(profile.data(), static_cast<uint32_t>(profile.size()), kInks);
}

void InkConverter::Codec_TiffCmykToRgb(std::span<uint8_t> pixels) const {
  if (!transform_) {
    CKV_CmykConverter converter;
    // The big-endian load puts C in the top byte and K in the lowest; the little-endian store lays
    // ARGB out as B, G, R, A.
    for (size_t i = 0; i < pixels.size(); i += kInks)
      StoreLE<uint32_t>(&pixels[i], converter.ToArgb(LoadBE<uint32_t>(&pixels[i])));
    return;
  }
  // The profile's colours take 3 bytes a pixel, so they pass through a side buffer before being
  // spread to 4. 600 pixels go as 256, 256 and 88; the loop ends only if the length is a multiple
  // of 4.
  constexpr size_t kBatch = 256;
  std::array<uint8_t, 3 * kBatch> colors;
  while (!pixels.empty()) {
    const size_t count = std::min(kBatch, pixels.size() / kInks);
    icc_->TranslateScanline(transform_, colors.data(), pixels.data(), static_cast<int32_t>(count));
    for (size_t x = 0; x < count; ++x) *std::copy_n(&colors[3 * x], 3, &pixels[kInks * x]) = 0xFF;
    pixels = pixels.subspan(kInks * count);
  }
}

}  // namespace tiff_io

std::unique_ptr<CCodec_TiffContext> CCodec_TiffContext::Open(IKV_FileRead& input,
                                                             IKV_FileWrite* output) {
  std::unique_ptr<CCodec_TiffContext> context(new CCodec_TiffContext(input, output));
  const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(
      TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
  if (!context || !options) return nullptr;
  // libtiff has its own allocator; no block of its need be larger than the largest bitmap.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), CKV_DIBitmap::kMaxBufferSize);
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), DropMessage, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), DropMessage, nullptr);

  const auto leave_open = [](thandle_t) { return 0; };
  // libtiff already reads the header through the callbacks during this call, while file_ is still
  // null, so they must not use file_.
  context->file_ = TIFFClientOpenExt("Tiff Image", output ? "a" : "r", context.get(), Read, Write,
                                     Seek, leave_open, Size, Map, Unmap, options.get());
  return context->file_ ? std::move(context) : nullptr;
}

CCodec_TiffContext::~CCodec_TiffContext() {
  if (file_) TIFFClose(file_);
}

tmsize_t CCodec_TiffContext::Read(thandle_t handle, void* buffer, tmsize_t size) {
  CCodec_TiffContext& self = ContextOf(handle);
  if (size <= 0 || !self.ReadAtPosition(buffer, static_cast<size_t>(size))) return 0;
  self.position_ += size;
  return size;
}

bool CCodec_TiffContext::ReadAtPosition(void* buffer, size_t size) {
  const int64_t start = position_;
  // Comparing with what remains avoids overflow in start + size: of 1000 bytes, a start of 900
  // allows 100 but not 101.
  if (start < 0 || start > size_ || size > static_cast<uint64_t>(size_ - start)) return false;
  // The min keeps the subtraction from wrapping. In a window of 65536 bytes at 1000, a start of
  // 66000 leaves 536 bytes and one of 70000 leaves none.
  const bool in_window =
      start >= window_start_ &&
      size <= window_size_ - std::min<uint64_t>(window_size_, start - window_start_);
  if (!in_window) {
    // Emptied first, so that bytes from a failed refill never count as valid.
    window_size_ = 0;
    // Large reads bypass the window, as do small ones when it cannot be allocated.
    if (size >= kWindowSize || (window_.empty() && !window_.AllocateUninitialized(kWindowSize)))
      return input_.ReadBlock(buffer, start, size);
    const size_t filled = std::min<uint64_t>(kWindowSize, size_ - start);
    if (!input_.ReadBlock(window_.data(), start, filled)) return false;
    window_start_ = start;
    window_size_ = filled;
  }
  std::copy_n(&window_[start - window_start_], size, static_cast<uint8_t*>(buffer));
  return true;
}

tmsize_t CCodec_TiffContext::Write(thandle_t handle, void* data, tmsize_t size) {
  CCodec_TiffContext& self = ContextOf(handle);
  if (size <= 0 || !self.output_ || !self.output_->WriteBlock(data, self.position_, size)) return 0;
  self.window_size_ = 0;
  self.position_ += size;
  self.size_ = std::max(self.size_, self.position_);
  return size;
}

toff_t CCodec_TiffContext::Seek(thandle_t handle, toff_t offset, int whence) {
  CCodec_TiffContext& self = ContextOf(handle);
  const auto size = static_cast<toff_t>(self.size_);
  if (whence == SEEK_CUR) {
    // A step back arrives as a huge unsigned number and the sum wraps: -10 from 100 gives 90.
    offset += self.position_;
  } else if (whence == SEEK_END && offset <= size) {
    offset = size - offset;
  } else if (whence != SEEK_SET) {
    return kSeekFailed;
  }
  // Stored even if the seek is then reported as failed; ReadAtPosition refuses a start past the
  // end. With an output, such a position is allowed, so that the file can grow.
  self.position_ = SaturatingCast<int64_t>(offset);
  return self.output_ || offset <= size ? offset : kSeekFailed;
}

toff_t CCodec_TiffContext::Size(thandle_t handle) {
  return static_cast<toff_t>(ContextOf(handle).size_);
}

// Never mapped: a map would have to hold the whole file, where a frame needs only its own blocks.
int CCodec_TiffContext::Map(thandle_t, void**, toff_t*) { return 0; }

void CCodec_TiffContext::Unmap(thandle_t, void*, toff_t) {}
