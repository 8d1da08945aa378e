#include "pdf/filters/decoders.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "codec/ascii/base85.h"
#include "codec/basic/run_length.h"
#include "codec/fax/fax_module.h"
#include "codec/flate/flate_module.h"
#include "codec/jpeg/jpeg_module.h"
#include "codec/row_size.h"
#include "pdf/filters/filter_parameters.h"
#include "pdf/filters/run_length_filter.h"
#include "pdf/module_manager.h"
#include "pdf/objects/dictionary.h"
#include "pdf/objects/syntax.h"

namespace {

constexpr uint64_t kMaxImageSize = 1 << 30;

// Unlike the syntax table's white space, this is the standard's alone.
bool IsAscii85Space(uint8_t byte) { return byte <= ' ' && PDF_IsWhiteSpace(byte); }

bool IsAscii85Byte(uint8_t byte) {
  return base85::Ascii85Group::IsDigit(byte) || byte == 'z' || IsAscii85Space(byte);
}

// Calls `visit(code, data)` for each run, whose data is short when the source ends in it. Answers
// the source bytes that the runs and the end marker cover.
template <typename Visitor>
size_t ForEachRun(std::span<const uint8_t> source, Visitor visit) {
  size_t position = 0;
  while (position < source.size()) {
    const codec::RunLengthCode code{source[position++]};
    if (code.IsEnd()) break;
    const size_t wanted = code.IsLiteral() ? code.DecodedSize() : 1;
    const auto data = source.subspan(position, std::min(wanted, source.size() - position));
    visit(code, data);
    position += data.size();
  }
  return position;
}

}  // namespace

int64_t PDF_HexDecode(std::span<const uint8_t> source, HeapArray<uint8_t>& output) {
  output.Reset();
  const auto text = source.first(std::find(source.begin(), source.end(), '>') - source.begin());
  if (!output.Allocate(CeilDiv(text.size(), 2))) return kDecodeFailed;
  size_t digits = 0;
  for (const uint8_t byte : text) {
    if (!PDF_IsHexDigit(byte)) continue;
    output[digits / 2] |= PDF_HexDigitValue(byte) << (digits % 2 == 0 ? 4 : 0);
    ++digits;
  }
  output.Truncate(CeilDiv(digits, 2));
  return std::min(std::ssize(text) + 1, std::ssize(source));
}

int64_t PDF_A85Decode(std::span<const uint8_t> source, HeapArray<uint8_t>& output) {
  output.Reset();
  const auto text =
      source.first(std::find_if_not(source.begin(), source.end(), IsAscii85Byte) - source.begin());
  if (text.empty()) return 0;
  const size_t bound = text.size() + 3 * std::count(text.begin(), text.end(), 'z');
  if (!std::in_range<uint32_t>(bound) || !output.AllocateUninitialized(bound)) return kDecodeFailed;

  uint8_t* end = output.data();
  const auto append = [&end](std::span<const uint8_t> bytes) {
    end = std::copy(bytes.begin(), bytes.end(), end);
  };
  base85::Ascii85Group group;
  for (const uint8_t byte : text) {
    if (byte == 'z') {
      group = {};
      append(base85::Ascii85Group::kZeros);
    } else if (base85::Ascii85Group::IsDigit(byte)) {
      append(group.Add(byte));
    }
  }
  append(group.Close());
  output.Truncate(end - output.data());

  // The byte that ended the text is normally the "~" of "~>".
  size_t consumed = std::min(text.size() + 1, source.size());
  if (consumed < source.size() && source[consumed] == '>') ++consumed;
  return static_cast<int64_t>(consumed);
}

int64_t PDF_RunLengthDecode(std::span<const uint8_t> source, HeapArray<uint8_t>& output,
                            uint64_t cap) {
  output.Reset();
  size_t size = 0;
  ForEachRun(source, [&size](codec::RunLengthCode code, auto) { size += code.DecodedSize(); });
  size = std::min<uint64_t>(size, cap);
  if (size == 0 || size >= pdf::kRunLengthOutputLimit || !output.Allocate(size))
    return kDecodeFailed;

  uint8_t* run = output.data();
  uint8_t* const end = run + size;
  return ForEachRun(source, [&](codec::RunLengthCode code, std::span<const uint8_t> data) {
    const auto count = std::min<size_t>(code.DecodedSize(), end - run);
    if (code.IsLiteral()) {
      std::copy_n(data.begin(), std::min(data.size(), count), run);
    } else if (!data.empty()) {
      std::fill_n(run, count, data[0]);
    }
    run += count;
  });
}

