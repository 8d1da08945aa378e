// GIF87a and GIF89a: the header, then the list of frames, then any frame as rows of palette
// indices.

#pragma once

#include <cstdint>

#include "codec/push_module.h"
#include "core/geometry/rect.h"

struct CCodec_ImageAttributes;

class ICodec_GifModule : public ICodec_PushModule {
 public:
  // Stores where the first unreleased byte lies in the owner's input.
  using InputPositionCallback = void (*)(void* user_data, uint32_t* position);
  // A block from KV_Alloc, which the decoder fills and later frees, or null to do without.
  using LocalPaletteBufferCallback = uint8_t* (*)(void* user_data, int32_t frame, int32_t size);
  // The owner feeds input from `data_position` on. `transparent_index` is -1 when there is none.
  using FrameStartCallback = bool (*)(void* user_data, uint32_t data_position, const CKV_Rect* rect,
                                      int32_t palette_entries, const uint8_t* palette,
                                      int32_t delay, bool user_input, int32_t transparent_index,
                                      int32_t disposal_method, bool interlaced);
  // An index may lie beyond the palette.
  using ScanlineReadyCallback = void (*)(void* user_data, int32_t row, const uint8_t* indices);

  struct Callbacks {
    InputPositionCallback input_position = nullptr;
    LocalPaletteBufferCallback local_palette_buffer = nullptr;
    FrameStartCallback frame_start = nullptr;
    ScanlineReadyCallback scanline_ready = nullptr;
  };

  virtual void SetCallbacks(const Callbacks& callbacks) = 0;

  // Palettes hold R, G, B triples, and live as long as the handle.
  virtual PushResult ReadHeader(CCodec_DecodeHandle* handle, int32_t* width, int32_t* height,
                                int32_t* palette_entries, const uint8_t** palette,
                                int32_t* background_index) = 0;

  // Input that ends between two records counts as the end of the file, since trailers are often
  // missing. A frame that reaches beyond the logical screen is left out.
  virtual PushResult LoadFrameInfo(CCodec_DecodeHandle* handle, int32_t* frame_count) = 0;

  // The first call for a frame drops the input and announces the frame.
  virtual PushResult LoadFrame(CCodec_DecodeHandle* handle, int32_t frame,
                               CCodec_ImageAttributes* attributes = nullptr) = 0;
  virtual bool IsFrameTransparent(CCodec_DecodeHandle* handle, int32_t frame) = 0;
};

class CCodec_GifModule final : public ICodec_GifModule {
 public:
  void SetCallbacks(const Callbacks& callbacks) override { callbacks_ = callbacks; }
  CCodec_DecodeHandle* Start(void* user_data) override;
  PushResult ReadHeader(CCodec_DecodeHandle* handle, int32_t* width, int32_t* height,
                        int32_t* palette_entries, const uint8_t** palette,
                        int32_t* background_index) override;
  PushResult LoadFrameInfo(CCodec_DecodeHandle* handle, int32_t* frame_count) override;
  PushResult LoadFrame(CCodec_DecodeHandle* handle, int32_t frame,
                       CCodec_ImageAttributes* attributes = nullptr) override;
  bool IsFrameTransparent(CCodec_DecodeHandle* handle, int32_t frame) override;

 private:
  Callbacks callbacks_;
};
