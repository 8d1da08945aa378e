// The entries of a DecodeParms dictionary (ISO 32000-1, Tables 8 and 11). The readers take null for
// a filter without parameters.
#pragma once

#include <cstdint>
#include <optional>

#include "codec/flate/predictor.h"

class CPDF_Dictionary;

// Whether none is negative, and a row has no more than 0x7FFFFFF8 bits.
bool PDF_CheckPredictorParams(int32_t colors, int32_t bits_per_component, int32_t columns);

Codec_Predictor PDF_ReadPredictor(const CPDF_Dictionary* parameters);
bool PDF_ReadEarlyChange(const CPDF_Dictionary* parameters);

struct PDF_FaxParameters {
  static constexpr int32_t kMaxExtent = 0xFFFF;

  static PDF_FaxParameters Read(const CPDF_Dictionary* parameters);

  bool IsValid() const { return columns >= 1 && columns <= kMaxExtent && rows >= 0; }

  int32_t k = 0;  // below 0: Group 4; 0: Group 3, one-dimensional; above 0: Group 3, mixed
  bool end_of_line = false;
  bool encoded_byte_align = false;
  bool black_is_1 = false;
  int32_t columns = 1728;
  int32_t rows = 0;  // 0 when not known
};

struct PDF_JpegParameters {
  static PDF_JpegParameters Read(const CPDF_Dictionary* parameters);

  // Whether three components are stored as YCbCr and four as YCCK. By default only three are.
  bool ColorTransform(int32_t components) const {
    return color_transform.value_or(components == 3);
  }

  std::optional<bool> color_transform;  // when the parameters give it
};
