// Decodes JPEG 2000 data into pixels through the codec module. The last byte also chooses the mode.
#include <cstdlib>
#include <vector>

#include "codec/jpx/jpx_module.h"
#include "tests/support/core/allocation.h"

namespace {

// Opens the data, decodes it either into a small buffer or by scanlines, and aborts if any counted
// allocation outlives the decoder. Images with too many samples are opened and closed without
// being decoded.
constexpr uint64_t kMaxSamples = 1 << 16;

void Decode(ICodec_JpxModule& module, CCodec_JpxDecodeContext* context, bool output_layout,
            bool by_scanlines) {
  uint32_t width = 0, height = 0, components = 0;
  int32_t output_components = 0;
  KV_ResolutionInfo resolution;
  if (!module.GetImageInfo(context, &width, &height, &components, &output_components,
                           &resolution) ||
      uint64_t{width} * height > kMaxSamples / components) {
    return;
  }
  const auto pitch = static_cast<int32_t>(width * (output_layout ? output_components : components));
  if (!by_scanlines) {
    // Room for three rows only, however tall the image is.
    std::vector<uint8_t> ring(3 * pitch);
    module.Decode(context, ring.data(), 3, pitch, nullptr);
  } else if (const auto decoder = module.CreateScanlineDecoder(context, pitch, nullptr)) {
    // Asks for a far row straight away, which in a shorter image lies past the end.
    decoder->ReadScanline(120);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[size - 1];
  const ScopedAllocationLimit blocks(SIZE_MAX);  // refuses nothing, counts what is left
  CCodec_JpxModule module;
  CCodec_JpxDecodeContext* context =
      module.CreateDecoder(data, static_cast<uint32_t>(size), mode & 1, mode & 2);
  // Bit 2 went to CreateDecoder too, so the pitch matches the layout chosen there. The scanline
  // decoder dies inside this call, before its context.
  Decode(module, context, mode & 2, mode & 4);
  module.DestroyDecoder(context);
  if (blocks.live_blocks() != 0) std::abort();
  return 0;
}
