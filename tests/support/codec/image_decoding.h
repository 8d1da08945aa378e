// Drives each image module through a whole file, as an owner of its callbacks would.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codec/bmp/bmp_module.h"
#include "codec/gif/gif_module.h"
#include "codec/image_attributes.h"
#include "codec/jpeg/jpeg_module.h"
#include "codec/png/png_module.h"
#include "codec/tiff/tiff_module.h"
#include "core/streams/stream.h"
#include "graphics/dib/dib_bitmap.h"
#include "tests/support/codec/stream_fixtures.h"

namespace codec_test {

struct DecodedImage {
  bool operator==(const DecodedImage&) const = default;

  size_t row_size() const { return static_cast<size_t>(width) * components; }
  uint8_t* Row(int32_t y) { return &pixels.at(row_size() * y); }

  PushResult result = PushResult::kError;  // kNeedsInput when the file ends too soon.
  std::string error;
  int32_t width = 0;
  int32_t height = 0;
  int32_t components = 0;
  Bytes pixels;                   // Rows that were not delivered hold kUnwritten.
  std::vector<int32_t> rows;      // In the order of their delivery.
  std::vector<uint32_t> palette;  // ARGB.
};

inline constexpr uint8_t kUnwritten = 0xEE;

struct Feeding {
  size_t piece_size = SIZE_MAX;
  CCodec_ImageAttributes* attributes = nullptr;
  size_t max_pixels = 1 << 26;  // A larger image counts as an error.
};

// Without `color_transform`, the file decides.
DecodedImage PushJpeg(ICodec_JpegModule& module, std::span<const uint8_t> file,
                      const Feeding& feeding = {}, int32_t down_scale = 1,
                      std::optional<bool> color_transform = std::nullopt);

// The packed rows of a 1-bit palette image lie at the start of their rows in `pixels`.
DecodedImage PushPng(ICodec_PngModule& module, std::span<const uint8_t> file, int32_t color_type,
                     const Feeding& feeding = {});

DecodedImage PushBmp(ICodec_BmpModule& module, std::span<const uint8_t> file,
                     const Feeding& feeding = {});

struct DecodedGif {
  bool operator==(const DecodedGif&) const = default;

  int32_t screen_width = 0;
  int32_t screen_height = 0;
  int32_t frame_count = 0;
  DecodedImage frame;
  CKV_Rect rect;
  int32_t delay = 0;
  int32_t transparent_index = -1;
  int32_t disposal_method = 0;
};

// The record walk gets all its input at once, since a cut between two records ends the file.
DecodedGif PushGif(ICodec_GifModule& module, std::span<const uint8_t> file,
                   const Feeding& feeding = {}, int32_t frame = 0);

// A decoder context over a file, which the module reads as it needs it.
class TiffFile {
 public:
  // Over a stream that may be null, in which case nothing decodes.
  TiffFile(ICodec_TiffModule& module, KV_StreamPtr<IKV_FileRead> file);
  // Over bytes that outlive it.
  TiffFile(ICodec_TiffModule& module, std::span<const uint8_t> file);
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;
  ~TiffFile() { module_.DestroyDecoder(context_); }

  CCodec_TiffContext* context() const { return context_; }

  // Null on any failure.
  std::unique_ptr<CKV_DIBitmap> Decode(KV_DIBFormat format, uint16_t frame = 0,
                                       const Feeding& feeding = {}) const;

 private:
  ICodec_TiffModule& module_;
  const KV_StreamPtr<IKV_FileRead> stream_;
  CCodec_TiffContext* const context_;
};

// Answers the resolution tags with what it is told.
struct FixedExif : CCodec_ExifData {
  bool GetTagValue(uint16_t tag, void* value) override;

  std::optional<ResolutionUnit> unit;
  std::optional<float> x;
  std::optional<float> y;
};

// Attributes with an Exif holder of their own.
struct FullAttributes : CCodec_ImageAttributes {
  FullAttributes() { exif = &holder; }

  FixedExif holder;
};

}  // namespace codec_test
