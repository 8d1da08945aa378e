// Flate and LZW data with any predictor, whole and row by row.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "codec/flate/flate_module.h"
#include "tests/support/codec/reference_decoders.h"

using namespace codec_test;

// Checks LZW against a reference decoder and Flate by a round trip through the predictor, then
// reads rows from a scanline decoder. Parameters are either small or any 32-bit value, so both
// usable and absurd ones occur. Only differing results abort; refused parameters do not.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t input_size) {
  FuzzedDataProvider provider(input, input_size);
  const auto dimension = [&] {
    return provider.ConsumeBool() ? provider.ConsumeIntegral<int32_t>()
                                  : provider.ConsumeIntegralInRange(0, 17);
  };
  const bool early_change = provider.ConsumeBool();
  const int32_t predictor = dimension(), colors = dimension(), bits = dimension(),
                columns = dimension(), width = dimension(), pitch = dimension(),
                estimate = dimension();
  const Bytes data = provider.ConsumeRemainingBytes<uint8_t>();
  CCodec_FlateModule module;
  const auto decode = [&](bool lzw, const Bytes& source, int32_t predictor) {
    // A negative return counts as failure. The unsigned modulus keeps the estimate within 0 to
    // 4095 even for a negative number: -1 becomes 4095.
    return Output([&](auto... out) {
      return module.DecodeFlateOrLzw(lzw, source.data(), source.size(), early_change, predictor,
                                     colors, bits, columns, estimate % 4096u, out...) >= 0;
    });
  };

  // Failure and empty output are treated alike here, so the two decoders need not agree on which
  // of them bad data is.
  if (decode(true, data, 0).value_or(Bytes()) !=
      ReferenceLzwDecode(data, early_change).value_or(Bytes()))
    std::abort();

  decode(false, data, predictor);
  const auto encoded = Output([&](auto... out) {
    return module.EncodeWithPredictor(data.data(), data.size(), predictor, colors, bits, columns,
                                      out...);
  });
  if (encoded && decode(false, *encoded, predictor) != data) std::abort();

  // Prefers the stream just encoded, since arbitrary bytes seldom get far as Flate data.
  const Bytes& source = encoded ? *encoded : data;
  // Rows of a declared width above this are refused; a decoder holds a row or two.
  if (std::abs(int64_t{width}) > 1 << 22 || std::abs(int64_t{pitch}) > 1 << 24 ||
      std::abs(int64_t{columns}) > 1 << 22)
    return 0;
  if (const auto decoder = module.CreateDecoder(source.data(), source.size(), width, 4, 3, 8,
                                                predictor, colors, bits, columns, pitch)) {
    // A pitch of 0 stands for tightly packed rows, so a width of 17 gives 51 bytes. A negative
    // value becomes a huge size_t and fails the limit below.
    const size_t row_bytes = pitch ? pitch : width * 3;
    // Six rows are asked of a decoder made for four, to go past its end as well.
    if (row_bytes < 4096 && ReadRows(*decoder, 6, row_bytes) != ReadRows(*decoder, 6, row_bytes))
      std::abort();
  }
  return 0;
}
