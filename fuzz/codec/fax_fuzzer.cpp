// Any bits through each fax coding, and any picture through the encoder and back.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "codec/fax/fax_module.h"
#include "codec/fax/fax_rows.h"
#include "tests/support/codec/reference_decoders.h"

using namespace codec_test;

// Decodes the input as a Group 4 image and compares it with a reference decoder, then reads the
// same bytes by rows under the chosen coding just to see that it copes. The image from the first
// step, whatever it shows, is then encoded and must come back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t input_size) {
  constexpr int32_t kRows = 24;
  FuzzedDataProvider provider(input, input_size);
  const auto columns = provider.ConsumeIntegralInRange(1, provider.ConsumeBool() ? 200 : 3000);
  const auto k = provider.ConsumeIntegralInRange(-1, 3);
  const auto flags = provider.ConsumeIntegral<uint8_t>();
  const Bytes data = provider.ConsumeRemainingBytes<uint8_t>();
  // Rows take whole bytes: 9 columns need 2, and 3000 need 375.
  const size_t pitch = (columns + 7) / 8;
  CCodec_FaxModule module;

  Bytes image(pitch * kRows);
  int32_t position = 0;
  Codec_FaxG4DecodeImage(nullptr, data.data(), data.size(), &position, image.data(), columns, kRows,
                         0);
  if (image != ReferenceGroup4Decode(data, columns, kRows)) std::abort();

  auto decoder = module.CreateDecoder(data.data(), data.size(), columns, kRows, k, flags & 1,
                                      flags & 2, flags & 4, 0, 0, 1);
  ReadRows(*decoder, kRows, pitch);

  // The sign of k picks the coding, as in the decoder calls: -1 is Group 4, 0 is one-dimensional,
  // and 1 to 3 are mixed.
  const FaxMode mode =
      k < 0 ? FaxMode::kGroup4 : (k > 0 ? FaxMode::kGroup3Mixed : FaxMode::kGroup3OneDimensional);
  // value() on an empty result ends the run, so a picture that can't be encoded counts as a
  // failure.
  const Bytes coded =
      Output([&](auto... out) {
        return module.Encode(image.data(), columns, kRows, pitch, out..., mode, true, k);
      }).value();
  // Rows that each open with an end-of-line code read the same whether or not they are aligned.
  decoder = module.CreateDecoder(coded.data(), coded.size(), columns, kRows, k, false,
                                 k >= 0 && (flags & 2), false, 0, 0, 1);
  if (ReadRows(*decoder, kRows, pitch) != image) std::abort();
  return 0;
}
