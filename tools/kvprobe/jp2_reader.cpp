
/*
 * Decodes a JPEG 2000 file into an RgbaImage by opening it twice. The first decoder gives the size
 * and the channel counts, which tell whether there is an opacity channel. The second is opened
 * with the layout chosen from that and decodes into padded rows, which ReadJp2 then turns into R,
 * G, B and alpha pixel by pixel.
 */
#include "codec/jpx/jpx_module.h"
#include "core/numeric.h"
#include "graphics/dib/cmyk.h"
#include "tools/kvprobe/command.h"
#include "tools/kvprobe/image_readers.h"

namespace kvprobe {
namespace {

class Jp2Decoder {
 public:
  Jp2Decoder(ICodec_JpxModule& module, std::span<const uint8_t> file, bool output_layout)
      : module_(module),
        context_(module.CreateDecoder(file.data(), SaturatingCast<uint32_t>(file.size()), false,
                                      output_layout)) {
    if (!module.GetImageInfo(context_, &width, &height, &components, &colours, nullptr))
      throw Refusal("not a usable JPEG 2000 file");
  }
  // Each object destroys its context once; a copy would destroy the same one again.
  Jp2Decoder(const Jp2Decoder&) = delete;
  Jp2Decoder& operator=(const Jp2Decoder&) = delete;
  ~Jp2Decoder() { module_.DestroyDecoder(context_); }

  // What the module does not write stays 255.
  std::vector<uint8_t> Decode(size_t pitch) const {
    std::vector<uint8_t> rows(pitch * height, UINT8_MAX);
    if (!module_.Decode(context_, rows.data(), static_cast<int32_t>(height),
                        static_cast<int64_t>(pitch), nullptr))
      throw Refusal("damaged JPEG 2000 data");
    return rows;
  }

  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t components = 0;
  int32_t colours = 0;

 private:
  ICodec_JpxModule& module_;
  CCodec_JpxDecodeContext* context_;
};

}  // namespace

RgbaImage ReadJp2(CCodec_ModuleManager& codecs, std::span<const uint8_t> file) {
  const Jp2Decoder header(*codecs.GetJpxModule(), file, true);
  RgbaImage image(header.width, header.height);
  const size_t colours = header.colours;
  const bool has_alpha = header.components == colours + 1;
  // has_alpha adds 0 or 1: RGB takes 3 bytes, RGB with opacity 4, and CMYK with opacity 5.
  const size_t pixel_size = colours + has_alpha;
  // With a padded pitch the module writes the last byte only when it is an opacity.
  const size_t pitch = image.width * pixel_size + 1;
  const std::vector<uint8_t> rows =
      Jp2Decoder(*codecs.GetJpxModule(), file, !has_alpha).Decode(pitch);

  uint8_t* out = image.pixels.data();
  for (size_t y = 0; y < image.height; ++y) {
    for (size_t x = 0; x < image.width; ++x, out += 4) {
      const uint8_t* in = &rows[y * pitch + x * pixel_size];
      if (colours == 4) {
        Codec_CmykToRgb(in[0], in[1], in[2], in[3], &out[0], &out[1], &out[2]);
      } else {
        // Three colours lie as B, G, R and are turned around; otherwise the first sample is
        // repeated as gray.
        for (size_t i = 0; i < 3; ++i) out[i] = in[colours == 3 ? 2 - i : 0];
      }
      // Without opacity, the byte keeps the 255 that the RgbaImage constructor gave it.
      if (has_alpha) out[3] = in[colours];
    }
  }
  return image;
}

}  // namespace kvprobe
