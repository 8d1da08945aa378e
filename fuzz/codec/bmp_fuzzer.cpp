// Any BMP file, whole and in pieces, which must agree.

#include "tests/support/codec/image_decoding.h"
#include "tests/support/core/require.h"

using namespace codec_test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto decode = [&](size_t piece_size) {
    CCodec_BmpModule module;
    FullAttributes attributes;
    return PushBmp(module, {data, size}, {piece_size, &attributes, 1 << 18});
  };
  Require(decode(SIZE_MAX) == decode(1 + size % 7));
  return 0;
}
