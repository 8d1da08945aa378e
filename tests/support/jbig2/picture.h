// A slow and obvious one-bit image, against which the decoder's bitmaps are compared.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "codec/jbig2/jbig2_module.h"
#include "jbig2/bitmap.h"

namespace jbig2_test {

using Bytes = std::vector<uint8_t>;

class Picture {
 public:
  Picture(int width, int height, bool black = false)
      : width_(width), height_(height), pixels_(width * height, black) {}

  // Black blots and specks on white, with some rows repeated.
  static Picture Random(int width, int height, uint32_t seed);
  // Strokes as of a letter: stems, bars and a bowl, a sixth of the height thick.
  static Picture Glyph(int width, int height, uint32_t seed);
  static Picture FromRows(const JBig2_PageBuffer& rows, bool one_is_black = true);
  static Picture FromBitmap(const CJBig2_Bitmap& bitmap);

  bool operator==(const Picture&) const = default;

  int width() const { return width_; }
  int height() const { return height_; }
  // 0 outside.
  int At(int x, int y) const { return Contains(x, y) && pixels_[y * width_ + x]; }
  void Set(int x, int y, int black);

  Picture Crop(int x, int y, int width, int height) const;
  Picture& Draw(const Picture& source, int x, int y, JBig2_ComposeOp op = JBig2_ComposeOp::kOr);
  // Rows of whole bytes, with 1 for black.
  Bytes Packed() const;
  // Its padding bits are 1, which nothing may take for pixels.
  CJBig2_Bitmap ToBitmap(CJBig2_Module* module) const;

 private:
  bool Contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

// A line for each row.
std::ostream& operator<<(std::ostream& out, const Picture& picture);

}  // namespace jbig2_test
