/*
 * Compresses interleaved samples to a JPEG in memory with libjpeg. The settings are applied in the
 * order the library needs, with defaults first and overrides after, and the rows then go in one at
 * a time. The height follows from the number of samples, and an incomplete last row is left out.
 */
#include "tests/support/codec/jpeg_encoder.h"

#include <cstdlib>

std::vector<uint8_t> EncodeJpeg(std::span<const uint8_t> samples, uint32_t width,
                                const JpegEncoding& encoding) {
  const size_t pitch = size_t{width} * encoding.components;
  jpeg_error_mgr errors;
  jpeg_compress_struct encoder;
  // Must be set before jpeg_create_compress, which already reports errors through it.
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* file = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &file, &size);
  encoder.image_width = width;
  encoder.image_height = static_cast<JDIMENSION>(samples.size() / pitch);
  encoder.input_components = encoding.components;
  encoder.in_color_space = encoding.space;
  // Derives the stored colour space from in_color_space, so that comes first; the overrides below
  // would be lost if they came earlier. Quality 75 is already the default.
  jpeg_set_defaults(&encoder);
  if (encoding.quality != 75) jpeg_set_quality(&encoder, encoding.quality, TRUE);
  if (encoding.stored != JCS_UNKNOWN) jpeg_set_colorspace(&encoder, encoding.stored);
  if (encoding.progressive) jpeg_simple_progression(&encoder);
  if (!encoding.scans.empty()) {
    encoder.scan_info = encoding.scans.data();
    encoder.num_scans = static_cast<int>(encoding.scans.size());
  }
  encoder.write_Adobe_marker = encoding.adobe_marker;
  jpeg_start_compress(&encoder, TRUE);
  if (encoding.comment_size > 0) {
    const std::vector<uint8_t> comment(encoding.comment_size);
    // Extra markers belong between jpeg_start_compress and the first scanline.
    jpeg_write_marker(&encoder, JPEG_COM, comment.data(), static_cast<unsigned>(comment.size()));
  }
  std::vector<uint8_t> row;
  for (size_t at = 0; at + pitch <= samples.size(); at += pitch) {
    // libjpeg takes a non-const row pointer, hence the copy.
    row.assign(samples.begin() + at, samples.begin() + at + pitch);
    JSAMPROW rows = row.data();
    jpeg_write_scanlines(&encoder, &rows, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  // `file` and `size` are final only after jpeg_finish_compress. The buffer is not released with
  // the encoder, so it is freed here.
  std::vector<uint8_t> encoded(file, file + size);
  std::free(file);
  return encoded;
}
