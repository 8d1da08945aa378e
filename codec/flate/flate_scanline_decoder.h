// Inflates an image row by row, undoing a predictor whose rows need not be the image's.

#pragma once

#include <cstdint>
#include <span>

#include "codec/flate/predictor.h"
#include "codec/flate/zlib_stream.h"
#include "codec/scanline_decoder.h"
#include "core/memory/heap_array.h"
#include "core/memory/heap_vector.h"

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
  // Up to `wanted` restored bytes of the predictor row, the next row's once this one is handed out;
  // empty for want of memory.
  std::span<const uint8_t> TakePredicted(size_t wanted);
  bool RestoreUpTo(size_t end);
  size_t RowStart() const { return predictor_.IsPng() ? 1 : 0; }

  const std::span<const uint8_t> source_;
  Codec_InflateStreamPtr stream_;
  Codec_Predictor predictor_;
  HeapArray<uint8_t> row_;
  // A predictor row may be far longer than the image, so it is inflated and restored only as far
  // as rows are read. PNG rows are kept with their filter-type byte.
  size_t predictor_row_size_ = 0;
  HeapVector<uint8_t> predictor_row_;
  // Whole, or empty for the first row.
  HeapVector<uint8_t> previous_row_;
  size_t handed_out_ = 0;
};
