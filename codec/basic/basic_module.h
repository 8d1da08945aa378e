// The filters that need no state of their own: RunLength, and ASCII base-85 in lines.

#pragma once

#include <cstdint>
#include <memory>

#include "codec/scanline_decoder.h"
#include "core/memory/memory.h"

class IKV_FileRead;

// The caller frees each `*out` with KV_Free.
class ICodec_BasicModule : public CKV_Object {
 public:
  virtual ~ICodec_BasicModule() = default;

  virtual bool EncodeRunLength(const uint8_t* src, uint32_t size, uint8_t** out,
                               uint32_t* out_size) = 0;

  // In lines of 75 to 79 characters.
  virtual bool EncodeAscii85(const uint8_t* src, uint32_t size, uint8_t** out,
                             uint32_t* out_size) = 0;

  // Borrows the stream and reads it from its start. Rows beyond the data are zeros.
  virtual std::unique_ptr<ICodec_ScanlineDecoder> CreateRunLengthDecoderFromStream(
      IKV_FileRead* stream, int32_t width, int32_t height, int32_t components,
      int32_t bits_per_component) = 0;

  // Null when the data is too short for the image.
  virtual std::unique_ptr<ICodec_ScanlineDecoder> CreateRunLengthDecoder(
      const uint8_t* src, uint32_t size, int32_t width, int32_t height, int32_t components,
      int32_t bits_per_component) = 0;
};

class CCodec_BasicModule final : public ICodec_BasicModule {
 public:
  bool EncodeRunLength(const uint8_t* src, uint32_t size, uint8_t** out,
                       uint32_t* out_size) override;
  bool EncodeAscii85(const uint8_t* src, uint32_t size, uint8_t** out, uint32_t* out_size) override;
  std::unique_ptr<ICodec_ScanlineDecoder> CreateRunLengthDecoderFromStream(
      IKV_FileRead* stream, int32_t width, int32_t height, int32_t components,
      int32_t bits_per_component) override;
  std::unique_ptr<ICodec_ScanlineDecoder> CreateRunLengthDecoder(
      const uint8_t* src, uint32_t size, int32_t width, int32_t height, int32_t components,
      int32_t bits_per_component) override;
};
