/*
 * Reads decode parameters into plain structs, with defaults for absent entries, and checks that a
 * predictor row can be measured in 32 bits. The readers pass numbers on unchecked, so range checks
 * must follow them.
 */
#include "pdf/filters/filter_parameters.h"

#include "core/checked_int.h"
#include "pdf/objects/dictionary.h"

bool PDF_CheckPredictorParams(int32_t colors, int32_t bits_per_component, int32_t columns) {
  // The largest multiple of 8 in an int32_t, so adding 7 to round up to bytes cannot overflow.
  // Four colours of 8 bits pass with 67108863 columns, while one column more makes 2^31 bits and
  // is refused.
  constexpr int32_t kMaxRowBits = 0x7FFFFFF8;
  if (colors < 0 || bits_per_component < 0 || columns < 0) return false;
  const CKV_CheckedInt32 row_bits = CKV_CheckedInt32(colors) * columns * bits_per_component;
  return row_bits.IsValid() && row_bits.value() <= kMaxRowBits;
}

Codec_Predictor PDF_ReadPredictor(const CPDF_Dictionary* parameters) {
  if (!parameters) return {};
  return {.predictor = parameters->GetInteger("Predictor"),
          .colors = parameters->GetInteger("Colors", 1),
          .bits_per_component = parameters->GetInteger("BitsPerComponent", 8),
          .columns = parameters->GetInteger("Columns", 1)};
}

bool PDF_ReadEarlyChange(const CPDF_Dictionary* parameters) {
  return !parameters || parameters->GetInteger("EarlyChange", 1) != 0;
}

PDF_FaxParameters PDF_FaxParameters::Read(const CPDF_Dictionary* parameters) {
  if (!parameters) return {};
  return {.k = parameters->GetInteger("K"),
          .end_of_line = parameters->GetInteger("EndOfLine") != 0,
          .encoded_byte_align = parameters->GetInteger("EncodedByteAlign") != 0,
          .black_is_1 = parameters->GetInteger("BlackIs1") != 0,
          .columns = parameters->GetInteger("Columns", PDF_FaxParameters().columns),
          .rows = parameters->GetInteger("Rows")};
}

PDF_JpegParameters PDF_JpegParameters::Read(const CPDF_Dictionary* parameters) {
  // Absent differs from 0 here: without the entry the component count decides later, whereas 0
  // turns the transform off even for three components.
  if (!parameters || !parameters->KeyExist("ColorTransform")) return {};
  return {.color_transform = parameters->GetInteger("ColorTransform") != 0};
}
