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
  predictor_row_size_ = predictor_.RowBytes();
  if (predictor_row_size_ == 0) return false;
  predictor_row_size_ += RowStart();
  return true;
}

int32_t CCodec_FlateScanlineDecoder::GetInputBytesConsumed() const {
  return stream_ ? SaturatingCast<int32_t>(stream_->total_in) : 0;
}

bool CCodec_FlateScanlineDecoder::RestartDecoding() {
  stream_.reset(Codec_CreateInflateStream());
  if (!stream_) return false;
  Codec_SetStreamInput(stream_.get(), source_.data(), static_cast<uint32_t>(source_.size()));
  predictor_row_.Clear();
  previous_row_.Clear();
  handed_out_ = RowStart();
  return true;
}

const uint8_t* CCodec_FlateScanlineDecoder::DecodeNextLine() {
  if (!predictor_.IsUsed()) {
    Inflate(row_);
    return row_.data();
  }
  for (size_t filled = 0; filled < row_.size();) {
    const std::span<const uint8_t> piece = TakePredicted(row_.size() - filled);
    if (piece.empty()) return nullptr;
    std::ranges::copy(piece, row_.data() + filled);
    filled += piece.size();
  }
  return row_.data();
}

void CCodec_FlateScanlineDecoder::Inflate(std::span<uint8_t> out) {
  Codec_InflateStep(stream_.get(), out.data(), static_cast<uint32_t>(out.size()));
}

std::span<const uint8_t> CCodec_FlateScanlineDecoder::TakePredicted(size_t wanted) {
  if (handed_out_ == predictor_row_size_) {
    previous_row_.swap(predictor_row_);
    predictor_row_.Clear();
    handed_out_ = RowStart();
  }
  const size_t start = handed_out_;
  const size_t end = std::min(predictor_row_size_, start + wanted);
  if (end > predictor_row_.size() && !RestoreUpTo(end)) return {};
  handed_out_ = end;
  return predictor_row_.span().subspan(start, end - start);
}

// Inflating in pieces gives the bytes that inflating the whole row would.
bool CCodec_FlateScanlineDecoder::RestoreUpTo(size_t end) {
  // Sixteen-bit differences are undone a whole sample at a time.
  if (predictor_.IsTiff() && predictor_.bits_per_component == 16) end += end % 2;
  end = std::min(end, predictor_row_size_);
  const size_t start = predictor_row_.size();
  if (!predictor_row_.Resize(end)) return false;
  const std::span<uint8_t> row = predictor_row_.span();
  Inflate(row.subspan(start));
  if (predictor_.IsTiff()) {
    Codec_TiffPredictRow(row, predictor_, start);
    return true;
  }
  const uint8_t* above = previous_row_.empty() ? nullptr : previous_row_.data() + 1;
  Codec_PngPredictRow(row[0], row.subspan(1), above, predictor_.PixelBytes(),
                      std::max<size_t>(start, 1) - 1);
  return true;
}
