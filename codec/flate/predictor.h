// The predictors of the Flate and LZW filters (ISO 32000-1, 7.4.4.4): the five PNG filters and
// TIFF's horizontal differencing.

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codec/output_buffer.h"
#include "codec/row_size.h"

// A filter's Predictor, Colors, BitsPerComponent and Columns.
struct Codec_Predictor {
  static constexpr int32_t kTiff = 2;
  static constexpr int32_t kFirstPng = 10;

  bool IsTiff() const { return predictor == kTiff; }
  bool IsPng() const { return predictor >= kFirstPng; }
  bool IsUsed() const { return IsTiff() || IsPng(); }

  // 0 when the parameters describe no row.
  uint32_t RowBytes() const { return Codec_RowBytes(columns, colors, bits_per_component); }
  uint32_t PixelBytes() const { return Codec_RowBytes(1, colors, bits_per_component); }

  int32_t predictor = 0;
  int32_t colors = 0;
  int32_t bits_per_component = 0;
  int32_t columns = 0;
};

inline uint8_t PDF_PaethPredictor(int32_t left, int32_t above, int32_t upper_left) {
  const int32_t to_left = std::abs(above - upper_left);
  const int32_t to_above = std::abs(left - upper_left);
  const int32_t to_upper_left = std::abs(left + above - 2 * upper_left);
  if (to_left <= to_above && to_left <= to_upper_left) return static_cast<uint8_t>(left);
  return static_cast<uint8_t>(to_above <= to_upper_left ? above : upper_left);
}

// Undoes a PNG filter in place; an unknown `filter_type` changes nothing. `previous` is the
// restored row above, or null for the first row. `pixel_bytes` is at least 1. The bytes before
// `first` are restored already.
void Codec_PngPredictRow(uint8_t filter_type, std::span<uint8_t> row, const uint8_t* previous,
                         size_t pixel_bytes, size_t first = 0);

// Undoes horizontal differencing in place. The row may be cut short. The bytes before `first`,
// which ends a sample, are restored already.
void Codec_TiffPredictRow(std::span<uint8_t> row, const Codec_Predictor& params, size_t first = 0);

// Whole buffers, whose last row may be cut short. All are false, and change nothing, when the
// parameters describe no row; the PNG ones also when there is no data.
bool Codec_PngPredictorDecode(codec::OutputBuffer& data, const Codec_Predictor& params);
bool Codec_TiffPredictorDecode(std::span<uint8_t> data, const Codec_Predictor& params);
bool Codec_PngPredictorEncode(std::span<const uint8_t> data, const Codec_Predictor& params,
                              codec::OutputBuffer& out);
bool Codec_TiffPredictorEncode(std::span<uint8_t> data, const Codec_Predictor& params);
