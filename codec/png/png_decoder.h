// The PNG decoder that reads from a file as its caller asks for rows.

#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "codec/png/png_library.h"
#include "codec/png/png_module.h"
#include "core/memory/heap_array.h"
#include "core/streams/stream.h"

namespace png {

struct Transformations {
  struct Filler {
    int32_t placement;
    int32_t value;
  };

  bool strip_16 = false;
  bool strip_alpha = false;
  bool expand_gray = false;
  bool gray_to_rgb = false;
  bool palette_to_rgb = false;
  bool bgr = false;
  bool swap_alpha = false;
  bool swap_bytes = false;
  bool transparency_to_alpha = false;
  std::optional<Filler> filler;
  std::optional<png_color_16> background;
  double screen_gamma = 1.0;
};

}  // namespace png

class CCodec_PngDecoder final : public ICodec_PngDecoder {
 public:
  // `owner` is null or holds `file`.
  CCodec_PngDecoder(IKV_FileRead& file, KV_StreamPtr<IKV_FileRead> owner, codec::ErrorText& error)
      : file_(file),
        file_owner_(std::move(owner)),
        error_(error),
        library_(png::Library::Direction::kRead, error) {}

  bool Open(CCodec_ImageAttributes* attributes);

  bool ReadRow(int32_t pass, int32_t line, uint8_t* buffer) override;
  uint8_t* ReadImage() override;

  int32_t GetPassCount() const override { return pass_count_; }
  int32_t GetWidth() const override { return width_; }
  int32_t GetHeight() const override { return height_; }
  int32_t GetComponentCount() const override { return channels_; }
  int32_t GetBitDepth() const override { return bit_depth_; }
  int32_t GetRowBytes() const override { return row_bytes_; }
  int32_t GetColorType() const override { return color_type_; }

  void SetScreenGamma(double gamma) override { options_.screen_gamma = gamma; }
  void SetStrip16() override { options_.strip_16 = true; }
  void SetStripAlpha() override { options_.strip_alpha = true; }
  void SetExpandGray() override { options_.expand_gray = true; }
  void SetGrayToRgb() override { options_.gray_to_rgb = true; }
  void SetPaletteToRgb() override { options_.palette_to_rgb = true; }
  void SetBgr() override { options_.bgr = true; }
  void SetSwapAlpha() override { options_.swap_alpha = true; }
  void SetSwapBytes() override { options_.swap_bytes = true; }
  void SetFiller(int32_t placement, int32_t value) override {
    options_.filler = {placement, value};
  }
  void SetTransparencyToAlpha() override { options_.transparency_to_alpha = true; }
  void SetBackground(uint32_t color) override;
  bool ApplyTransformations() override;

  bool GetPalette(const png_color** palette, int32_t* entries) override;
  bool GetTransparency(const uint8_t** alphas, int32_t* count, png_color_16* color) override;

 private:
  static constexpr int64_t kRestartNeeded = -1;
  // After the last row a sound stream holds only its end: the rest of the last block, perhaps an
  // empty final block, and the Adler-32 checksum. libpng may ask for them in a piece of its own,
  // however long. Beyond that it would inflate all that follows only to discard it, and a megabyte
  // of it may inflate to a gigabyte. libpng is stopped there instead, and as every row is in the
  // caller's hands by then, the image is complete: encoders that pad their stream are common.
  static constexpr int64_t kStreamEndSize = 64;

  static void Codec_PngReadData(png_structp png, png_bytep buffer, size_t size);
  // False once libpng asks for more image data after the last row than a stream's end can hold.
  bool TakeDataAfterRows(png_structp png, size_t size);

  bool Reset();
  bool Transform(const png::Transformations& transformations);
  bool Rewind();
  void TakeGeometry();
  bool Fail(const char* message);
  uint8_t* NoMemoryForImage();

  IKV_FileRead& file_;
  const KV_StreamPtr<IKV_FileRead> file_owner_;
  codec::ErrorText& error_;
  png::Library library_;
  int64_t read_offset_ = 0;
  // Image data that libpng asked for once it had every row.
  int64_t data_after_rows_ = 0;
  // libpng was stopped after the last row, short of the end of its stream; it must start afresh.
  bool stopped_after_rows_ = false;

  png::Transformations options_;
  std::optional<png::Transformations> applied_;
  // Over all passes, since libpng last stood behind the header.
  int64_t rows_read_ = kRestartNeeded;
  HeapArray<uint8_t> image_;

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t channels_ = 0;
  int32_t pass_count_ = 0;
  int32_t color_type_ = 0;
  int32_t bit_depth_ = 0;
  int32_t row_bytes_ = 0;
};
