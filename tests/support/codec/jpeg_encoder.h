// libjpeg's own encoder, which shares no code with the decoders under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>  // before jpeglib.h, which needs FILE
#include <span>
#include <vector>

#include <jpeglib.h>

// How libjpeg is to encode `samples`, interleaved rows of `width` pixels. By default a baseline
// JPEG of one gray component at quality 75, stored as the library chooses and without an Adobe
// marker.
struct JpegEncoding {
  J_COLOR_SPACE space = JCS_GRAYSCALE;
  int components = 1;
  J_COLOR_SPACE stored = JCS_UNKNOWN;  // the library's choice
  bool progressive = false;
  std::span<const jpeg_scan_info> scans = {};  // a script of the caller's, in place of the above
  int quality = 75;
  bool adobe_marker = false;
  size_t comment_size = 0;  // a comment of zeros ahead of the image
};
std::vector<uint8_t> EncodeJpeg(std::span<const uint8_t> samples, uint32_t width,
                                const JpegEncoding& encoding = {});
