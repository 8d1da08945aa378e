// Row decoders for the CCITT fax codings (ITU-T T.4 and T.6), shared by the fax module, the PDF
// fax filter and the JBIG2 decoder.
//
// A row holds (columns + 7) / 8 bytes, most significant bit first, with 1 for white. It is given
// to a decoder all white, and black runs clear their bits. `bits` is the size of the source in
// bits; `*position` is the next bit to read, and never moves beyond `bits`.

#pragma once

#include <cstdint>

// Skips an end-of-line code with its fill bits, if there is one. False when no 1 bit is left.
bool Codec_FaxSkipEol(const uint8_t* src, int32_t bits, int32_t* position);

// Which end-of-line codes are taken before an aligned row, where the padding may have taken some
// of the code's zero bits.
enum class FaxAlignedEol {
  // Only one with 11 zero bits after the boundary.
  kAfterPadding,
  // Also one that ends on a byte boundary, as T.4's fill bits make it. Only a one-dimensional row
  // that opens with a make-up code of 1792 or more begins like that, 0000 0001, in another sense.
  kEndingOnBoundary,
  // Any: every row is known to begin with one, so the first 11 zero bits behind a row start it.
  kAnyBehindTheRow,
};

// Data that opens with an end-of-line code is taken to have one before every row; the EndOfLine
// parameter alone is not trusted for that.
constexpr FaxAlignedEol Codec_FaxAlignedEol(int32_t k, int32_t columns, bool opens_with_eol) {
  if (opens_with_eol) return FaxAlignedEol::kAnyBehindTheRow;
  return k != 0 || columns < 1792 ? FaxAlignedEol::kEndingOnBoundary : FaxAlignedEol::kAfterPadding;
}

// Moves from the end of a row to the codes of the next one when rows begin on byte boundaries:
// past the zero padding to `aligned`, the next boundary, or past an end-of-line code that `rule`
// takes. False when no 1 bit is left.
bool Codec_FaxSkipToAlignedRow(const uint8_t* src, int32_t bits, int32_t* position, int32_t aligned,
                               FaxAlignedEol rule);

// Decodes a one-dimensionally coded row. An unknown code ends the row at the next 1 bit. False
// when the data ends first.
bool Codec_FaxG3DecodeLine(const uint8_t* src, int32_t bits, int32_t* position, uint8_t* row,
                           int32_t columns);

// Decodes a two-dimensionally coded row; a null `reference` is all white. An end-of-line code
// ends the row. False when the data ends first.
bool Codec_FaxG4DecodeLine(const uint8_t* src, int32_t bits, int32_t* position, uint8_t* row,
                           const uint8_t* reference, int32_t columns);

// Decodes `rows` Group 4 rows from `size` bytes, writing all `pitch` bytes of each; a pitch of 0
// means (columns + 7) / 8. Rows beyond the data are white. `context` is unused. False, with
// nothing written, when a size is negative, the pitch is short or the source exceeds 2^31 bits.
bool Codec_FaxG4DecodeImage(void* context, const uint8_t* src, uint32_t size, int32_t* position,
                            uint8_t* dest, int32_t columns, int32_t rows, int32_t pitch);
