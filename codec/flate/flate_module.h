// Flate and LZW data with their predictors, decoded whole or row by row.

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "codec/flate/zlib_stream.h"
#include "codec/scanline_decoder.h"
#include "core/memory/memory.h"

// Each `*out` is a new block that the caller frees with KV_Free. A `predictor` of 2 is TIFF's, one
// of 10 or more PNG's, and any other is none.
class ICodec_FlateModule : public CKV_Object {
 public:
  static constexpr int64_t kUnlimited = -1;
  static constexpr uint64_t kNoCap = UINT64_MAX;

  virtual ~ICodec_FlateModule() = default;

  // The most that DecodeFlateOrLzw inflates. It does not apply to LZW.
  virtual void SetMaxOutputSize(int64_t size) = 0;
  virtual int64_t GetMaxOutputSize() const = 0;

  // A `pitch` of 0 means unpadded rows. When one of the predictor's three dimensions is 0, it has
  // those of the image. Rows beyond the data are zeros.
  virtual std::unique_ptr<ICodec_ScanlineDecoder> CreateDecoder(
      const uint8_t* src, uint32_t size, int32_t width, int32_t height, int32_t components,
      int32_t bits_per_component, int32_t predictor, int32_t colors, int32_t predictor_bits,
      int32_t columns, int32_t pitch) = 0;

  // Answers the source bytes consumed, or -1. Damaged Flate data ends with what was decoded. When
  // only the predictor fails, `*out` holds the data as it was before; other failures leave it null.
  int32_t DecodeFlateOrLzw(bool lzw, const uint8_t* src, uint32_t size, bool early_change,
                           int32_t predictor, int32_t colors, int32_t bits_per_component,
                           int32_t columns, uint32_t estimated_size, uint8_t** out,
                           uint32_t* out_size) {
    return DecodeFlateOrLzw(lzw, src, size, early_change, predictor, colors, bits_per_component,
                            columns, estimated_size, out, out_size, kNoCap);
  }

  // The same, where the data ends as if it ended once `cap` bytes are decoded, before the
  // predictor. Unlike the maximum, the cap is no failure, and it applies to LZW too.
  virtual int32_t DecodeFlateOrLzw(bool lzw, const uint8_t* src, uint32_t size, bool early_change,
                                   int32_t predictor, int32_t colors, int32_t bits_per_component,
                                   int32_t columns, uint32_t estimated_size, uint8_t** out,
                                   uint32_t* out_size, uint64_t cap) = 0;

  virtual bool Encode(const uint8_t* src, uint32_t size, uint8_t** out, uint32_t* out_size) = 0;
  virtual bool EncodeWithPredictor(const uint8_t* src, uint32_t size, int32_t predictor,
                                   int32_t colors, int32_t bits_per_component, int32_t columns,
                                   uint8_t** out, uint32_t* out_size) = 0;

  // Compression in steps; see zlib_stream.h.
  virtual z_stream* CreateCompressStream() = 0;
  virtual void SetCompressInput(z_stream* stream, const uint8_t* data, uint32_t size) = 0;
  virtual int CompressStep(z_stream* stream, uint8_t* output, int32_t* size, bool finish) = 0;
  virtual uint32_t GetCompressOutputSpace(z_stream* stream) = 0;
  virtual void DestroyCompressStream(z_stream* stream) = 0;
};

class CCodec_FlateModule final : public ICodec_FlateModule {
 public:
  void SetMaxOutputSize(int64_t size) override { max_output_size_ = size; }
  int64_t GetMaxOutputSize() const override { return max_output_size_; }

  std::unique_ptr<ICodec_ScanlineDecoder> CreateDecoder(
      const uint8_t* src, uint32_t size, int32_t width, int32_t height, int32_t components,
      int32_t bits_per_component, int32_t predictor, int32_t colors, int32_t predictor_bits,
      int32_t columns, int32_t pitch) override;
  using ICodec_FlateModule::DecodeFlateOrLzw;
  int32_t DecodeFlateOrLzw(bool lzw, const uint8_t* src, uint32_t size, bool early_change,
                           int32_t predictor, int32_t colors, int32_t bits_per_component,
                           int32_t columns, uint32_t estimated_size, uint8_t** out,
                           uint32_t* out_size, uint64_t cap) override;
  bool Encode(const uint8_t* src, uint32_t size, uint8_t** out, uint32_t* out_size) override;
  bool EncodeWithPredictor(const uint8_t* src, uint32_t size, int32_t predictor, int32_t colors,
                           int32_t bits_per_component, int32_t columns, uint8_t** out,
                           uint32_t* out_size) override;

  z_stream* CreateCompressStream() override { return Codec_CreateDeflateStream(); }
  void SetCompressInput(z_stream* stream, const uint8_t* data, uint32_t size) override {
    Codec_SetStreamInput(stream, data, size);
  }
  int CompressStep(z_stream* stream, uint8_t* output, int32_t* size, bool finish) override {
    return Codec_DeflateStep(stream, output, size, finish);
  }
  uint32_t GetCompressOutputSpace(z_stream* stream) override { return stream->avail_out; }
  void DestroyCompressStream(z_stream* stream) override { Codec_DestroyDeflateStream(stream); }

 private:
  std::atomic<int64_t> max_output_size_ = kUnlimited;
};
