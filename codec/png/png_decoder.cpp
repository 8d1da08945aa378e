#include "codec/png/png_decoder.h"

#include <algorithm>
#include <array>

#include "core/numeric.h"

namespace {

// The type of an IDAT chunk, as libpng reports chunk types: its four letters read big-endian.
constexpr png_uint_32 kImageData = 0x49444154;
constexpr png_byte kInterlacedPasses = 7;

constexpr int kSignatureSize = 8;

// The pass of an interlaced image that first writes to a row, by the PNG specification's Adam7
// table: passes 0, 2, 4 and 6 begin in column 0, so each writes to every row it covers.
int FirstPassOf(int64_t row) {
  if (row % 8 == 0) return 0;
  if (row % 8 == 4) return 2;
  return row % 4 == 2 ? 4 : 6;
}

void RequestLayout(const png::Library& library, const png::Transformations& wanted) {
  const png_structp png = library.png();
  const int type = png_get_color_type(png, library.info());
  const bool packed = png_get_bit_depth(png, library.info()) < 8;

  if (wanted.strip_16) png_set_strip_16(png);
  if (wanted.strip_alpha) png_set_strip_alpha(png);
  if (wanted.expand_gray && type == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
  if (wanted.gray_to_rgb && packed) png_set_expand(png);
  if (wanted.gray_to_rgb && !(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (wanted.palette_to_rgb && type == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
  if (wanted.bgr) png_set_bgr(png);
  if (wanted.swap_alpha) png_set_swap_alpha(png);
  if (wanted.swap_bytes) png_set_swap(png);
  if (wanted.transparency_to_alpha && png_get_valid(png, library.info(), PNG_INFO_tRNS))
    png_set_expand(png);
  if (wanted.filler) png_set_filler(png, wanted.filler->value, wanted.filler->placement);
}

void RequestBackground(const png::Library& library, const std::optional<png_color_16>& chosen) {
  png_color_16p stored = nullptr;
  if (chosen) {
    png_set_background(library.png(), &*chosen, PNG_BACKGROUND_GAMMA_SCREEN, /*need_expand=*/0, 1);
  } else if (png_get_bKGD(library.png(), library.info(), &stored)) {
    png_set_background(library.png(), stored, PNG_BACKGROUND_GAMMA_FILE, /*need_expand=*/1, 1);
  }
}

}  // namespace

bool CCodec_PngDecoder::Fail(const char* message) {
  error_.Set(message);
  rows_read_ = kRestartNeeded;
  return false;
}

bool CCodec_PngDecoder::TakeDataAfterRows(png_structp png, size_t size) {
  if (png_get_io_chunk_type(png) != kImageData || !(png_get_io_state(png) & PNG_IO_CHUNK_DATA))
    return true;
  // libpng counts rows within the pass, and passes past the last one of an interlaced image.
  const bool rows_done =
      png_get_current_pass_number(png) >= kInterlacedPasses ||
      png_get_current_row_number(png) >= png_get_image_height(png, library_.info());
  if (!rows_done) return true;
  return std::exchange(data_after_rows_, data_after_rows_ + static_cast<int64_t>(size)) <
         kStreamEndSize;
}

void CCodec_PngDecoder::Codec_PngReadData(png_structp png, png_bytep buffer, size_t size) {
  auto& self = *static_cast<CCodec_PngDecoder*>(png_get_io_ptr(png));
  if (!self.TakeDataAfterRows(png, size)) {
    self.stopped_after_rows_ = true;
    self.library_.Stop();
  }
  if (size > 0 && !self.file_.ReadBlock(buffer, self.read_offset_, size))
    png_error(png, "Read Error, Not Enough Buffer");
  self.read_offset_ += static_cast<int64_t>(size);
}

bool CCodec_PngDecoder::Open(CCodec_ImageAttributes* attributes) {
  std::array<uint8_t, kSignatureSize> signature;
  if (!file_.ReadBlock(signature.data(), 0, signature.size())) return Fail("Read Error");
  if (png_sig_cmp(signature.data(), 0, signature.size()) != 0) return Fail("Not A PNG File");
  if (!Reset()) return false;
  TakeGeometry();
  if (attributes) Codec_PngReadAttributes(library_, *attributes);
  return true;
}

bool CCodec_PngDecoder::Reset() {
  read_offset_ = kSignatureSize;
  data_after_rows_ = 0;
  stopped_after_rows_ = false;
  const bool ready = library_.Open() && library_.Run([&] {
    png_set_read_fn(library_.png(), this, Codec_PngReadData);
    png_set_sig_bytes(library_.png(), kSignatureSize);
    png_read_info(library_.png(), library_.info());
    pass_count_ = png_set_interlace_handling(library_.png());
  });
  if (!ready) library_.Close();
  rows_read_ = ready ? 0 : kRestartNeeded;
  return ready;
}

void CCodec_PngDecoder::TakeGeometry() {
  const png_structp png = library_.png();
  const png_infop info = library_.info();
  width_ = static_cast<int32_t>(png_get_image_width(png, info));
  height_ = static_cast<int32_t>(png_get_image_height(png, info));
  bit_depth_ = png_get_bit_depth(png, info);
  color_type_ = png_get_color_type(png, info);
  channels_ = png_get_channels(png, info);
  row_bytes_ = SaturatingCast<int32_t>(png_get_rowbytes(png, info));
}

void CCodec_PngDecoder::SetBackground(uint32_t color) {
  const auto byte_at = [color](int shift) { return static_cast<uint8_t>(color >> shift); };
  options_.background = {
      .index = 0, .red = byte_at(8), .green = byte_at(16), .blue = byte_at(24), .gray = byte_at(0)};
}

bool CCodec_PngDecoder::Transform(const png::Transformations& transformations) {
  const bool done = library_.Run([&] {
    RequestLayout(library_, transformations);
    SetGamma(library_, transformations.screen_gamma);
    RequestBackground(library_, transformations.background);
    png_read_update_info(library_.png(), library_.info());
  });
  if (!done) rows_read_ = kRestartNeeded;
  return done;
}

bool CCodec_PngDecoder::ApplyTransformations() {
  // libpng takes transformations once, and only before the first row.
  if (((applied_ || rows_read_ != 0) && !Reset()) || !Transform(options_)) return false;
  applied_ = options_;
  image_.Reset();
  TakeGeometry();
  return true;
}

bool CCodec_PngDecoder::Rewind() {
  if (rows_read_ == 0) return true;
  if (!Reset() || (applied_ && !Transform(*applied_))) return false;
  // The caller's buffers are sized already, whatever has become of the file or of a chunk that
  // libpng dropped for want of memory.
  if (png_get_rowbytes(library_.png(), library_.info()) != static_cast<size_t>(row_bytes_))
    return Fail("Read Error");
  return true;
}

bool CCodec_PngDecoder::ReadRow(int32_t pass, int32_t line, uint8_t* buffer) {
  if (!buffer) return Fail("Input Buffer Should Not Null");
  if (pass < 0 || pass >= pass_count_) return Fail("Error Input Pass Number");
  if (line < 0 || line >= height_) return Fail("Error Input Line Number");
  const int64_t wanted = int64_t{pass} * height_ + line;
  if (rows_read_ == wanted + 1) return Fail("The Same Scanline You Read Last Time");
  if ((rows_read_ == kRestartNeeded || wanted < rows_read_) && !Rewind()) return false;

  const bool read = library_.Run([&] {
    for (; rows_read_ <= wanted; ++rows_read_)
      png_read_row(library_.png(), rows_read_ % height_ == line ? buffer : nullptr, nullptr);
  });
  // A stop can only come while the last row is finished, so that row is the one asked for.
  if (stopped_after_rows_) rows_read_ = wanted + 1;
  if (!read && !stopped_after_rows_) rows_read_ = kRestartNeeded;
  return read || stopped_after_rows_;
}

// The image is taken only once its first row has come, so that a header alone costs a row, and each
// row is cleared just before its first pixels come, so that memory is touched as rows arrive.
// (libpng keeps the bits of a destination that lie past the last pixel, and those of the pixels of
// other passes.)
uint8_t* CCodec_PngDecoder::ReadImage() {
  if (!image_.empty()) return image_.data();
  const std::optional<uint32_t> size = CheckedMultiply<uint32_t>(row_bytes_, height_);
  if (!size || !Rewind()) return nullptr;
  HeapArray<uint8_t> first_row;
  if (!first_row.Allocate(row_bytes_)) return NoMemoryForImage();

  rows_read_ = kRestartNeeded;
  bool read = library_.Run([&] { png_read_row(library_.png(), first_row.data(), nullptr); });
  if (!read && !stopped_after_rows_) return nullptr;
  if (!image_.AllocateUninitialized(*size)) return NoMemoryForImage();
  std::ranges::copy(first_row, image_.data());
  if (read) {
    read = library_.Run([&] {
      for (int64_t row = 1; row < int64_t{pass_count_} * height_; ++row) {
        const int64_t pass = row / height_, line = row % height_;
        uint8_t* const destination = &image_[line * row_bytes_];
        if (pass == (pass_count_ == 1 ? 0 : FirstPassOf(line)))
          std::fill_n(destination, row_bytes_, 0);
        png_read_row(library_.png(), destination, nullptr);
      }
      png_read_end(library_.png(), library_.info());
    });
  }
  if (!read && !stopped_after_rows_) image_.Reset();
  return image_.data();
}

uint8_t* CCodec_PngDecoder::NoMemoryForImage() {
  error_.Set("Not Enough Memory");
  return nullptr;
}

bool CCodec_PngDecoder::GetPalette(const png_color** palette, int32_t* entries) {
  png_colorp colors = nullptr;
  if (!png_get_PLTE(library_.png(), library_.info(), &colors, entries)) return false;
  *palette = colors;
  return true;
}

bool CCodec_PngDecoder::GetTransparency(const uint8_t** alphas, int32_t* count,
                                        png_color_16* color) {
  png_bytep values = nullptr;
  png_color_16p key = nullptr;
  if (!png_get_tRNS(library_.png(), library_.info(), &values, count, &key)) return false;
  *alphas = values;
  *color = key ? *key : png_color_16();
  return true;
}
