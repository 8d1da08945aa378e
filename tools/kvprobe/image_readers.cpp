/*
 * Turns JPEG, PNG, GIF, BMP, TIFF and WebP data into an RgbaImage. Each reader here but ReadWebp
 * decodes into a separate buffer and lets Paint ask a lambda for the colour of each pixel, so what
 * the lambda reads must live until Paint returns. ReadWebp decodes straight into the result.
 * Colours travel as 32-bit ARGB values and get their final byte order when they are stored.
 */
#include "tools/kvprobe/image_readers.h"

#include <bit>
#include <memory>
#include <string>
#include <utility>

#include "codec/webp/webp_module.h"
#include "core/numeric.h"
#include "core/streams/file_stream.h"
#include "graphics/dib/cmyk.h"
#include "tests/support/codec/image_decoding.h"
#include "tools/kvprobe/command.h"

namespace kvprobe {
namespace {

using codec_test::DecodedImage;

constexpr uint8_t kOpaque = 0xFF;

// Fills an image with the ARGB values that `color_at(x, y)` answers.
template <typename ColorAt>
RgbaImage Paint(size_t width, size_t height, ColorAt color_at) {
  RgbaImage image(width, height);
  for (size_t y = 0; y < height; ++y) {
    // The rotation moves alpha from the top byte to the bottom one: 0xFF112233 becomes 0x112233FF,
    // stored as the bytes 11 22 33 FF.
    for (size_t x = 0; x < width; ++x)
      StoreBE<uint32_t>(&image.pixels[4 * (y * width + x)], std::rotl<uint32_t>(color_at(x, y), 8));
  }
  return image;
}

uint32_t FromBgr(const uint8_t* pixel, bool has_alpha) {
  return KV_MakeArgb(has_alpha ? pixel[3] : kOpaque, pixel[2], pixel[1], pixel[0]);
}

// An index beyond the palette, or an empty palette, gives opaque black instead of a read out of
// range.
uint32_t LookUp(const std::vector<uint32_t>& palette, size_t index) {
  return index < palette.size() ? palette[index] : KV_MakeArgb(kOpaque, 0, 0, 0);
}

const uint8_t* PixelAt(const DecodedImage& image, size_t x, size_t y) {
  return &image.pixels[image.row_size() * y + x * image.components];
}

// A size of zero passes here; the RgbaImage constructor refuses it later.
void RequireReasonableSize(uint64_t width, uint64_t height) {
  if (SaturatingMultiply(width, height) > kMaxPixels) throw Refusal("unreasonable image size");
}

void RequireWhole(const DecodedImage& image) {
  if (image.result == PushResult::kNeedsInput) throw Refusal("the data ends too soon");
  if (image.result != PushResult::kDone)
    throw Refusal(image.error.empty() ? "not a usable image" : image.error);
}

// Turns the samples of a PNG file, as stored, into colours.
class PngSamples {
 public:
  explicit PngSamples(ICodec_PngDecoder& decoder)
      : bits_(decoder.GetBitDepth()),
        channels_(decoder.GetComponentCount()),
        type_(decoder.GetColorType()) {
    const png_color* colors = nullptr;
    const uint8_t* alphas = nullptr;
    int32_t entries = 0, alpha_count = 0;
    has_key_ = decoder.GetTransparency(&alphas, &alpha_count, &key_);
    if (type_ != PNG_COLOR_TYPE_PALETTE || !decoder.GetPalette(&colors, &entries)) return;
    // Entries without an alpha of their own are opaque: with 4 colours and 2 alphas, entries 2 and
    // 3 get 0xFF.
    for (int32_t i = 0; i < entries; ++i) {
      palette_.push_back(KV_MakeArgb(i < alpha_count ? alphas[i] : kOpaque, colors[i].red,
                                     colors[i].green, colors[i].blue));
    }
  }

