/*
 * Encodes bytes as Flate, hex, ASCII85 or PNG-filtered rows, each function on its own and
 * returning a new vector. Empty input gives empty text or rows.
 */
#include "tests/support/pdf/stream_encoders.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr size_t kBytesPerLine = 40;

int Paeth(int left, int above, int upper_left) {
  const int estimate = left + above - upper_left;
  // std::min returns the first of equals, so the order of the list settles ties as PNG demands:
  // left, then above, then upper left.
  return std::min({left, above, upper_left},
                  [=](int a, int b) { return std::abs(estimate - a) < std::abs(estimate - b); });
}

}  // namespace

std::vector<uint8_t> EncodeFlate(std::span<const uint8_t> data) {
  // The bound is the most that zlib may write. compress then sets `size` to what it wrote, and the
  // vector is cut to that.
  uLongf size = compressBound(data.size());
  std::vector<uint8_t> encoded(size);
  compress(encoded.data(), &size, data.data(), data.size());
  encoded.resize(size);
  return encoded;
}

std::vector<uint8_t> EncodeHex(std::span<const uint8_t> data) {
  std::vector<uint8_t> text;
  for (size_t i = 0; i < data.size(); ++i) {
    if (i % kBytesPerLine == 0) text.push_back('\n');
    text.push_back("0123456789ABCDEF"[data[i] >> 4]);
    // The high digit is in upper case and the low one in lower case, so 0xAB becomes "Ab" and a
    // decoder meets both.
    text.push_back("0123456789abcdef"[data[i] & 15]);
  }
  return text;
}

std::vector<uint8_t> EncodeAscii85(std::span<const uint8_t> data) {
  std::vector<uint8_t> text;
  for (size_t at = 0; at < data.size(); at += 4) {
    if (at % kBytesPerLine == 0) text.push_back('\n');
    const size_t count = std::min<size_t>(4, data.size() - at);
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | (i < count ? data[at + i] : 0);
    // Only a full group of zeros shortens to "z"; a short last group has to show its length by its
    // digits.
    if (value == 0 && count == 4) {
      text.push_back('z');
      continue;
    }
    uint32_t weight = 85 * 85 * 85 * 85;
    // Writes one digit more than the group has bytes, highest first. The single byte 0x41 is
    // padded to 0x41000000, whose first digits are 20 and 75, and gives "5l".
    for (size_t i = 0; i <= count; ++i, weight /= 85) text.push_back('!' + value / weight % 85);
  }
  return text;
}

std::vector<uint8_t> EncodePngRows(std::span<const uint8_t> data, size_t row_bytes,
                                   size_t pixel_bytes) {
  std::vector<uint8_t> encoded;
  for (size_t i = 0; i < data.size(); ++i) {
    // Starts with filter 2, so the first row already refers to the row above, which counts as
    // zeros. The rows go 2, 3, 4, 0, 1 and round again.
    const size_t x = i % row_bytes, y = i / row_bytes, filter = (y + 2) % 5;
    const int left = x >= pixel_bytes ? data[i - pixel_bytes] : 0;
    const int above = y > 0 ? data[i - row_bytes] : 0;
    const int upper_left = x >= pixel_bytes && y > 0 ? data[i - row_bytes - pixel_bytes] : 0;
    const int predictions[] = {0, left, above, (left + above) / 2, Paeth(left, above, upper_left)};
    if (x == 0) encoded.push_back(filter);
    // Predictions come from the plain data, not from encoded bytes, and the difference wraps
    // modulo 256.
    encoded.push_back(data[i] - predictions[filter]);
  }
  return encoded;
}
