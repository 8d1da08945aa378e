// PNG through libpng: a decoder that pulls from a file, one that is fed pieces, and an encoder.
// They share the module's error text, so the module serves one thread at a time.

#pragma once

#include <png.h>

#include <cstdint>
#include <memory>
#include <span>

#include "codec/error_text.h"
#include "core/memory/memory.h"

class CCodec_PngProgressiveContext;
class CKV_DIBSource;
class IKV_FileRead;
class IKV_StreamWrite;
struct CCodec_ImageAttributes;

// Must not outlive its module. Samples come as stored until ApplyTransformations is called.
class ICodec_PngDecoder : public CKV_Object {
 public:
  virtual ~ICodec_PngDecoder() = default;

  // Adds to `buffer` the pixels that the passes up to `pass` hold of the line, as far as they are
  // still ahead. An earlier row restarts the decoding; the row just read is refused.
  virtual bool ReadRow(int32_t pass, int32_t line, uint8_t* buffer) = 0;
  // Unpadded rows, which the decoder keeps until transformations are next applied.
  virtual uint8_t* ReadImage() = 0;

  virtual int32_t GetPassCount() const = 0;
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  virtual int32_t GetComponentCount() const = 0;
  virtual int32_t GetBitDepth() const = 0;
  virtual int32_t GetRowBytes() const = 0;
  virtual int32_t GetColorType() const = 0;

  // Options, which take effect in ApplyTransformations.
  virtual void SetScreenGamma(double gamma) = 0;
  virtual void SetStrip16() = 0;
  virtual void SetStripAlpha() = 0;
  virtual void SetExpandGray() = 0;
  virtual void SetGrayToRgb() = 0;
  virtual void SetPaletteToRgb() = 0;
  virtual void SetBgr() = 0;
  virtual void SetSwapAlpha() = 0;
  virtual void SetSwapBytes() = 0;
  // `placement` is PNG_FILLER_BEFORE or PNG_FILLER_AFTER.
  virtual void SetFiller(int32_t placement, int32_t value) = 0;
  virtual void SetTransparencyToAlpha() = 0;
  // From the top byte down: blue, green, red and gray.
  virtual void SetBackground(uint32_t color) = 0;

  // Also corrects gamma, and composites onto the background that is set or that the file names.
  virtual bool ApplyTransformations() = 0;

  // Both lend their arrays until the decoding restarts.
  virtual bool GetPalette(const png_color** palette, int32_t* entries) = 0;
  virtual bool GetTransparency(const uint8_t** alphas, int32_t* count, png_color_16* color) = 0;
};

struct CCodec_PngEncodeOptions {
  bool interlace = false;
  const CCodec_ImageAttributes* attributes = nullptr;
  int32_t filters = 0;  // PNG_FILTER_* flags; 0 leaves the choice to libpng.
};

class ICodec_PngModule : public CKV_Object {
 public:
  // Rows are 1-bit indices for a 1-bit palette image, and else have 8-bit samples. The callback may
  // change the screen's `gamma`, and the `color_type` to gray or B, G, R, with or without alpha; a
  // palette type that it leaves gives R, G, B. Answering false is the way to read only the header
  // and the attributes.
  using HeaderCallback = bool (*)(void* user_data, int32_t width, int32_t height, int32_t bit_depth,
                                  int32_t pass_count, int32_t* color_type, double* gamma,
                                  const png_color* palette, int32_t palette_entries);
  // The row into which new pixels are merged, or null to pass over them.
  using ScanlineBufferCallback = bool (*)(void* user_data, int32_t row, uint8_t** buffer);
  using ScanlineDoneCallback = void (*)(void* user_data, int32_t pass, int32_t row);

  struct Callbacks {
    HeaderCallback header = nullptr;
    ScanlineBufferCallback scanline_buffer = nullptr;
    ScanlineDoneCallback scanline_done = nullptr;  // Optional.
  };

  virtual ~ICodec_PngModule() = default;

  // A file or stream that is to be released is released on failure too.
  virtual std::unique_ptr<ICodec_PngDecoder> CreateDecoder(
      IKV_FileRead* file, bool release_file, CCodec_ImageAttributes* attributes = nullptr) = 0;
  virtual bool EncodeToStream(const CKV_DIBSource* bitmap, IKV_StreamWrite* stream,
                              bool release_stream, const CCodec_PngEncodeOptions& options = {}) = 0;

