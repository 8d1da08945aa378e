/*
 * Receives pieces of rows from the decoder through a callback, stores them in a buffer of one
 * stripe, and writes each finished stripe to a ring of destination rows. Codec_JpxSetupDecode must
 * succeed before DecodeJpxRows, which installs the callback and flushes the last stripe. Between
 * flushes, `first_row` and `end_row` bound the stored rows.
 */
#include "codec/jpx/stripe_writer.h"

#include <algorithm>
#include <cstdio>

#include "core/numeric.h"

namespace {

using codec::JpxStripeWriter;
using Id = JpxLib_PropertyId;

size_t RowSize(const JpxStripeWriter& writer) {
  return writer.image->width * writer.converter.buffered_pixel_size();
}

// Writes the buffered rows out and leaves the buffer zero, as the part of a missing tile stays.
void Codec_JpxFlushStripe(JpxStripeWriter& writer) {
  const size_t row_size = RowSize(writer);
  const codec::JpxDestination& destination = writer.destination;
  for (uint8_t* row = writer.buffer.data(); writer.first_row < writer.end_row; row += row_size) {
    // The ring position comes from the image row: with `top` 10 and a ring of 8, row 3 goes to
    // place 5.
    const int64_t place = (int64_t{writer.top} + writer.first_row++) % destination.rows;
    writer.converter.Convert(row, destination.data + place * destination.pitch);
    std::fill_n(row, row_size, 0);
  }
}

// A tile 256 rows high at a `down_scale` of 2 gives 129 rows, unless fewer are being decoded. A
// buffer from an earlier call is reused if large enough, which relies on its having been left
// zero.
int32_t HoldRows(JpxStripeWriter& writer, bool whole_row) {
  // One more than the quotient, since the edges of a tile are rounded separately.
  const uint64_t tile_rows =
      uint64_t{writer.image->Property(Id::kTileHeight)} / writer.image->down_scale + 1;
  writer.rows_held =
      whole_row ? 1 : static_cast<uint32_t>(std::min<uint64_t>(tile_rows, writer.height));
  const uint64_t size = SaturatingMultiply<uint64_t>(RowSize(writer), writer.rows_held);
  if (size > UINT32_MAX) return kJpxInconsistent;
  return size <= writer.buffer.size() || writer.buffer.Allocate(size) ? kJpxOk : kJpxOutOfMemory;
}

int32_t Codec_JpxWriteStripe(const uint8_t* samples, uint16_t component, uint32_t row,
                             uint32_t column, uint32_t count, void* user) {
  JpxStripeWriter& writer = *static_cast<JpxStripeWriter*>(user);
  if (!writer.converter.Uses(component)) return kJpxOk;
  if (row >= writer.height || uint64_t{column} + count > writer.image->width)
    return kJpxInconsistent;
  if (writer.rows_held == 0) {
    if (const int32_t error = HoldRows(writer, count == writer.image->width)) return error;
  }
  // A row past the buffer or a step back to the left means the stripe is complete. With tiles at
  // columns 0 and 100, going from 100 to 0 starts the next row of tiles.
  if (row >= uint64_t{writer.first_row} + writer.rows_held || column < writer.last_column) {
    Codec_JpxFlushStripe(writer);
    writer.first_row = std::max(writer.first_row, row);
  }
  writer.last_column = column;
  // The stripe has moved past this row, and its offset below would wrap.
  if (row < writer.first_row) return kJpxOk;
  writer.end_row = std::max(writer.end_row, row + 1);
  writer.converter.Store(component, samples, count,
                         &writer.buffer[(row - writer.first_row) * RowSize(writer) +
                                        column * writer.converter.buffered_pixel_size()]);
  return kJpxOk;
}

void WarnOfConversions(const CCodec_JpxImage& image) {
  const auto [bits, is_signed] = image.sample_type;
  if (is_signed) std::printf("Warning: Signed data being shifted to create unsigned data.\n");
  if (bits > 1 && (bits < 8 || (bits > 8 && image.space == JpxLib_ColorSpace::kLab)))
    std::printf("Warning: Scaling %d bits per sample data to 8 bits per sample.\n", bits);
}

}  // namespace

int32_t codec::DecodeJpxRows(JpxStripeWriter& writer, uint32_t top, uint32_t count) {
  const CCodec_JpxImage& image = *writer.image;
  writer.top = top;
  // `top` must not exceed the image height, or the subtraction would wrap.
  writer.height = std::min(count, image.height - top);
  writer.rows_held = writer.first_row = writer.end_row = writer.last_column = 0;
  JpxLib_SetProperty(image.handle, Id::kOutputFn,
                     reinterpret_cast<uintptr_t>(&Codec_JpxWriteStripe));
  JpxLib_SetProperty(image.handle, Id::kOutputUser, reinterpret_cast<uintptr_t>(&writer));
  JpxLib_Rect region = {0, image.width, top, top + writer.height};
  const int32_t result = JpxLib_DecompressRegion(image.handle, &region);
  if (result == kJpxOk) {
    Codec_JpxFlushStripe(writer);
  } else {
    // After a failure the buffer may still hold pixels, which the next decode would take for
    // zeros.
    writer.buffer.Reset();
  }
  return result;
}

bool Codec_JpxSetupDecode(JpxStripeWriter& writer, const CCodec_JpxImage& image,
                          codec::JpxDestination destination, const uint8_t* channel_map,
                          codec::JpxReport& report) {
  writer.image = nullptr;
  const auto row_size = static_cast<int64_t>(image.width * image.BytesPerPixel());
  // The pitch may be negative, but a row must fit within its magnitude.
  if (!destination.data || destination.rows <= 0 ||
      (destination.pitch < row_size && destination.pitch > -row_size)) {
    return false;
  }
  if (const int32_t error = writer.converter.Init(image, channel_map, destination.pitch))
    return error == kJpxOutOfMemory ? report.Fail(error, "Out of memory") : report.Fail(error);
  WarnOfConversions(image);
  writer.image = &image;
  writer.destination = destination;
  return true;
}