int64_t PDF_FlateOrLzwDecode(bool lzw, std::span<const uint8_t> source,
                             const CPDF_Dictionary* parameters, HeapArray<uint8_t>& output,
                             uint32_t estimated_size, int64_t max_size, uint64_t cap) {
  output.Reset();
  const Codec_Predictor layout = PDF_ReadPredictor(parameters);
  const CPDF_ModuleManager* manager = PDF_GetModuleManager();
  ICodec_FlateModule* module = manager ? manager->GetFlateModule() : nullptr;
  if (!module || !std::in_range<int32_t>(source.size()) ||
      !PDF_CheckPredictorParams(layout.colors, layout.bits_per_component, layout.columns))
    return kDecodeFailed;

  uint8_t* data = nullptr;
  uint32_t size = 0;
  module->SetMaxOutputSize(max_size);
  const int32_t consumed = module->DecodeFlateOrLzw(
      lzw, source.data(), static_cast<uint32_t>(source.size()), PDF_ReadEarlyChange(parameters),
      layout.predictor, layout.colors, layout.bits_per_component, layout.columns, estimated_size,
      &data, &size, cap);
  // The module leaves a buffer behind when only the predictor failed.
  auto decoded = HeapArray<uint8_t>::Adopt(data, size);
  if (consumed < 0) return kDecodeFailed;
  output = std::move(decoded);
  return consumed;
}

std::unique_ptr<ICodec_ScanlineDecoder> PDF_CreateFaxDecoder(std::span<const uint8_t> source,
                                                             int32_t width, int32_t height,
                                                             int32_t bits_per_component,
                                                             const CPDF_Dictionary* parameters) {
  PDF_FaxParameters fax = PDF_FaxParameters::Read(parameters);
  if (fax.rows > PDF_FaxParameters::kMaxExtent) fax.rows = 0;
  const CPDF_ModuleManager* manager = PDF_GetModuleManager();
  ICodec_FaxModule* module = manager ? manager->GetFaxModule() : nullptr;
  if (!module || !fax.IsValid() || !std::in_range<uint32_t>(source.size())) return nullptr;
  return module->CreateDecoder(source.data(), static_cast<uint32_t>(source.size()), width, height,
                               fax.k, fax.end_of_line, fax.encoded_byte_align, fax.black_is_1,
                               fax.columns, fax.rows, bits_per_component);
}

std::unique_ptr<ICodec_ScanlineDecoder> PDF_CreateJpegDecoder(std::span<const uint8_t> source,
                                                              int32_t width, int32_t height,
                                                              const CPDF_Dictionary* parameters) {
  const CPDF_ModuleManager* manager = PDF_GetModuleManager();
  ICodec_JpegModule* module = manager ? manager->GetJpegModule() : nullptr;
  if (!module || !std::in_range<uint32_t>(source.size())) return nullptr;
  const auto create = [&](bool color_transform) {
    return module->CreateDecoder(source.data(), static_cast<uint32_t>(source.size()), width, height,
                                 /*components=*/0, color_transform);
  };
  // The default rests on the number of components, which only the header tells.
  const PDF_JpegParameters jpeg = PDF_JpegParameters::Read(parameters);
  const bool first_choice = jpeg.color_transform.value_or(true);
  auto decoder = create(first_choice);
  if (decoder && jpeg.ColorTransform(decoder->GetComponentCount()) != first_choice)
    decoder = create(!first_choice);
  return decoder;
}

int64_t PDF_ReadAllScanlines(std::unique_ptr<ICodec_ScanlineDecoder> decoder,
                             HeapArray<uint8_t>& output) {
  output.Reset();
  if (!decoder) return kDecodeFailed;
  const int32_t height = decoder->GetOutputHeight();
  const size_t pitch = Codec_RowBytes(decoder->GetOutputWidth(), decoder->GetComponentCount(),
                                      decoder->GetBitsPerComponent());
  if (height <= 0 || pitch == 0 || pitch > kMaxImageSize / height ||
      !output.Allocate(pitch * height))
    return kDecodeFailed;

  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = decoder->ReadScanline(y);
    if (!row) break;
    std::copy_n(row, pitch, &output[y * pitch]);
  }
  const int32_t consumed = decoder->GetInputBytesConsumed();
  if (consumed >= 0) return consumed;
  output.Reset();
  return kDecodeFailed;
}
