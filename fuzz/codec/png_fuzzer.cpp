// Any file through both PNG decoders, with the options that its last bytes choose.

#include <zlib.h>

#include "core/byte_reader.h"
#include "tests/support/codec/image_decoding.h"
#include "tests/support/core/require.h"

using namespace codec_test;

namespace {

// Mends the chunk checksums, then decodes the file both pushed in pieces and from memory. The last
// four bytes supply the options and remain part of the file. For the memory decoder, a row read
// singly must match the start of the whole image.
constexpr size_t kMaxPixels = 1 << 16;

// Otherwise hardly any change to a file would get past its checksum.
void MendChecksums(Bytes& file) {
  constexpr size_t kSignatureSize = 8, kTypeSize = 4;
  ByteReader in(file);
  if (!in.Skip(kSignatureSize)) return;
  // Tests whether a length could be read, not its value, so empty chunks do not end the loop.
  while (const auto length = in.U32BE()) {
    const auto chunk = in.Bytes(kTypeSize + *length);
    if (!chunk || !in.U32BE()) return;
    // The checksum covers type and data but not the length. For a first chunk of 13 bytes, it is
    // written at offset 29.
    StoreBE<uint32_t>(&file[in.position() - 4], crc32(0, chunk->data(), chunk->size()));
  }
}

void SetOptions(ICodec_PngDecoder& decoder, uint32_t choices) {
  using D = ICodec_PngDecoder;
  for (const auto set :
       {&D::SetStrip16, &D::SetStripAlpha, &D::SetExpandGray, &D::SetGrayToRgb, &D::SetPaletteToRgb,
        &D::SetBgr, &D::SetSwapAlpha, &D::SetSwapBytes, &D::SetTransparencyToAlpha}) {
    if (choices & 1) (decoder.*set)();
    choices >>= 1;
  }
  // Nine shifts have gone by, so these are bits 9 and 10 of the original choices, and the
  // background takes bit 11.
  if (choices & 1) decoder.SetFiller(choices >> 1 & 1, 0xFF);
  if (choices & 4) decoder.SetBackground(0x01010101);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const auto choices = LoadLE<uint32_t>(data + size - 4);
  Bytes file(data, data + size);
  MendChecksums(file);
  CCodec_PngModule module;
  FullAttributes attributes;
  // The mask is 6, giving grey or RGB, each with or without alpha, and never a palette.
  const int32_t type = choices >> 16 & PNG_COLOR_TYPE_RGB_ALPHA;
  PushPng(module, file, type, {1 + size % 100, &attributes, kMaxPixels});

  const auto decoder = module.CreateDecoderFromMemory(file.data(), size, &attributes);
  if (!decoder || size_t{1} * decoder->GetWidth() * decoder->GetHeight() > kMaxPixels) return 0;
  SetOptions(*decoder, choices);
  if (choices >> 31) decoder->ApplyTransformations();
  Bytes row(decoder->GetRowBytes());
  // Row 0 is taken from the last pass, when an interlaced image is complete.
  const bool has_row = decoder->ReadRow(decoder->GetPassCount() - 1, 0, row.data());
  const uint8_t* image = decoder->ReadImage();
  if (has_row && image) Require(std::equal(row.begin(), row.end(), image));
  return 0;
}