  uint32_t ColorAt(const uint8_t* row, size_t x) const {
    const auto sample = [&](int channel) { return Sample(row, x * channels_ + channel); };
    if (type_ == PNG_COLOR_TYPE_PALETTE) return LookUp(palette_, sample(0));
    const bool color = type_ & PNG_COLOR_MASK_COLOR;
    const int red = sample(0), green = sample(color ? 1 : 0), blue = sample(color ? 2 : 0);
    // The key is compared with the raw samples, before ToByte. At 16 bits, 0x1234 and 0x12FF give
    // the same byte, yet just the one equal to the key becomes transparent.
    const bool keyed =
        has_key_ &&
        (color ? red == key_.red && green == key_.green && blue == key_.blue : red == key_.gray);
    uint8_t alpha = keyed ? 0 : kOpaque;
    // Alpha is the last channel: sample 1 after gray, sample 3 after RGB.
    if (type_ & PNG_COLOR_MASK_ALPHA) alpha = ToByte(sample(channels_ - 1));
    return KV_MakeArgb(alpha, ToByte(red), ToByte(green), ToByte(blue));
  }

 private:
  int max() const { return (1 << bits_) - 1; }
  // A 16-bit sample keeps its high byte. Smaller ones are stretched to 0..255, so at 4 bits a 7
  // becomes 7 * 255 / 15 = 119.
  uint8_t ToByte(int sample) const {
    return static_cast<uint8_t>(bits_ == 16 ? sample >> 8 : sample * 0xFF / max());
  }
  // Samples under 8 bits are packed from the high end of each byte. At 2 bits, index 5 starts at
  // bit 10: byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
  int Sample(const uint8_t* row, size_t index) const {
    const size_t bit = index * bits_;
    if (bits_ == 16) return LoadBE<uint16_t>(row + bit / 8);
    return row[bit / 8] >> (8 - bits_ - bit % 8) & max();
  }

