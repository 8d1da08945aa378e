// Encoders of stream data that share no code with the decoders under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>  // before jpeglib.h, which needs FILE
#include <span>
#include <vector>

#include <jpeglib.h>

// By zlib.
std::vector<uint8_t> EncodeFlate(std::span<const uint8_t> data);

// Both break their lines, and leave the end marker to the caller.
std::vector<uint8_t> EncodeHex(std::span<const uint8_t> data);
std::vector<uint8_t> EncodeAscii85(std::span<const uint8_t> data);

// How libjpeg is to encode `samples`, interleaved rows of `width` pixels. By default a baseline
// JPEG of one gray component, stored as the library chooses and without an Adobe marker.
struct JpegEncoding {
  J_COLOR_SPACE space = JCS_GRAYSCALE;
  int components = 1;
  J_COLOR_SPACE stored = JCS_UNKNOWN;  // the library's choice
  bool progressive = false;
  bool adobe_marker = false;
  size_t comment_size = 0;  // a comment of zeros ahead of the image
};
std::vector<uint8_t> EncodeJpeg(std::span<const uint8_t> samples, uint32_t width,
                                const JpegEncoding& encoding = {});

// Gives the rows each of the five PNG filters in turn. The last row may be short.
std::vector<uint8_t> EncodePngRows(std::span<const uint8_t> data, size_t row_bytes,
                                   size_t pixel_bytes);
