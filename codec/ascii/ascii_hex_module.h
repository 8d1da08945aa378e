// Images as hexadecimal text (ISO 32000-1, 7.4.2).

#pragma once

#include <cstdint>
#include <memory>

#include "codec/scanline_decoder.h"
#include "core/memory/memory.h"

class ICodec_ASCIIHexModule : public CKV_Object {
 public:
  virtual ~ICodec_ASCIIHexModule() = default;

  // Skips every character but the digits and ">". A row that is cut short ends in 0xFF bytes.
  virtual std::unique_ptr<ICodec_ScanlineDecoder> CreateDecoder(const uint8_t* src, uint32_t size,
                                                                int32_t width, int32_t height,
                                                                int32_t components,
                                                                int32_t bits_per_component,
                                                                bool color_converted) = 0;

  // Writes the whole units of `unit` bytes in each row. The caller frees `*out` with KV_Free.
  virtual bool EncodeRows(const uint8_t* data, uint32_t unit, uint32_t rows, uint32_t pitch,
                          char** out, uint32_t* out_size) = 0;
};

class CCodec_ASCIIHexModule final : public ICodec_ASCIIHexModule {
 public:
  std::unique_ptr<ICodec_ScanlineDecoder> CreateDecoder(const uint8_t* src, uint32_t size,
                                                        int32_t width, int32_t height,
                                                        int32_t components,
                                                        int32_t bits_per_component,
                                                        bool color_converted) override;
  bool EncodeRows(const uint8_t* data, uint32_t unit, uint32_t rows, uint32_t pitch, char** out,
                  uint32_t* out_size) override;
};
