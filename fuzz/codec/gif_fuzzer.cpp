// Any GIF file, whole and in pieces, which must agree.

#include "tests/support/codec/image_decoding.h"
#include "tests/support/core/require.h"

using namespace codec_test;

// Decodes the first frame in one piece and again in pieces of 1 to 7 bytes, then the last frame if
// there are several.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto decode = [&](size_t piece_size, int32_t frame) {
    CCodec_GifModule module;
    FullAttributes attributes;
    return PushGif(module, {data, size}, {piece_size, &attributes, 1 << 18}, frame);
  };
  const DecodedGif first = decode(SIZE_MAX, 0);
  Require(first == decode(1 + size % 7, 0));
  Require(first.frame.rows.size() <= static_cast<size_t>(first.frame.height));
  // Frames count from 0, so the last of 5 is frame 4.
  if (first.frame_count > 1) decode(SIZE_MAX, first.frame_count - 1);
  return 0;
}
