// Gathers the pieces of rows that the JPEG 2000 decoder delivers, tile by tile and channel by
// channel, into whole rows, and writes those to a destination.
#pragma once

#include <cstdint>

#include "codec/jpx/jpx_image.h"
#include "codec/jpx/pixel_converter.h"
#include "core/memory/heap_array.h"

namespace codec {

// A ring of rows.
struct JpxDestination {
  uint8_t* data = nullptr;
  int32_t rows = 0;
  int64_t pitch = 0;
};

struct JpxStripeWriter {
  const CCodec_JpxImage* image = nullptr;  // null until a set-up has succeeded
  JpxDestination destination;
  JpxPixelConverter converter;

  // Of the rows being decoded.
  uint32_t top = 0;
  uint32_t height = 0;
  // The buffer holds a row of tiles, or one row where a tile spans the image. Rows count from
  // `top`.
  HeapArray<uint8_t> buffer;
  uint32_t rows_held = 0;
  uint32_t first_row = 0;
  uint32_t end_row = 0;
  uint32_t last_column = 0;
};

// Decodes up to `count` rows from `top` on, and answers a JpxLib_Error.
int32_t DecodeJpxRows(JpxStripeWriter& writer, uint32_t top, uint32_t count);

inline constexpr const char* kJpxRegionFailure = "Internal library error during decompress region";

}  // namespace codec

bool Codec_JpxSetupDecode(codec::JpxStripeWriter& writer, const CCodec_JpxImage& image,
                          codec::JpxDestination destination, const uint8_t* channel_map,
                          codec::JpxReport& report);
