#include "codec/flate/flate_module.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>

#include "codec/flate/flate_scanline_decoder.h"
#include "codec/flate/lzw.h"
#include "codec/flate/predictor.h"
#include "codec/output_buffer.h"

namespace {

using codec::OutputBuffer;

constexpr int32_t kFailure = -1;
constexpr size_t kMaxInt32 = std::numeric_limits<int32_t>::max();

// The estimate comes from the document, so only this much is allocated on its word.
constexpr size_t kMaxFirstBlock = 10'000'000;
constexpr size_t kMinGrowth = 10240;

// Answers the source bytes consumed. Fails when memory runs out or the output exceeds `max_size`;
// ends, as if the data ended, with `cap` bytes.
std::optional<size_t> Codec_InflateBuffer(std::span<const uint8_t> source, size_t estimated_size,
                                          int64_t max_size, size_t cap, OutputBuffer& out) {
  if (max_size == ICodec_FlateModule::kUnlimited) max_size = OutputBuffer::kMaxSize;
  const Codec_InflateStreamPtr stream(Codec_CreateInflateStream());
  if (!stream) return std::nullopt;
  Codec_SetStreamInput(stream.get(), source.data(), static_cast<uint32_t>(source.size()));

  // With a byte to spare, a true estimate never looks like a full buffer.
  size_t wanted = std::min(estimated_size ? estimated_size : 2 * source.size(), kMaxFirstBlock) + 1;
  int status;
  do {
    if (!out.Reserve(std::min(wanted, cap - out.size()))) return std::nullopt;
    wanted = kMinGrowth;
    const std::span<uint8_t> room = out.room().first(std::min(out.room().size(), cap - out.size()));
    stream->next_out = room.data();
    stream->avail_out = static_cast<uInt>(room.size());
    status = inflate(stream.get(), Z_SYNC_FLUSH);
    out.Resize(out.size() + room.size() - stream->avail_out);
    if (status == Z_MEM_ERROR || static_cast<int64_t>(out.size()) > max_size) return std::nullopt;
  } while (status == Z_OK && stream->avail_out == 0 && out.size() < cap);
  return source.size() - stream->avail_in;
}

bool UndoPredictor(OutputBuffer& data, const Codec_Predictor& params) {
  if (params.IsPng()) return Codec_PngPredictorDecode(data, params);
  return !params.IsTiff() || Codec_TiffPredictorDecode(data.bytes(), params);
}

bool ApplyPredictor(std::span<const uint8_t> data, const Codec_Predictor& params,
                    OutputBuffer& out) {
  if (params.IsPng()) return Codec_PngPredictorEncode(data, params, out);
  out.Append(data);
  return out.size() > 0 && Codec_TiffPredictorEncode(out.bytes(), params);
}

}  // namespace

std::unique_ptr<ICodec_ScanlineDecoder> CCodec_FlateModule::CreateDecoder(
    const uint8_t* src, uint32_t size, int32_t width, int32_t height, int32_t components,
    int32_t bits_per_component, int32_t predictor, int32_t colors, int32_t predictor_bits,
    int32_t columns, int32_t pitch) {
  auto decoder = std::make_unique<CCodec_FlateScanlineDecoder>(std::span(src, size));
  if (!decoder || !decoder->Init(width, height, components, bits_per_component, pitch,
                                 {predictor, colors, predictor_bits, columns}))
    return nullptr;
  return decoder;
}

int32_t CCodec_FlateModule::DecodeFlateOrLzw(bool lzw, const uint8_t* src, uint32_t size,
                                             bool early_change, int32_t predictor, int32_t colors,
                                             int32_t bits_per_component, int32_t columns,
                                             uint32_t estimated_size, uint8_t** out,
                                             uint32_t* out_size, uint64_t cap) {
  *out = nullptr;
  *out_size = 0;
  OutputBuffer data;
  const size_t size_cap = std::min<uint64_t>(cap, OutputBuffer::kMaxSize + 1);
  const std::optional<size_t> consumed =
      lzw ? Codec_LzwDecode({src, size}, early_change, data, size_cap)
          : Codec_InflateBuffer({src, size}, estimated_size, max_output_size_, size_cap, data);
  if (!consumed || *consumed > kMaxInt32 || (lzw && data.size() == 0)) return kFailure;

  const bool restored = UndoPredictor(data, {predictor, colors, bits_per_component, columns});
  return data.HandOver(out, out_size) && restored ? static_cast<int32_t>(*consumed) : kFailure;
}

bool CCodec_FlateModule::Encode(const uint8_t* src, uint32_t size, uint8_t** out,
                                uint32_t* out_size) {
  // Where zlib's sizes have 32 bits, the bound of a huge source wraps.
  const uLong bound = compressBound(size);
  OutputBuffer data;
  if (bound < size || !data.Reserve(bound)) return false;
  auto compressed_size = static_cast<uint32_t>(bound);
  if (Codec_CompressBuffer(data.room().data(), &compressed_size, src, size) != Z_OK) return false;
  data.Resize(compressed_size);
  return data.HandOver(out, out_size);
}

bool CCodec_FlateModule::EncodeWithPredictor(const uint8_t* src, uint32_t size, int32_t predictor,
                                             int32_t colors, int32_t bits_per_component,
                                             int32_t columns, uint8_t** out, uint32_t* out_size) {
  const Codec_Predictor params{predictor, colors, bits_per_component, columns};
  if (!params.IsUsed()) return Encode(src, size, out, out_size);
  OutputBuffer predicted;
  return ApplyPredictor({src, size}, params, predicted) &&
         Encode(predicted.bytes().data(), static_cast<uint32_t>(predicted.size()), out, out_size);
}
