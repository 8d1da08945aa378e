#include "pdf/filters/predictor_filter.h"

#include <algorithm>
#include <utility>

void PDF_PngUnfilterRow(std::span<uint8_t> row, std::span<const uint8_t> previous,
                        size_t pixel_bytes) {
  if (row.size() < 2) return;
  Codec_PngPredictRow(row[0], row.subspan(1), previous.empty() ? nullptr : &previous[1],
                      pixel_bytes);
}

void CPDF_PredictorFilter::FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  while (!input.empty() && !IsEOF()) {
    const size_t count = std::min(input.size(), row_size_ - row_.span().size());
    if (Append(row_, input.first(count)) && row_.span().size() == row_size_) RestoreRow(output);
    input = input.subspan(count);
  }
}

void CPDF_PredictorFilter::FilterFinish(CKV_BinaryBuffer& output) {
  if (row_.GetSize() > 0) RestoreRow(output);
}

void CPDF_PredictorFilter::RestoreRow(CKV_BinaryBuffer& output) {
  if (layout_.IsPng()) {
    PDF_PngUnfilterRow(row_.span(), previous_row_.span(), layout_.PixelBytes());
    Append(output, row_.span().subspan(1));
    std::swap(row_, previous_row_);
  } else {
    Codec_TiffPredictRow(row_.span(), layout_);
    Append(output, row_.span());
  }
  row_.Clear();
}
