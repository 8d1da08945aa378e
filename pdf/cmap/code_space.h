// Code-space ranges, which say how many bytes a char code has (ISO 32000-1, 9.7.6.2).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/strings/string_view.h"
#include "pdf/cmap/char_code.h"

enum class PDF_CodeScheme : int32_t {
  kOneByte,
  kTwoBytes,
  kLeadBytes,  // two bytes after a lead byte, else one
  kRanges,
};

// Each byte of a code is bounded on its own. Bounds beyond `size` are 0.
struct PDF_CodeSpaceRange {
  size_t size = 0;
  PDF_CharCodeBytes low = {};
  PDF_CharCodeBytes high = {};
};

enum class PDF_CodeSpaceMatch { kNone, kNeedsMore, kComplete };

// What the bytes read so far amount to. A code that only begins like those of a range is taken to
// be as long as they are.
PDF_CodeSpaceMatch PDF_MatchCodeSpace(std::span<const uint8_t> bytes,
                                      std::span<const PDF_CodeSpaceRange> ranges);

// The most bytes in which the ranges allow a 16-bit code to be written; 1 when they allow none.
size_t PDF_CodeLengthInRanges(uint32_t code, std::span<const PDF_CodeSpaceRange> ranges);

// The low bound gives the size, and digits that the high bound lacks are 0. False unless the low
// bound is a hexadecimal string of at most four bytes.
bool PDF_ParseCodeSpaceRange(PDF_CodeSpaceRange& range, CKV_ByteStringView low,
                             CKV_ByteStringView high);
