// Decodes an image file, whose extension tells its format, into a PAM file.
#include <algorithm>
#include <memory>
#include <string>

#include "core/numeric.h"
#include "tools/kvprobe/command.h"
#include "tools/kvprobe/image_readers.h"

namespace kvprobe {
namespace {

using BytesReader = RgbaImage (*)(CCodec_ModuleManager&, std::span<const uint8_t>);

// For the modules that take the whole file at once.
template <BytesReader read>
RgbaImage ReadWholeFile(CCodec_ModuleManager& codecs, const std::string& path) {
  // The vector from ReadFile is a temporary that lives until the whole expression is done, so the
  // span that `read` gets stays valid during the call.
  return read(codecs, ReadFile(path));
}

struct Format {
  std::string_view extension;
  RgbaImage (*read)(CCodec_ModuleManager&, const std::string& path);
};

constexpr Format kFormats[] = {
    {".jp2", ReadWholeFile<ReadJp2>},   {".jpg", ReadWholeFile<ReadJpeg>},
    {".png", ReadWholeFile<ReadPng>},   {".gif", ReadWholeFile<ReadGif>},
    {".bmp", ReadWholeFile<ReadBmp>},   {".tiff", ReadTiff},
    {".webp", ReadWholeFile<ReadWebp>},
};

void Run(const Arguments& arguments) {
  // The comparison minds case and exact spelling: "a.jpg" finds ReadJpeg, while "a.JPG" and
  // "a.jpeg" find nothing.
  const auto* format = std::find_if(std::begin(kFormats), std::end(kFormats), [&](const Format& f) {
    return arguments.input.ends_with(f.extension);
  });
  if (format == std::end(kFormats)) throw Refusal("unknown extension");
  const std::unique_ptr<CCodec_ModuleManager> codecs(Codec_CreateModuleManager());
  if (!codecs) throw Refusal("out of memory");
  // Decoding ends before the output is opened, so a Refusal from a reader comes before there is an
  // OutputFile.
  const RgbaImage image = format->read(*codecs, arguments.input);

  OutputFile out(arguments.output);
  out.Write("P7\nWIDTH " + std::to_string(image.width) + "\nHEIGHT " +
            std::to_string(image.height) + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n");
  out.Write(image.pixels);
  out.Close();
}

const Command kCommand("image", "IN OUT", Run);

}  // namespace

RgbaImage::RgbaImage(uint64_t width, uint64_t height) : width(width), height(height) {
  // A wrapped product could look small, but a saturated one stays above kMaxPixels. A negative
  // size converted to uint64_t is refused in the same way. The largest image takes 2^27 * 4 bytes,
  // which is 512 MiB.
  const uint64_t count = SaturatingMultiply(width, height);
  if (count == 0 || count > kMaxPixels) throw Refusal("unreasonable image size");
  pixels.assign(count * 4, UINT8_MAX);
}

}  // namespace kvprobe
