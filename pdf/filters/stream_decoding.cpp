#include "pdf/filters/stream_decoding.h"

#include <algorithm>
#include <utility>

#include "codec/flate/predictor.h"
#include "core/numeric.h"

#include "pdf/filters/decode_bound.h"
#include "pdf/filters/filter_list.h"
#include "pdf/filters/filter_parameters.h"

namespace {

enum class FilterKind { kAsciiHex, kAscii85, kLzw, kFlate, kRunLength, kFax, kDct, kCrypt, kOther };

struct Filter {
  FilterKind kind;
  CKV_ByteStringView name;
  CKV_ByteStringView abbreviation;  // ISO 32000-1, Table 94
};

constexpr Filter kFilters[] = {
    {FilterKind::kFlate, "FlateDecode", "Fl"},
    {FilterKind::kAsciiHex, "ASCIIHexDecode", "AHx"},
    {FilterKind::kAscii85, "ASCII85Decode", "A85"},
    {FilterKind::kLzw, "LZWDecode", "LZW"},
    {FilterKind::kRunLength, "RunLengthDecode", "RL"},
    {FilterKind::kFax, "CCITTFaxDecode", "CCF"},
    {FilterKind::kDct, "DCTDecode", "DCT"},
    {FilterKind::kCrypt, "Crypt", "Crypt"},
};

Filter FindFilter(CKV_ByteStringView name) {
  for (const Filter& filter : kFilters) {
    if (name == filter.name || name == filter.abbreviation) return filter;
  }
  return {FilterKind::kOther, name, name};
}

bool IsLeftToImageCode(FilterKind kind, bool last_of_image) {
  using enum FilterKind;
  if (kind == kFax || kind == kDct || kind == kOther) return true;
  return last_of_image && (kind == kFlate || kind == kAsciiHex || kind == kRunLength);
}

// The filters that need no image size. The ASCII ones, which expand by at most 4, make all their
// output before it is cut at `cap`.
int64_t DecodeBytes(FilterKind kind, std::span<const uint8_t> source,
                    const CPDF_Dictionary* parameters, HeapArray<uint8_t>& output,
                    uint32_t estimated_size, uint64_t cap = UINT64_MAX) {
  int64_t consumed = kDecodeFailed;
  switch (kind) {
    case FilterKind::kAsciiHex: consumed = PDF_HexDecode(source, output); break;
    case FilterKind::kAscii85: consumed = PDF_A85Decode(source, output); break;
    case FilterKind::kRunLength: return PDF_RunLengthDecode(source, output, cap);
    case FilterKind::kLzw:
      return PDF_FlateOrLzwDecode(/*lzw=*/true, source, parameters, output, 0, kNoDecodeLimit, cap);
    case FilterKind::kFlate:
      return PDF_FlateOrLzwDecode(/*lzw=*/false, source, parameters, output, estimated_size,
                                  kNoDecodeLimit, cap);
    default: output.Reset(); return kDecodeFailed;
  }
  if (output.size() > cap) output.Truncate(cap);
  return consumed;
}

// The decoded bytes that give `wanted` bytes after the filter's predictor, which takes a tag byte
// before each PNG row.
uint64_t CapBeforePredictor(FilterKind kind, const CPDF_Dictionary* parameters, uint64_t wanted) {
  if (wanted == UINT64_MAX || (kind != FilterKind::kFlate && kind != FilterKind::kLzw))
    return wanted;
  const Codec_Predictor predictor = PDF_ReadPredictor(parameters);
  const uint64_t row = predictor.RowBytes();
  if (!predictor.IsPng()) return wanted;
  if (row == 0) return UINT64_MAX;
  return SaturatingMultiply(CeilDiv(wanted, row), row + 1);
}

}  // namespace

bool PDF_HasChainOfByteFilters(const CPDF_Dictionary& dictionary) {
  const pdf::FilterList filters(dictionary);
  if (!filters.IsWellFormed() || filters.size() > pdf::kMaxFilters) return false;
  size_t decoders = 0;
  for (size_t i = 0; i < filters.size(); ++i) {
    const Filter filter = FindFilter(filters.NameAt(i));
    if (filter.name.IsEmpty() || filter.kind == FilterKind::kCrypt) continue;
    // The abbreviation is for inline images, which are not read in pieces.
    if (IsLeftToImageCode(filter.kind, false) || filters.NameAt(i) == "RL") return false;
    ++decoders;
  }
  return decoders > 1;
}

bool PDF_DecodeStreamData(std::span<const uint8_t> source, const CPDF_Dictionary& dictionary,
                          const PDF_DecodeOptions& options, PDF_DecodedStream& decoded) {
  decoded = {};
  const pdf::FilterList filters(dictionary);
  if (!filters.IsWellFormed() || filters.size() > pdf::kMaxFilters) return false;

  PDF_DecodedStream result;
  const uint64_t bound = pdf::DecodeBound(source.size());
  for (size_t i = 0; i < filters.size(); ++i) {
    const Filter filter = FindFilter(filters.NameAt(i));
    if (filter.name.IsEmpty() || filter.kind == FilterKind::kCrypt) continue;
    const bool last = i + 1 == filters.size();
    if (IsLeftToImageCode(filter.kind, last && options.image_only)) {
      result.image_decoder = {filter.name, filters.ParametersAt(i)};
      if (result.image_decoder.name.IsEmpty()) return false;
      break;
    }
    HeapArray<uint8_t> output;
    const uint64_t cap =
        last ? std::min(bound, CapBeforePredictor(filter.kind, filters.ParametersAt(i),
                                                  options.wanted_size))
             : bound;
    if (DecodeBytes(filter.kind, source, filters.ParametersAt(i), output,
                    last ? options.estimated_size : 0, cap) == kDecodeFailed)
      return false;
    // No one stage of real data comes near the bound, so data that reaches it was cut there.
    result.cut = result.cut || output.size() >= bound;
    if (last && output.size() > options.wanted_size) output.Truncate(options.wanted_size);
    result.data = std::move(output);
    source = result.data->span();
  }
  decoded = std::move(result);
  return true;
}

int64_t PDF_DecodeInlineImage(std::span<const uint8_t> source, int32_t width, int32_t height,
                              CKV_ByteStringView filter, const CPDF_Dictionary* parameters,
                              HeapArray<uint8_t>& output, uint32_t estimated_size) {
  const FilterKind kind = FindFilter(filter).kind;
  if (kind == FilterKind::kFax)
    return PDF_ReadAllScanlines(PDF_CreateFaxDecoder(source, width, height, 1, parameters), output);
  if (kind == FilterKind::kDct)
    return PDF_ReadAllScanlines(PDF_CreateJpegDecoder(source, width, height, parameters), output);
  return DecodeBytes(kind, source, parameters, output, estimated_size);
}
