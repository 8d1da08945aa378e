// Any file through every reading operation of the TIFF module.

#include "codec/icc/icc_module.h"
#include "tests/support/codec/image_decoding.h"

using namespace codec_test;

// Decodes one frame of the input into four pixel formats, then asks for its raw data, strips and
// one tag, dropping every result, so that just crashes and sanitizer reports count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCodec_IccModule icc;
  CCodec_TiffModule module(&icc);
  const TiffFile file(module, {data, size});
  if (!file.context()) return 0;

  // The floor of 1 keeps the modulus from being zero; 1000 bytes with 3 frames give frame 1.
  const auto frame =
      static_cast<uint16_t>(size % std::max(module.GetFrameCount(file.context()), 1));
  FullAttributes attributes;
  for (const KV_DIBFormat format :
       {KV_DIBFormat::k1bppRgb, KV_DIBFormat::k8bppRgb, KV_DIBFormat::kRgb, KV_DIBFormat::kArgb})
    file.Decode(format, frame, {.attributes = &attributes, .max_pixels = 1 << 16});

  uint8_t* raw = nullptr;
  uint32_t count = 0, *offsets = nullptr, *sizes = nullptr;
  module.ReadRawData(file.context(), frame, &raw, &count);
  module.ReadRawStrips(file.context(), frame, &count, &offsets, &sizes);
  // The caller owns all three buffers, whatever the reads returned.
  KV_Free(raw);
  KV_Free(offsets);
  KV_Free(sizes);

  uint64_t first = 0, second = 0;
  const uint16_t tag = LoadLE<uint16_t>(data + size - 2);
  module.GetTagValue(file.context(), frame, tag, &first);
  module.GetTagValue2(file.context(), frame, tag, &first, &second);
  return 0;
}
