// JPEG (ITU-T T.81) through libjpeg-turbo: rows from a whole buffer or from data that arrives in
// pieces, the facts of a header, and an encoder. No operation writes to its source.

#pragma once

#include <cstdint>
#include <memory>

#include "codec/scanline_decoder.h"
#include "core/memory/memory.h"

class CKV_DIBSource;
class IKV_StreamWrite;
struct CCodec_ImageAttributes;

// The answers of ReadHeader.
inline constexpr int32_t kJpegHeaderRead = 0;
inline constexpr int32_t kJpegHeaderError = 1;
inline constexpr int32_t kJpegHeaderNeedsInput = 2;

enum class JpegMode : int32_t {
  kBaseline = 0,
  kOptimized = 1,    // Baseline, with Huffman tables made for the image.
  kProgressive = 2,  // The library's own scan script.
  kThreePasses = 3,
  kFourPasses = 4,
  kFivePasses = 5,
};

struct CCodec_JpegEncodeOptions {
  static constexpr int32_t kDefaultQuality = 75;

  int32_t quality = kDefaultQuality;
  // A horizontal and a vertical factor, 1 to 4, for each component. Null means no subsampling.
  const int32_t* sampling = nullptr;
  int32_t sampling_pairs = 0;
  // A profile too large for 255 markers is left out.
  const uint8_t* icc_data = nullptr;
  uint32_t icc_size = 0;
  const CCodec_ImageAttributes* attributes = nullptr;
  JpegMode mode = JpegMode::kBaseline;
};

// What the module and an outside implementation have in common.
class ICodec_JpegOperations : public CKV_Object {
 public:
  virtual ~ICodec_JpegOperations() = default;

  // The outputs from `sampling` on are optional. The caller frees `*sampling` (a pair of factors
  // for each component) and `*icc_data` (null without a sound profile) with KV_Free.
  virtual bool ReadInfo(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height,
                        int32_t* components, int32_t* bits_per_component, bool* color_transform,
                        int32_t** sampling = nullptr, uint8_t** icc_data = nullptr,
                        uint32_t* icc_size = nullptr,
                        CCodec_ImageAttributes* attributes = nullptr) = 0;

  // Takes bitmaps of 8 bits a pixel and more; CMYK is written inverted. The caller frees `*buffer`
  // with KV_Free.
  virtual bool EncodeToBuffer(const CKV_DIBSource* bitmap, uint8_t** buffer, uint32_t* size,
                              const CCodec_JpegEncodeOptions& options = {}) = 0;

  // Decoding in pieces: Start, then ReadHeader, StartScanline and a ReadScanline for each row, then
  // Finish. A step that runs out of data is repeated after an Input of the unread bytes followed by
  // new ones. Input borrows the data.
  virtual void* Start() = 0;
  virtual void Finish(void* context) = 0;
  virtual void Input(void* context, const uint8_t* data, uint32_t size) = 0;
  virtual int32_t ReadHeader(void* context, int32_t* width, int32_t* height, int32_t* components,
                             CCodec_ImageAttributes* attributes = nullptr) = 0;
  // Between the ReadHeader that read the header and StartScanline: whether three components are
  // YCbCr and four YCCK, rather than RGB and CMYK, as the whole-buffer decoder's `color_transform`.
  // An Adobe marker still decides. Without this call the marks of the file alone decide. False,
  // with nothing changed, at any other step.
  virtual bool SetColorTransform(void* context, bool color_transform) = 0;
  // A file of several scans stays at this step until all of them have arrived.
  virtual bool StartScanline(void* context, int32_t down_scale) = 0;
  virtual bool ReadScanline(void* context, uint8_t* row) = 0;
  virtual uint32_t GetAvailableInput(void* context, const uint8_t** unread = nullptr) = 0;
};

// An outside implementation. Its decoders are handles, whose rows must hold width x components
// bytes, padded to a multiple of four, whatever the target size.
class ICodec_JpegProvider : public ICodec_JpegOperations {
 public:
  virtual void* CreateDecoder(const uint8_t* data, uint32_t size, int32_t width, int32_t height,
                              int32_t components, bool color_transform) = 0;
  virtual void DestroyDecoder(void* decoder) = 0;
  virtual void SetTargetSize(void* decoder, int32_t width, int32_t height) = 0;
  virtual bool Rewind(void* decoder) = 0;
  virtual const uint8_t* GetNextLine(void* decoder) = 0;
  virtual int32_t GetInputBytesConsumed(void* decoder) = 0;
};

class ICodec_JpegModule : public ICodec_JpegOperations {
 public:
  // Hands every operation but EncodeToStream to `provider`, which is borrowed and may be null.
  virtual void SetExternalProvider(ICodec_JpegProvider* provider) = 0;

  // Null when the image is narrower, or has fewer components, than the caller expects. An Adobe
  // marker overrides `color_transform`. Consumed bytes count from the start-of-image marker, and
  // the decoder's ApplyDecodeOption asks for gray rows.
  virtual std::unique_ptr<ICodec_ScanlineDecoder> CreateDecoder(const uint8_t* data, uint32_t size,
                                                                int32_t width, int32_t height,
                                                                int32_t components,
                                                                bool color_transform) = 0;

  virtual bool EncodeToStream(const CKV_DIBSource* bitmap, IKV_StreamWrite* stream,
                              const CCodec_JpegEncodeOptions& options = {}) = 0;
};

class CCodec_JpegModule final : public ICodec_JpegModule {
 public:
  void SetExternalProvider(ICodec_JpegProvider* provider) override { provider_ = provider; }
  std::unique_ptr<ICodec_ScanlineDecoder> CreateDecoder(const uint8_t* data, uint32_t size,
                                                        int32_t width, int32_t height,
                                                        int32_t components,
                                                        bool color_transform) override;
  bool ReadInfo(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height,
                int32_t* components, int32_t* bits_per_component, bool* color_transform,
                int32_t** sampling = nullptr, uint8_t** icc_data = nullptr,
                uint32_t* icc_size = nullptr,
                CCodec_ImageAttributes* attributes = nullptr) override;
  bool EncodeToStream(const CKV_DIBSource* bitmap, IKV_StreamWrite* stream,
                      const CCodec_JpegEncodeOptions& options = {}) override;
  bool EncodeToBuffer(const CKV_DIBSource* bitmap, uint8_t** buffer, uint32_t* size,
                      const CCodec_JpegEncodeOptions& options = {}) override;
  void* Start() override;
  void Finish(void* context) override;
  void Input(void* context, const uint8_t* data, uint32_t size) override;
  int32_t ReadHeader(void* context, int32_t* width, int32_t* height, int32_t* components,
                     CCodec_ImageAttributes* attributes = nullptr) override;
  bool SetColorTransform(void* context, bool color_transform) override;
  bool StartScanline(void* context, int32_t down_scale) override;
  bool ReadScanline(void* context, uint8_t* row) override;
  uint32_t GetAvailableInput(void* context, const uint8_t** unread = nullptr) override;

 private:
  ICodec_JpegProvider* provider_ = nullptr;
};
