/*
 * Encodes whole buffers as run lengths or base-85 lines, and creates run-length decoders. The
 * encoders gather their output in a local buffer and answer what its HandOver answers. The
 * factories pass a decoder on only after Init has succeeded, and the decoder keeps using the
 * stream or bytes it was given, so these must outlive it.
 */
#include "codec/basic/basic_module.h"

#include <span>

#include "codec/ascii/base85.h"
#include "codec/basic/run_length.h"
#include "codec/output_buffer.h"

namespace {

void Codec_Ascii85EncodeLines(std::span<const uint8_t> data, codec::OutputBuffer& out) {
  using base85::kGroupBytes;
  constexpr size_t kMinLineLength = 75;
  constexpr uint8_t kLineBreak[] = {'\r', '\n'};

  size_t line_start = out.size();
  for (; data.size() >= kGroupBytes; data = data.subspan(kGroupBytes)) {
    base85::AppendGroup(out, data.first<kGroupBytes>());
    // The length is tested between groups, so no group is split. One group adds one or five
    // characters, which takes a line of 74 to 79 at most.
    if (out.size() - line_start >= kMinLineLength) {
      out.Append(kLineBreak);
      line_start = out.size();
    }
  }
  // One to three bytes are left here and become two to four digits. The short form would stand for
  // four bytes, so it cannot be used.
  if (!data.empty()) base85::AppendDigits(out, data);
  out.Append(base85::kEndMarker);
}

}  // namespace

bool CCodec_BasicModule::EncodeRunLength(const uint8_t* src, uint32_t size, uint8_t** out,
                                         uint32_t* out_size) {
  codec::OutputBuffer data;
  Codec_RunLengthEncode({src, size}, data);
  return data.HandOver(out, out_size);
}

bool CCodec_BasicModule::EncodeAscii85(const uint8_t* src, uint32_t size, uint8_t** out,
                                       uint32_t* out_size) {
  codec::OutputBuffer text;
  Codec_Ascii85EncodeLines({src, size}, text);
  return text.HandOver(out, out_size);
}

std::unique_ptr<ICodec_ScanlineDecoder> CCodec_BasicModule::CreateRunLengthDecoderFromStream(
    IKV_FileRead* stream, int32_t width, int32_t height, int32_t components,
    int32_t bits_per_component) {
  if (!stream) return nullptr;
  auto decoder = std::make_unique<CCodec_RLScanlineDecoder>(stream);
  if (!decoder || !decoder->Init(width, height, components, bits_per_component)) return nullptr;
  return decoder;
}

std::unique_ptr<ICodec_ScanlineDecoder> CCodec_BasicModule::CreateRunLengthDecoder(
    const uint8_t* src, uint32_t size, int32_t width, int32_t height, int32_t components,
    int32_t bits_per_component) {
  auto decoder = std::make_unique<CCodec_RLScanlineDecoder>(std::span(src, size));
  if (!decoder || !decoder->Init(width, height, components, bits_per_component)) return nullptr;
  return decoder;
}
