/*
 * Encodes a bitmap into a stream, with all the work on libpng's structures done inside one
 * Library::Run call. The helpers and both callbacks report failure through png_error, which does
 * not return, so Run and the whole encoding answer false. Header, palette, background, color
 * profile, resolution and texts are first gathered in libpng's structures, and png_write_info then
 * writes them ahead of the rows. The stream travels as libpng's io pointer.
 */
#include "codec/png/png_encoder.h"

#include <array>
#include <limits>
#include <optional>

#include "codec/image_attributes.h"
#include "codec/png/png_library.h"
#include "core/numeric.h"
#include "core/streams/stream.h"
#include "graphics/dib/dib_source.h"

namespace {

constexpr int kMaxHeight = 0x1FFFFFFF;

IKV_StreamWrite& StreamOf(png_structp png) {
  return *static_cast<IKV_StreamWrite*>(png_get_io_ptr(png));
}

void WriteData(png_structp png, png_bytep data, size_t size) {
  if (size > 0 && !StreamOf(png).WriteBlock(data, size))
    png_error(png, "Write Error, Not Enough Buffer");
}

void Flush(png_structp png) {
  if (!StreamOf(png).Flush()) png_error(png, "Flush Error");
}

int ColorType(png_structp png, const CKV_DIBSource& bitmap) {
  switch (bitmap.format()) {
    case KV_DIBFormat::k1bppRgb:
    // Without a palette, the stored indices are written as gray levels.
    case KV_DIBFormat::k8bppRgb:
      return bitmap.palette() ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY;
    case KV_DIBFormat::k1bppMask:
    case KV_DIBFormat::k8bppMask:
    case KV_DIBFormat::k8bppGray: return PNG_COLOR_TYPE_GRAY;
    case KV_DIBFormat::kRgb:
    case KV_DIBFormat::kRgb32: return PNG_COLOR_TYPE_RGB;
    case KV_DIBFormat::kArgb: return PNG_COLOR_TYPE_RGB_ALPHA;
    default: png_error(png, "Source DIB Format Error");
  }
}

void SetPalette(png_structp png, png_infop info, const CKV_DIBSource& bitmap) {
  std::array<png_color, CKV_DIBSource::kMaxPaletteSize> colors;
  // Only the entries set here are passed on, and palette_size() must not exceed the array. libpng
  // copies them, so the array may be local.
  for (int i = 0; i < bitmap.palette_size(); ++i) {
    const KV_ArgbParts color = KV_SplitArgb(bitmap.palette()[i]);
    colors[i] = {static_cast<png_byte>(color.red), static_cast<png_byte>(color.green),
                 static_cast<png_byte>(color.blue)};
  }
  png_set_PLTE(png, info, colors.data(), bitmap.palette_size());
}

void DescribeImage(png_structp png, png_infop info, const CKV_DIBSource& bitmap, bool interlace) {
  const int bit_depth = bitmap.bpp() == 1 ? 1 : 8;
  const int color_type = ColorType(png, bitmap);
  if (bitmap.height() > kMaxHeight) png_error(png, "Image Too Large");
  // Lifts libpng's own limits on width and height, against which png_set_IHDR checks; it must come
  // first.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_IHDR(png, info, bitmap.width(), bitmap.height(), bit_depth, color_type,
               interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (color_type == PNG_COLOR_TYPE_PALETTE) SetPalette(png, info, bitmap);

  // White is the largest sample: 255 at 8 bits, 1 at 1 bit. For a palette image libpng writes only
  // the index, here 0.
  const auto white = static_cast<png_uint_16>((1 << bit_depth) - 1);
  const png_color_16 background = {0, white, white, white, white};
  png_set_bKGD(png, info, &background);
}

// Null means that the result does not fit. For example, 72 per inch is 2834.64, rounded to 2835
// per meter, and 300 per centimeter is 30000.
std::optional<int32_t> PixelsPerMeter(int32_t resolution, ResolutionUnit unit) {
  constexpr float kInchesPerMeter = 39.37f;
  switch (unit) {
    case ResolutionUnit::kInch: {
      const int32_t rounded = KV_RoundToInt(static_cast<float>(resolution) * kInchesPerMeter);
      if (rounded == std::numeric_limits<int32_t>::max()) return std::nullopt;
      return rounded;
    }
    case ResolutionUnit::kCentimeter: return CheckedMultiply(resolution, 100);
    case ResolutionUnit::kMeter: return resolution;
    default: return 0;
  }
}

// libpng copies key and text, so the caller's strings need only last for this call; the casts
// merely satisfy png_text's fields.
void AddText(png_structp png, png_infop info, const char* key, const char* text) {
  png_text chunk = {};
  chunk.compression = PNG_TEXT_COMPRESSION_NONE;
  chunk.key = const_cast<char*>(key);
  chunk.text = const_cast<char*>(text);
  png_set_text(png, info, &chunk, 1);
}

void SetAttributes(png_structp png, png_infop info, const CCodec_ImageAttributes& attributes) {
  const ResolutionUnit unit = attributes.resolution_unit;
  const std::optional<int32_t> x = PixelsPerMeter(attributes.x_resolution, unit);
  const std::optional<int32_t> y = PixelsPerMeter(attributes.y_resolution, unit);
  // pHYs holds both axes, so if either value does not fit, neither is written.
  if (attributes.HasResolution() && x && y)
    png_set_pHYs(png, info, *x, *y,
                 unit == ResolutionUnit::kNone ? PNG_RESOLUTION_UNKNOWN : PNG_RESOLUTION_METER);

  AddText(png, info, "Time", attributes.TimeText().data());
  AddText(png, info, "Author", attributes.author.c_str());
}

void WriteRows(png_structp png, const CKV_DIBSource& bitmap, int32_t filters) {
  // These pixels take four bytes but are declared as RGB; when writing, the filler setting makes
  // libpng drop the fourth.
  if (bitmap.format() == KV_DIBFormat::kRgb32) png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_set_bgr(png);
  // A value below PNG_FILTER_UP (0x20) gets that flag added: PNG_FILTER_SUB, 0x10, becomes 0x30,
  // and libpng chooses between the two for each row.
  if (filters != 0)
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   filters < PNG_FILTER_UP ? filters | PNG_FILTER_UP : filters);
  // Adam7 takes 7 passes, otherwise there is 1. Each pass is given all rows in full and libpng
  // picks the pixels it needs, so GetScanline must be able to deliver every row again.
  for (int passes = png_set_interlace_handling(png); passes > 0; --passes) {
    for (int y = 0; y < bitmap.height(); ++y) {
      const uint8_t* row = bitmap.GetScanline(y);
      if (!row) png_error(png, "Source DIB Format Error");
      png_write_row(png, row);
    }
  }
}

}  // namespace

bool Codec_PngEncode(const CKV_DIBSource& bitmap, const CCodec_PngEncodeOptions& options,
                     std::span<const uint8_t> icc_profile, IKV_StreamWrite& stream,
                     codec::ErrorText& error) {
  png::Library library(png::Library::Direction::kWrite, error);
  return library.Open() && library.Run([&] {
    const png_structp png = library.png();
    const png_infop info = library.info();
    png_set_write_fn(png, &stream, WriteData, Flush);
    DescribeImage(png, info, bitmap, options.interlace);
    if (!icc_profile.empty()) {
      // Must precede png_set_iCCP, which would otherwise compare the profile with known sRGB ones.
      png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
      png_set_iCCP(png, info, "Embedded Profile", PNG_COMPRESSION_TYPE_BASE, icc_profile.data(),
                   static_cast<png_uint_32>(icc_profile.size()));
    }
    if (options.attributes) SetAttributes(png, info, *options.attributes);
    png_write_info(png, info);
    WriteRows(png, bitmap, options.filters);
    png_write_end(png, info);
    // Called inside Run, so that a failed flush also fails the encoding.
    Flush(png);
  });
}
