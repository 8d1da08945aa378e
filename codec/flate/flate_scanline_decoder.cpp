#include "codec/flate/flate_scanline_decoder.h"

#include <algorithm>

#include "codec/row_size.h"
#include "core/numeric.h"

bool CCodec_FlateScanlineDecoder::Init(int32_t width, int32_t height, int32_t components,
                                       int32_t bits_per_component, int32_t pitch,
                                       Codec_Predictor predictor) {
  if (pitch < 0) return false;
  const uint32_t row_bytes = pitch ? pitch : Codec_RowBytes(width, components, bits_per_component);
  if (!SetGeometry(width, height, components, bits_per_component, row_bytes) ||
      !row_.AllocateUninitialized(row_bytes))
    return false;
  if (!predictor.IsUsed()) return true;

  predictor_ = predictor;
  if (std::min({predictor.colors, predictor.bits_per_component, predictor.columns}) == 0)
    predictor_ = {predictor.predictor, components, bits_per_component, width};
  const uint32_t size = predictor_.RowBytes();
  if (size == 0) return false;
  if (predictor_.IsTiff()) return predictor_row_.AllocateUninitialized(size);
  return predictor_row_.AllocateUninitialized(size + 1) &&
         previous_row_.AllocateUninitialized(size + 1);
}

int32_t CCodec_FlateScanlineDecoder::GetInputBytesConsumed() const {
  return stream_ ? SaturatingCast<int32_t>(stream_->total_in) : 0;
}

bool CCodec_FlateScanlineDecoder::RestartDecoding() {
  stream_.reset(Codec_CreateInflateStream());
  if (!stream_) return false;
  Codec_SetStreamInput(stream_.get(), source_.data(), static_cast<uint32_t>(source_.size()));
  std::fill(predictor_row_.begin(), predictor_row_.end(), 0);
  leftover_ = {};
  return true;
}

const uint8_t* CCodec_FlateScanlineDecoder::DecodeNextLine() {
  if (!predictor_.IsUsed()) {
    Inflate(row_);
    return row_.data();
  }
  for (size_t filled = 0; filled < row_.size();) {
    if (leftover_.empty()) leftover_ = ReadPredictorRow();
    const size_t count = std::min(leftover_.size(), row_.size() - filled);
    std::copy_n(leftover_.data(), count, row_.data() + filled);
    leftover_ = leftover_.subspan(count);
    filled += count;
  }
  return row_.data();
}

void CCodec_FlateScanlineDecoder::Inflate(std::span<uint8_t> out) {
  Codec_InflateStep(stream_.get(), out.data(), static_cast<uint32_t>(out.size()));
}

std::span<const uint8_t> CCodec_FlateScanlineDecoder::ReadPredictorRow() {
  if (predictor_.IsTiff()) {
    Inflate(predictor_row_);
    Codec_TiffPredictRow(predictor_row_, predictor_);
    return predictor_row_;
  }
  previous_row_.swap(predictor_row_);
  Inflate(predictor_row_);
  const std::span<uint8_t> row = predictor_row_.span().subspan(1);
  Codec_PngPredictRow(predictor_row_[0], row, previous_row_.data() + 1, predictor_.PixelBytes());
  return row;
}
