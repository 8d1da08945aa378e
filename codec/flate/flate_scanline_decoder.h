// Inflates an image row by row, undoing a predictor whose rows need not be the image's.

#pragma once

#include <cstdint>
#include <span>

#include "codec/flate/predictor.h"
#include "codec/flate/zlib_stream.h"
#include "codec/scanline_decoder.h"
#include "core/memory/heap_array.h"

class CCodec_FlateScanlineDecoder final : public CCodec_ScanlineDecoder {
 public:
  explicit CCodec_FlateScanlineDecoder(std::span<const uint8_t> source) : source_(source) {}

  [[nodiscard]] bool Init(int32_t width, int32_t height, int32_t components,
                          int32_t bits_per_component, int32_t pitch, Codec_Predictor predictor);

  int32_t GetInputBytesConsumed() const override;

 private:
  bool RestartDecoding() override;
  const uint8_t* DecodeNextLine() override;

  void Inflate(std::span<uint8_t> out);
  std::span<const uint8_t> ReadPredictorRow();

  const std::span<const uint8_t> source_;
  Codec_InflateStreamPtr stream_;
  Codec_Predictor predictor_;
  HeapArray<uint8_t> row_;
  // PNG rows are kept with their filter-type byte.
  HeapArray<uint8_t> predictor_row_;
  HeapArray<uint8_t> previous_row_;
  // The part of the predictor row that has not been handed out.
  std::span<const uint8_t> leftover_;
};
