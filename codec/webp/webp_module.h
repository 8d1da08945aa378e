// Still WebP images, decoded whole by libwebp into B, G, R or B, G, R, A pixels.

#pragma once

#include <cstdint>

#include "core/memory/memory.h"

struct CCodec_WebpContext;

class ICodec_WebpModule : public CKV_Object {
 public:
  virtual ~ICodec_WebpModule() = default;

  // Reads the image's header only, so that the caller may weigh its size before anything is
  // decoded; `data` must outlive the context. Null for an animation, and for data that goes on
  // after its RIFF chunk.
  virtual CCodec_WebpContext* Start(const uint8_t* data, int32_t size) = 0;
  // Answers the components too: 4 when the image has alpha, else 3.
  virtual int32_t GetInfo(const CCodec_WebpContext* context, int32_t* width, int32_t* height,
                          int32_t* components) = 0;
  // Decodes all rows into the destination and clears the space between them. False when a row
  // does not fit the pitch, or when the data does not decode, which may leave part of the rows.
  virtual bool ReadScanline(const CCodec_WebpContext* context, uint8_t* destination,
                            int32_t pitch) = 0;
  virtual void Finish(CCodec_WebpContext* context) = 0;
};

class CCodec_WebpModule final : public ICodec_WebpModule {
 public:
  CCodec_WebpContext* Start(const uint8_t* data, int32_t size) override;
  int32_t GetInfo(const CCodec_WebpContext* context, int32_t* width, int32_t* height,
                  int32_t* components) override;
  bool ReadScanline(const CCodec_WebpContext* context, uint8_t* destination,
                    int32_t pitch) override;
  void Finish(CCodec_WebpContext* context) override;
};
