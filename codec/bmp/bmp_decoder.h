// The resumable reader of a BMP file's headers and rows.

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codec/bmp/bmp_module.h"
#include "codec/bmp/bmp_pixels.h"
#include "core/memory/heap_array.h"

namespace bmp {

// The file header and the information header together.
struct Header {
  bool top_down() const { return height < 0; }
  // Relies on IsSound having refused the one height whose absolute value does not fit.
  int32_t rows() const { return std::abs(height); }
  // Up to 8 bits a pixel is one palette index. Depths of 16 and 24 give three components.
  int32_t components() const { return bit_count <= 8 ? 1 : bit_count == 32 ? 4 : 3; }

  uint32_t data_offset = 0;
  // Counts its own four bytes.
  uint32_t info_size = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 0;
  uint16_t bit_count = 0;
  BmpCompression compression = BmpCompression::kNone;
  int32_t x_pixels_per_meter = 0;
  int32_t y_pixels_per_meter = 0;
  // Zero stands for as many as the depth can index.
  uint32_t colors_used = 0;
};

}  // namespace bmp

// Serves one image. ReadHeader is called until it is done, then DecodeRows, each again after a
// suspension.
class CCodec_BmpDecodeContext final : public CCodec_DecodeHandle {
 public:
  CCodec_BmpDecodeContext(const ICodec_BmpModule::Callbacks& callbacks, void* user_data,
                          codec::ErrorText& error)
      : CCodec_DecodeHandle(user_data, error), callbacks_(callbacks) {}

  PushResult ReadHeader();
  PushResult DecodeRows();

  const bmp::Header& header() const { return header_; }
  std::span<const uint32_t> palette() const { return palette_; }

 private:
  enum class State { kHeaders, kColors, kSeek, kRows, kFinished };

  PushResult ReadHeaders();
  PushResult ReadInfoHeader();
  PushResult PrepareRow();
  PushResult ReadMasks();
  PushResult ReadPalette();
  PushResult EndHeader(size_t palette_bytes);

  PushResult SeekToPixels();
  PushResult DecodePlainRows();
  const uint8_t* Unpack(const uint8_t* source);
  void Deliver(const uint8_t* row);

  PushResult DecodeRleCommand();
  PushResult DecodeRun(uint8_t count, uint8_t value);
  PushResult DecodeAbsoluteRun(uint8_t count);
  PushResult DecodeDelta();
  bool RunFits(size_t count) const;
  std::span<uint8_t> ClaimPixels(size_t count);
  void DeliverRleRow();

  // Refers to the module's own callbacks, so the module must outlive the context.
  const ICodec_BmpModule::Callbacks& callbacks_;
  State state_ = State::kHeaders;
  bmp::Header header_;
  bmp::Masks masks_;
  HeapArray<uint32_t> palette_;
  size_t source_row_size_ = 0;
  // Holds an unpacked plain row, or the run-length row that is built up over many commands and
  // suspensions.
  HeapArray<uint8_t> row_;
  // Counted in file order, which is not y in a bottom-up image.
  int32_t rows_delivered_ = 0;
  // The next pixel of a run-length row, at most the size of that row.
  size_t column_ = 0;
};
