// Undoes, row by row, the predictor of Flate or LZW data (ISO 32000-1, 7.4.4.4).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "codec/flate/predictor.h"
#include "pdf/filters/data_filter.h"

// Restores in place a row that opens with its PNG filter type. `previous` is the restored row above
// in the same form and at least as long, or empty.
void PDF_PngUnfilterRow(std::span<uint8_t> row, std::span<const uint8_t> previous,
                        size_t pixel_bytes);

// Any predictor below PNG's is taken for TIFF's, which needs rows of at least one byte.
class CPDF_PredictorFilter final : public CKV_DataFilter {
 public:
  explicit CPDF_PredictorFilter(const Codec_Predictor& layout)
      : layout_(layout), row_size_(size_t{layout.RowBytes()} + (layout.IsPng() ? 1 : 0)) {}

 private:
  void FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) override;
  void FilterFinish(CKV_BinaryBuffer& output) override;
  void RestoreRow(CKV_BinaryBuffer& output);

  const Codec_Predictor layout_;
  const size_t row_size_;

  // They grow with the data, since the parameters alone may claim rows of any size.
  CKV_BinaryBuffer row_;
  CKV_BinaryBuffer previous_row_;
};