  const int bits_;
  const int channels_;
  const int type_;
  std::vector<uint32_t> palette_;
  bool has_key_ = false;
  png_color_16 key_ = {};
};

}  // namespace

RgbaImage ReadJpeg(CCodec_ModuleManager& codecs, std::span<const uint8_t> file) {
  const DecodedImage image = codec_test::PushJpeg(*codecs.GetJpegModule(), file);
  RequireWhole(image);
  return Paint(image.width, image.height, [&](size_t x, size_t y) {
    // With four components, ~ flips all the inks at once, so a stored 0xFF becomes 0, which is no
    // ink.
    const uint8_t* in = PixelAt(image, x, y);
    // By custom, a JPEG file holds its inks inverted.
    if (image.components == 4) return KV_CmykToArgb(~LoadBE<uint32_t>(in));
    return image.components == 3 ? KV_MakeArgb(kOpaque, in[0], in[1], in[2])
                                 : KV_MakeArgb(kOpaque, in[0], in[0], in[0]);
  });
}

RgbaImage ReadPng(CCodec_ModuleManager& codecs, std::span<const uint8_t> file) {
  ICodec_PngModule& module = *codecs.GetPngModule();
  const auto decoder =
      module.CreateDecoderFromMemory(file.data(), SaturatingCast<uint32_t>(file.size()));
  if (!decoder) throw Refusal(module.GetLastError());
  RequireReasonableSize(decoder->GetWidth(), decoder->GetHeight());
  // The rows are not freed here, and the lambda below reads them while `decoder` is still in
  // scope.
  const uint8_t* rows = decoder->ReadImage();
  if (!rows) throw Refusal(module.GetLastError());
  const PngSamples samples(*decoder);
  const size_t pitch = decoder->GetRowBytes();
  return Paint(decoder->GetWidth(), decoder->GetHeight(),
               [&](size_t x, size_t y) { return samples.ColorAt(rows + pitch * y, x); });
}

// The frame on its logical screen, which is transparent around it.
RgbaImage ReadGif(CCodec_ModuleManager& codecs, std::span<const uint8_t> file) {
  const codec_test::DecodedGif gif = codec_test::PushGif(*codecs.GetGifModule(), file);
  RequireWhole(gif.frame);
  return Paint(gif.screen_width, gif.screen_height, [&](size_t x, size_t y) -> uint32_t {
    // Left of the frame or above it, the unsigned difference wraps to a huge value, so one
    // comparison per axis covers both sides. With left = 5, x = 3 lands far beyond the frame's
    // width.
    const size_t column = x - gif.rect.left, row = y - gif.rect.top;
    if (column >= static_cast<size_t>(gif.frame.width) ||
        row >= static_cast<size_t>(gif.frame.height))
      return 0;
    const uint8_t index = *PixelAt(gif.frame, column, row);
    const uint32_t color = LookUp(gif.frame.palette, index);
    return index == gif.transparent_index ? color & 0xFFFFFF : color;
  });
}

RgbaImage ReadBmp(CCodec_ModuleManager& codecs, std::span<const uint8_t> file) {
  CCodec_ImageAttributes attributes;
  const DecodedImage image =
      codec_test::PushBmp(*codecs.GetBmpModule(), file, {.attributes = &attributes});
  RequireWhole(image);
  // The fourth byte counts as alpha only with bit-field compression; other four-byte pixels are
  // opaque. PushBmp was given `attributes` to fill, so this test must follow it.
  const bool has_alpha = image.components == 4 &&
                         attributes.bmp_compression == static_cast<int>(BmpCompression::kBitFields);
  return Paint(image.width, image.height, [&](size_t x, size_t y) {
    const uint8_t* in = PixelAt(image, x, y);
    return image.components == 1 ? LookUp(image.palette, *in) : FromBgr(in, has_alpha);
  });
}

// The readers of exact depth come first, as they would for an owner that spares its memory.
RgbaImage ReadTiff(CCodec_ModuleManager& codecs, const std::string& path) {
  KV_StreamPtr<IKV_FileRead> file = KV_CreateFileRead(path.c_str());
  if (!file) throw Refusal("cannot read " + path);
  const codec_test::TiffFile tiff(*codecs.GetTiffModule(), std::move(file));
  // The first format that Decode gives a bitmap for wins; a null bitmap moves on to the next,
  // deeper one.
  for (const KV_DIBFormat format :
       {KV_DIBFormat::k1bppRgb, KV_DIBFormat::k8bppRgb, KV_DIBFormat::kRgb, KV_DIBFormat::kArgb}) {
    const std::unique_ptr<CKV_DIBitmap> bitmap = tiff.Decode(format);
    if (!bitmap) continue;
    return Paint(bitmap->width(), bitmap->height(), [&](size_t x, size_t y) {
      const uint8_t* row = bitmap->GetScanline(static_cast<int>(y));
      // Above 8 bits a pixel is its own BGR bytes, at x * 3 for 24 bits. Otherwise it is a palette
      // index of one bit or one byte.
      if (bitmap->bpp() > 8) return FromBgr(row + x * bitmap->bpp() / 8, bitmap->HasAlpha());
      return bitmap->GetPaletteArgb(bitmap->bpp() == 1 ? KV_GetBit(row, static_cast<int>(x))
                                                       : row[x]);
    });
  }
  throw Refusal("not a usable TIFF file");
}

// Decoded into the image's own rows, which are then widened in place: from the end of a row, no
// pixel lands on one that is yet to be read.
RgbaImage ReadWebp(CCodec_ModuleManager& codecs, std::span<const uint8_t> file) {
  ICodec_WebpModule& module = *codecs.GetWebpModule();
  // As the deleter of `context`, this calls Finish on each way out, the throws below included.
  const auto finish = [&module](CCodec_WebpContext* context) { module.Finish(context); };
  const std::unique_ptr<CCodec_WebpContext, decltype(finish)> context(
      module.Start(file.data(), SaturatingCast<int32_t>(file.size())), finish);
  if (!context) throw Refusal("not a usable WebP file");
  int32_t width = 0, height = 0, components = 0;
  module.GetInfo(context.get(), &width, &height, &components);
  // A negative size becomes a huge uint64_t and is refused before anything is decoded.
  RgbaImage image(width, height);
  // Rows lie four bytes per pixel apart even with three components, so each row already starts at
  // its final place.
  const size_t pitch = 4 * image.width;
  if (!module.ReadScanline(context.get(), image.pixels.data(), static_cast<int32_t>(pitch)))
    throw Refusal("not a usable WebP file");
  for (uint8_t* row = image.pixels.data(); row != image.pixels.data() + image.pixels.size();
       row += pitch) {
    for (size_t x = image.width; x-- > 0;) {
      // The pixel is read whole before it is stored, because the two places can overlap: with 3
      // components, pixel 2 is read from bytes 6 to 8 and written to bytes 8 to 11.
      const uint32_t color = FromBgr(row + x * components, components == 4);
      StoreBE<uint32_t>(row + 4 * x, std::rotl<uint32_t>(color, 8));
    }
  }
  return image;
}

}  // namespace kvprobe