  // Borrows the data.
  virtual std::unique_ptr<ICodec_PngDecoder> CreateDecoderFromMemory(
      const uint8_t* data, uint32_t size, CCodec_ImageAttributes* attributes = nullptr) = 0;
  virtual std::unique_ptr<ICodec_PngDecoder> CreateDecoderFromFile(
      const char16_t* path, CCodec_ImageAttributes* attributes = nullptr) = 0;
  virtual std::unique_ptr<ICodec_PngDecoder> CreateDecoderFromFile(
      const char* path, CCodec_ImageAttributes* attributes = nullptr) = 0;

  // The caller frees `*buffer` with KV_Free.
  virtual bool EncodeToBuffer(const CKV_DIBSource* bitmap, uint8_t** buffer, int32_t* size,
                              const CCodec_PngEncodeOptions& options = {}) = 0;
  virtual bool EncodeToFile(const CKV_DIBSource* bitmap, const char16_t* path,
                            const CCodec_PngEncodeOptions& options = {}) = 0;
  virtual bool EncodeToFile(const CKV_DIBSource* bitmap, const char* path,
                            const CCodec_PngEncodeOptions& options = {}) = 0;
  // Borrowed for the next encoding only.
  virtual bool SetIccProfile(const uint8_t* data, uint32_t size) = 0;

  // Decoding in pieces. Input consumes all that it is given, and after a failure nothing more.
  virtual void SetCallbacks(const Callbacks& callbacks) = 0;
  virtual CCodec_PngProgressiveContext* Start(void* user_data) = 0;
  virtual void Finish(CCodec_PngProgressiveContext* context) = 0;
  virtual bool Input(CCodec_PngProgressiveContext* context, const uint8_t* data, uint32_t size,
                     CCodec_ImageAttributes* attributes = nullptr) = 0;

  virtual const char* GetLastError() const = 0;
};

class CCodec_PngModule final : public ICodec_PngModule {
 public:
  std::unique_ptr<ICodec_PngDecoder> CreateDecoder(
      IKV_FileRead* file, bool release_file, CCodec_ImageAttributes* attributes = nullptr) override;
  std::unique_ptr<ICodec_PngDecoder> CreateDecoderFromMemory(
      const uint8_t* data, uint32_t size, CCodec_ImageAttributes* attributes = nullptr) override;
  std::unique_ptr<ICodec_PngDecoder> CreateDecoderFromFile(
      const char16_t* path, CCodec_ImageAttributes* attributes = nullptr) override;
  std::unique_ptr<ICodec_PngDecoder> CreateDecoderFromFile(
      const char* path, CCodec_ImageAttributes* attributes = nullptr) override;

  bool EncodeToStream(const CKV_DIBSource* bitmap, IKV_StreamWrite* stream, bool release_stream,
                      const CCodec_PngEncodeOptions& options = {}) override;
  bool EncodeToBuffer(const CKV_DIBSource* bitmap, uint8_t** buffer, int32_t* size,
                      const CCodec_PngEncodeOptions& options = {}) override;
  bool EncodeToFile(const CKV_DIBSource* bitmap, const char16_t* path,
                    const CCodec_PngEncodeOptions& options = {}) override;
  bool EncodeToFile(const CKV_DIBSource* bitmap, const char* path,
                    const CCodec_PngEncodeOptions& options = {}) override;
  bool SetIccProfile(const uint8_t* data, uint32_t size) override;

  void SetCallbacks(const Callbacks& callbacks) override { callbacks_ = callbacks; }
  CCodec_PngProgressiveContext* Start(void* user_data) override;
  void Finish(CCodec_PngProgressiveContext* context) override;
  bool Input(CCodec_PngProgressiveContext* context, const uint8_t* data, uint32_t size,
             CCodec_ImageAttributes* attributes = nullptr) override;

  const char* GetLastError() const override { return error_.c_str(); }

 private:
  // Notes the failure to open a file.
  template <typename Stream>
  Stream Opened(Stream stream);
  // Uses up the profile, even when the stream could not be made.
  bool Encode(const CKV_DIBSource& bitmap, IKV_StreamWrite* stream,
              const CCodec_PngEncodeOptions& options);

  Callbacks callbacks_;
  codec::ErrorText error_;
  std::span<const uint8_t> icc_profile_;
};
