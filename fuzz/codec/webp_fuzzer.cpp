// Any file through the WebP module.

#include <vector>

#include "codec/webp/webp_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCodec_WebpModule module;
  CCodec_WebpContext* context = module.Start(data, static_cast<int32_t>(size));
  if (!context) return 0;
  int32_t width = 0, height = 0, components = 0;
  module.GetInfo(context, &width, &height, &components);
  // Declared sizes above this are refused; the memory of a decode follows its image.
  if (int64_t{width} * height > 1 << 22) {
    module.Finish(context);
    return 0;
  }
  const int32_t pitch = width * components + static_cast<int32_t>(size % 3);
  std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * height);
  // Data that does not decode may leave part of the rows.
  module.ReadScanline(context, pixels.data(), pitch);
  module.Finish(context);
  return 0;
}
