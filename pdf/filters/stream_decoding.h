// Decodes stream data that is all in memory, in one pass for each filter (ISO 32000-1, 7.4).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/memory/heap_array.h"
#include "core/strings/byte_string.h"
#include "pdf/filters/decoders.h"

class CPDF_Dictionary;

struct PDF_DecodeOptions {
  uint32_t estimated_size = 0;        // of the last filter's output, or 0
  bool image_only = false;            // leaves a last Flate, ASCIIHex or RunLength filter undone
  uint64_t wanted_size = UINT64_MAX;  // of the last filter's output, which ends there
};

// A filter that is left to the image code: an image filter, or an unknown one.
struct PDF_ImageDecoder {
  CKV_ByteString name;  // never abbreviated
  const CPDF_Dictionary* parameters = nullptr;
};

struct PDF_DecodedStream {
  std::optional<HeapArray<uint8_t>> data;  // nothing when the source itself is the result
  PDF_ImageDecoder image_decoder;          // the filter at which decoding stopped, if it did
  bool cut = false;                        // the data ends at pdf::DecodeBound
};

// Whether the stream's dictionary names two filters or more, all of which decode bytes, and which
// a filter chain decodes alike in pieces.
bool PDF_HasChainOfByteFilters(const CPDF_Dictionary& dictionary);

// Applies the filters that the stream's dictionary names. Each filter's data ends, as if it ended,
// at pdf::DecodeBound of the source's size, and the last one's also at the wanted size, so that
// no more is decoded than the caller reads. A failure leaves `decoded` empty.
[[nodiscard]] bool PDF_DecodeStreamData(std::span<const uint8_t> source,
                                        const CPDF_Dictionary& dictionary,
                                        const PDF_DecodeOptions& options,
                                        PDF_DecodedStream& decoded);

// Applies one filter, fax and DCT included, and answers like those of decoders.h. The estimate
// serves Flate data only.
int64_t PDF_DecodeInlineImage(std::span<const uint8_t> source, int32_t width, int32_t height,
                              CKV_ByteStringView filter, const CPDF_Dictionary* parameters,
                              HeapArray<uint8_t>& output, uint32_t estimated_size = 0);
