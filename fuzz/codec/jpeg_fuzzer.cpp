// Any file through the three ways of reading a JPEG.

#include <optional>

#include "tests/support/codec/image_decoding.h"
#include "tests/support/core/require.h"

using namespace codec_test;

// Pushes the file through the progressive reader, reads its header, and then decodes it by
// scanlines at full and at reduced size. The options come from remainders of the file size, so no
// byte of the file is spent on them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int32_t kMaxPixels = 1 << 17;
  CCodec_JpegModule module;
  FullAttributes attributes;
  // Remainder 0 gives false, 1 gives true, and 2 to 4 leave the transform unset.
  const std::optional<bool> transform_in_pieces =
      size % 5 < 2 ? std::optional<bool>(size % 5 == 1) : std::nullopt;
  PushJpeg(module, {data, size}, {1 + size % 300, &attributes, kMaxPixels}, 1 << size % 4,
           transform_in_pieces);

  int32_t width = 0, height = 0, components = 0, bits = 0;
  bool transform = false;
  int32_t* sampling = nullptr;
  uint8_t* profile = nullptr;
  uint32_t profile_size = 0;
  const bool sound = module.ReadInfo(data, size, &width, &height, &components, &bits, &transform,
                                     &sampling, &profile, &profile_size, &attributes);
  // Both buffers belong to the caller, whether or not the header was sound.
  KV_Free(sampling);
  KV_Free(profile);
  // An unsound header may still be one whose height can be repaired.
  if (!sound) width = height = 16;
  // Widened first, since 65535 by 65535 overflows 32 bits.
  if (int64_t{width} * height > kMaxPixels) return 0;

  const auto decoder = module.CreateDecoder(data, size, width, height, 1, size % 2);
  if (!decoder || !sound) return 0;
  decoder->ReadScanline(height / 2);
  if (size % 3 == 0) decoder->ApplyDecodeOption();
  // A third of the size, rounded so that it never reaches 0.
  decoder->SetTargetSize(1 + width / 3, 1 + height / 3, width, height);
  ReadRows(*decoder, decoder->GetOutputHeight(),
           decoder->GetOutputWidth() * decoder->GetComponentCount());
  Require(static_cast<size_t>(decoder->GetInputBytesConsumed()) <= size);
  return 0;
}
