// Windows and OS/2 bitmap files. Rows hold a palette index a pixel for 1, 4 and 8 bits, B, G, R for
// 16 and 24 bits, and four bytes for 32 bits, the last of which is alpha only with bit fields.

#pragma once

#include <cstdint>

#include "codec/push_module.h"

struct CCodec_ImageAttributes;

enum class BmpCompression : uint32_t { kNone = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

class ICodec_BmpModule : public ICodec_PushModule {
 public:
  // The owner feeds input from this offset of the file on; false when it cannot.
  using DataOffsetCallback = bool (*)(void* user_data, uint32_t offset);
  // `row` counts from the top, and `size` includes padding. An index may lie beyond the palette.
  using ScanlineReadyCallback = void (*)(void* user_data, int32_t row, const uint8_t* bytes,
                                         int32_t size);

  struct Callbacks {
    DataOffsetCallback data_offset = nullptr;
    ScanlineReadyCallback scanline_ready = nullptr;
  };

  virtual void SetCallbacks(const Callbacks& callbacks) = 0;

  // The palette holds 0xXXRRGGBB values, and lives as long as the handle.
  virtual PushResult ReadHeader(CCodec_DecodeHandle* handle, int32_t* width, int32_t* height,
                                bool* top_down, int32_t* components, int32_t* palette_entries,
                                const uint32_t** palette,
                                CCodec_ImageAttributes* attributes = nullptr) = 0;

  // The first call drops the input and asks for the pixel data. A run-length image may be done
  // before its last row.
  virtual PushResult LoadImage(CCodec_DecodeHandle* handle) = 0;
};

class CCodec_BmpModule final : public ICodec_BmpModule {
 public:
  void SetCallbacks(const Callbacks& callbacks) override { callbacks_ = callbacks; }
  CCodec_DecodeHandle* Start(void* user_data) override;
  PushResult ReadHeader(CCodec_DecodeHandle* handle, int32_t* width, int32_t* height,
                        bool* top_down, int32_t* components, int32_t* palette_entries,
                        const uint32_t** palette,
                        CCodec_ImageAttributes* attributes = nullptr) override;
  PushResult LoadImage(CCodec_DecodeHandle* handle) override;

 private:
  Callbacks callbacks_;
};
