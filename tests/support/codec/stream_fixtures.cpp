/*
 * Builds repeatable test data and collects the rows of a decoder. The random data comes from fixed
 * or given seeds and uses the raw output of std::mt19937, which the C++ standard fixes, rather
 * than distributions, which differ between libraries. The page generator draws its marks through
 * the same clamped fill that the fax decoder uses.
 */
#include "tests/support/codec/stream_fixtures.h"

#include <algorithm>
#include <random>

namespace codec_test {

Bytes PackBits(std::string_view digits) {
  Bytes bytes;
  size_t count = 0;
  for (const char digit : digits) {
    if (digit == ' ') continue;
    if (count % 8 == 0) bytes.push_back(0);
    // The first digit lands in the top bit, so "101" gives 0xA0, with zeros in the unused bits.
    bytes.back() |= (digit - '0') << (7 - count++ % 8);
  }
  return bytes;
}

Bytes Noise(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<uint8_t>(random()); });
  return bytes;
}

Bytes CompressibleData(size_t size) {
  const Bytes vocabulary = Noise(300);
  std::mt19937 random(2);
  Bytes bytes;
  while (bytes.size() < size) {
    // Words start at multiples of 10 up to 280 and are 2 to 9 bytes long, so they end within the
    // 300.
    const auto word = vocabulary.begin() + random() % 29 * 10;
    bytes.insert(bytes.end(), word, word + 2 + random() % 8);
    if (random() % 64 == 0) bytes.insert(bytes.end(), random() % 300, *word);
  }
  bytes.resize(size);
  return bytes;
}

void BilevelImage::FillBlack(int32_t y, int32_t start, int32_t end) {
  // Columns are clamped to the row, so a start of -1 or an end past the width is fine; y must be a
  // valid row.
  for (int32_t x = std::max(start, 0); x < std::min(end, width); ++x)
    pixels[y * pitch() + x / 8] &= ~(0x80 >> x % 8);
}

BilevelImage TextPage(int32_t width, int32_t height) {
  constexpr int32_t kLineSpacing = 50, kGlyphHeight = 30, kAdvance = 13;
  std::mt19937 random(3);
  const auto below = [&](int32_t limit) { return static_cast<int32_t>(random() % limit); };
  BilevelImage page(width, height);
  for (int32_t top = 0; top + kGlyphHeight <= height; top += kLineSpacing) {
    for (int32_t left = width / 12; left < width - width / 12; left += kAdvance) {
      if (below(6) == 0) continue;
      // All draws share one generator, so adding or moving one changes the rest of the page.
      const int32_t slant = below(3) - 1, thickness = 3 + below(3), bar = below(kGlyphHeight);
      for (int32_t y = below(12); y < kGlyphHeight; ++y) {
        const int32_t start = left + slant * y / 4 + (below(5) == 0);
        // Three rows form a crossbar as wide as the advance: a bar of 16 covers rows 15 to 17.
        // Elsewhere one row in five is a pixel wider.
        const int32_t length = y / 3 == bar / 3 ? kAdvance : thickness + (below(5) == 0);
        page.FillBlack(top + y, start, start + length);
      }
    }
  }
  return page;
}

Bytes ReadRows(ICodec_ScanlineDecoder& decoder, int32_t rows, size_t row_bytes) {
  Bytes bytes;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* row = decoder.ReadScanline(y);
    if (!row) break;
    bytes.insert(bytes.end(), row, row + row_bytes);
  }
  return bytes;
}

}  // namespace codec_test
