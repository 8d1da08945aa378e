// The scanline decoder over a whole JPEG file, as PDF's DCTDecode images need it.

#pragma once

#include <cstdint>
#include <span>

#include "codec/jpeg/jpeg_library.h"
#include "codec/jpeg/jpeg_source.h"
#include "codec/scanline_decoder.h"
#include "core/memory/heap_array.h"

class CCodec_JpegDecoder final : public CCodec_ScanlineDecoder {
 public:
  CCodec_JpegDecoder(std::span<const uint8_t> data, bool color_transform)
      : source_(data), color_transform_(color_transform) {}

  // Takes what the caller expects of the image.
  bool Create(int32_t width, int32_t height, int32_t components);

  int32_t GetInputBytesConsumed() const override;
  bool ApplyDecodeOption() override;

 private:
  bool RestartDecoding() override;
  const uint8_t* DecodeNextLine() override;
  void OnTargetSizeChanged(int32_t width, int32_t height) override;

  bool ReadHeader();
  bool RepairHeight(int32_t width, int32_t height);
  void UpdatePitch();

  jpeg::BufferSource source_;
  jpeg::Decompressor decompressor_;
  HeapArray<uint8_t> row_;
  bool color_transform_;
  bool gray_output_ = false;
  // Whether the decompressor stands right behind the header.
  bool at_first_scan_ = false;
};
