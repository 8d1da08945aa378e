// The whole-buffer decoders of the single filters. Each replaces `output` and answers the source
// bytes that it consumed; a failure answers kDecodeFailed and leaves `output` empty.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "codec/scanline_decoder.h"
#include "core/memory/heap_array.h"

class CPDF_Dictionary;

inline constexpr int64_t kDecodeFailed = -1;
inline constexpr int64_t kNoDecodeLimit = -1;

// Skips whatever is no digit, up to ">".
int64_t PDF_HexDecode(std::span<const uint8_t> source, HeapArray<uint8_t>& output);

// Ends at the first byte that is neither a digit, "z" nor white space.
int64_t PDF_A85Decode(std::span<const uint8_t> source, HeapArray<uint8_t>& output);

// A run that is cut short is filled with zeros, and the data ends, as if it ended, with `cap`
// bytes. No output, or 20 MiB and more, is a failure.
int64_t PDF_RunLengthDecode(std::span<const uint8_t> source, HeapArray<uint8_t>& output,
                            uint64_t cap = UINT64_MAX);

// `parameters` may be null, and `estimated_size` 0. More output than `max_size`, which applies to
// Flate only, is a failure; the data ends, as if it ended, with `cap` bytes before the predictor.
int64_t PDF_FlateOrLzwDecode(bool lzw, std::span<const uint8_t> source,
                             const CPDF_Dictionary* parameters, HeapArray<uint8_t>& output,
                             uint32_t estimated_size = 0, int64_t max_size = kNoDecodeLimit,
                             uint64_t cap = UINT64_MAX);

// Borrows `source`. Null for unusable parameters, and without a fax module.
std::unique_ptr<ICodec_ScanlineDecoder> PDF_CreateFaxDecoder(std::span<const uint8_t> source,
                                                             int32_t width, int32_t height,
                                                             int32_t bits_per_component,
                                                             const CPDF_Dictionary* parameters);

// Borrows `source`. Null for data that is no JPEG image of that width, and without a JPEG module.
std::unique_ptr<ICodec_ScanlineDecoder> PDF_CreateJpegDecoder(std::span<const uint8_t> source,
                                                              int32_t width, int32_t height,
                                                              const CPDF_Dictionary* parameters);

// All rows of a decoder, which may be null, without padding. From a missing row on they are zeros.
int64_t PDF_ReadAllScanlines(std::unique_ptr<ICodec_ScanlineDecoder> decoder,
                             HeapArray<uint8_t>& output);
