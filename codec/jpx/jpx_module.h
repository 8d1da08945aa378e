// JPEG 2000 codestreams and JP2 and JPX files in memory, decoded into rows of 8-bit pixels.
#pragma once

#include <cstdint>
#include <memory>

#include "codec/scanline_decoder.h"
#include "core/memory/memory.h"
#include "core/pause.h"

struct CCodec_JpxDecodeContext;

struct KV_ResolutionInfo {
  int32_t x_dpi = 0;
  int32_t y_dpi = 0;
  float stored_horizontal = 0;  // per metre
};

enum class JpxDecodeStatus : int32_t { kPaused = 1, kFailed = 4, kFinished = 5 };

// Pixels are gray, B, G, R, or C, M, Y, K; Lab passes unconverted.
class ICodec_JpxModule : public CKV_Object {
 public:
  virtual ~ICodec_JpxModule() = default;

  // Large images that are opened from now on are halved as long as they still cover this size.
  virtual void SetTargetSize(int32_t width, int32_t height) = 0;

  // The data must outlive the context. With `raw_components` neither a palette nor a profile is
  // applied. With `output_layout` a pixel has the output components; without, it has as many bytes
  // as the image has components, which leaves room for an opacity.
  virtual CCodec_JpxDecodeContext* CreateDecoder(const uint8_t* data, uint32_t size,
                                                 bool raw_components, bool output_layout) = 0;

  // The context must outlive the decoder. Here and below, `channel_map` may give the place of each
  // raw component in a pixel.
  virtual std::unique_ptr<ICodec_ScanlineDecoder> CreateScanlineDecoder(
      CCodec_JpxDecodeContext* context, int32_t pitch, const uint8_t* channel_map) = 0;

  // `resolution` may be null, and stays as it is when the file has none.
  virtual bool GetImageInfo(CCodec_JpxDecodeContext* context, uint32_t* width, uint32_t* height,
                            uint32_t* components, int32_t* output_components,
                            KV_ResolutionInfo* resolution) = 0;
  virtual int32_t GetDownScaleFactor(CCodec_JpxDecodeContext* context) = 0;

  // Row y goes to `destination` + (y mod `rows`) * `pitch`. The start decodes nothing yet; with a
  // pause object, ContinueDecode asks it after every 500 rows.
  virtual bool StartProgressiveDecode(CCodec_JpxDecodeContext* context, uint8_t* destination,
                                      int32_t rows, int64_t pitch, const uint8_t* channel_map) = 0;
  virtual JpxDecodeStatus ContinueDecode(CCodec_JpxDecodeContext* context, IKV_Pause* pause) = 0;
  virtual bool Decode(CCodec_JpxDecodeContext* context, uint8_t* destination, int32_t rows,
                      int64_t pitch, const uint8_t* channel_map) = 0;

  // Ignores null.
  virtual void DestroyDecoder(CCodec_JpxDecodeContext* context) = 0;
};

class CCodec_JpxModule final : public ICodec_JpxModule {
 public:
  void SetTargetSize(int32_t width, int32_t height) override;
  CCodec_JpxDecodeContext* CreateDecoder(const uint8_t* data, uint32_t size, bool raw_components,
                                         bool output_layout) override;
  std::unique_ptr<ICodec_ScanlineDecoder> CreateScanlineDecoder(
      CCodec_JpxDecodeContext* context, int32_t pitch, const uint8_t* channel_map) override;
  bool GetImageInfo(CCodec_JpxDecodeContext* context, uint32_t* width, uint32_t* height,
                    uint32_t* components, int32_t* output_components,
                    KV_ResolutionInfo* resolution) override;
  int32_t GetDownScaleFactor(CCodec_JpxDecodeContext* context) override;
  bool StartProgressiveDecode(CCodec_JpxDecodeContext* context, uint8_t* destination, int32_t rows,
                              int64_t pitch, const uint8_t* channel_map) override;
  JpxDecodeStatus ContinueDecode(CCodec_JpxDecodeContext* context, IKV_Pause* pause) override;
  bool Decode(CCodec_JpxDecodeContext* context, uint8_t* destination, int32_t rows, int64_t pitch,
              const uint8_t* channel_map) override;
  void DestroyDecoder(CCodec_JpxDecodeContext* context) override;

 private:
  int32_t target_width_ = 0;
  int32_t target_height_ = 0;
};
