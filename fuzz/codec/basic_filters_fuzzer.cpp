// RunLength, base-85 and hexadecimal data, with any geometry.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "codec/ascii/ascii85_module.h"
#include "codec/ascii/ascii_hex_module.h"
#include "codec/basic/basic_module.h"
#include "codec/row_size.h"
#include "core/streams/memory_stream.h"
#include "tests/support/codec/stream_fixtures.h"

using namespace codec_test;

namespace {

// Runs arbitrary bytes through the base-85, hexadecimal and run-length decoders. The geometry is
// taken off the input first, and what remains is the coded data. That data is decoded as it
// stands, then encoded and decoded back, and finally read by rows under the chosen geometry. A
// mismatch aborts, while a refusal to decode is an accepted answer.
constexpr int32_t kRows = 8;

std::optional<Bytes> DecodeAscii85(const Bytes& text) {
  return Output(
      [&](auto... out) { return CCodec_ASCII85Module().Decode(text.data(), text.size(), out...); });
}

// The run-length decoder is given one row of data.size() samples of 8 bits, so a single row
// returns everything. Empty data would make that row zero wide, which is why the caller leaves it
// out.
void CheckRoundTrips(const Bytes& data) {
  CCodec_BasicModule basic;
  const auto text =
      Output([&](auto... out) { return basic.EncodeAscii85(data.data(), data.size(), out...); });
  const auto runs =
      Output([&](auto... out) { return basic.EncodeRunLength(data.data(), data.size(), out...); });
  const auto decoder =
      basic.CreateRunLengthDecoder(runs->data(), runs->size(), data.size(), 1, 1, 8);
  // An empty optional is unequal to data, so text that fails to decode aborts too.
  if (DecodeAscii85(*text) != data || ReadRows(*decoder, 1, data.size()) != data) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t input_size) {
  FuzzedDataProvider provider(input, input_size);
  const auto dimension = [&] {
    return provider.ConsumeBool() ? provider.ConsumeIntegral<int32_t>()
                                  : provider.ConsumeIntegralInRange(0, 40);
  };
  // Declarators are initialised from left to right, so an input gives the same geometry on every
  // build; the order of arguments within one call would not be fixed.
  const int32_t width = dimension(), height = dimension(), components = dimension(),
                bits = dimension();
  const Bytes data = provider.ConsumeRemainingBytes<uint8_t>();
  const size_t pitch = Codec_RowPitch(width, components, bits);
  DecodeAscii85(data);
  if (!data.empty()) CheckRoundTrips(data);
  // Rows of a declared width above this are refused; decoders hold a row or two.
  if (pitch > 1 << 24) return 0;

  if (const auto hex = CCodec_ASCIIHexModule().CreateDecoder(data.data(), data.size(), width,
                                                             height, components, bits, false)) {
    hex->SetTargetSize(1, 1, width, height);
    // The second reading of the same decoder has to repeat the first, so nothing may carry over.
    if (ReadRows(*hex, kRows, pitch) != ReadRows(*hex, kRows, pitch)) std::abort();
  }

  CCodec_BasicModule basic;
  const auto stream = KV_CreateMemoryRead(data);
  const auto streamed =
      basic.CreateRunLengthDecoderFromStream(stream.get(), width, height, components, bits);
  if (const auto whole =
          basic.CreateRunLengthDecoder(data.data(), data.size(), width, height, components, bits)) {
    // Zeros fill a short result up to 8 full rows, which is what the streamed decoder has to
    // deliver.
    Bytes rows = ReadRows(*whole, kRows, pitch);
    rows.resize(kRows * pitch);
    if (ReadRows(*streamed, kRows, pitch) != rows) std::abort();
  } else if (streamed) {
    ReadRows(*streamed, kRows, pitch);
  }
  return 0;
}
