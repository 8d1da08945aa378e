/*
 * Makes test images from a seed and converts images to and from packed rows and the decoder's
 * bitmaps. Nearly all pixel access goes through At, which reads white outside the picture, and
 * Set, which ignores such places, so the loops that crop and draw need no clipping of their own.
 */
#include "tests/support/jbig2/picture.h"

#include <algorithm>
#include <random>

namespace jbig2_test {

// Both sides must be at least 1, as they serve as divisors in `below`.
Picture Picture::Random(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  Picture picture(width, height);
  // One round for every 200 pixels and one more, so that even a tiny picture gets a blot.
  for (int i = 0; i <= width * height / 200; ++i) {
    // Braces make the two random draws happen from left to right, which parentheses would not
    // ensure.
    const Picture blot{1 + below(9), 1 + below(5), true};
    const int x = below(width), y = below(height);
    picture.Draw(blot, x - 2, y, JBig2_ComposeOp::kXor);
    picture.Set(width - 1 - x, height - 1 - y, 1);
  }
  // Rows 3, 7, 11 and so on copy the row above, which gives typical prediction something to find.
  for (int y = 3; y < height; y += 4)
    picture.Draw(picture.Crop(0, y - 1, width, 1), 0, y, JBig2_ComposeOp::kReplace);
  return picture;
}

Picture Picture::Glyph(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  // Small glyphs can ask for a limit of 0 or less, which then yields 0.
  const auto below = [&](int limit) { return static_cast<int>(random() % std::max(limit, 1)); };
  const int thick = std::max(height / 6, 1);
  Picture glyph(width, height);
  const int strokes = 2 + below(3);
  for (int i = 0; i < strokes; ++i) {
    switch (below(3)) {
      case 0:
        glyph.Draw(Picture(thick, height - below(height / 3), true), below(width - thick), 0);
        break;
      case 1:
        glyph.Draw(Picture(width - below(width / 3), thick, true), 0, below(height - thick));
        break;
      default: {
        // The bowl is a ring that touches the last row: a 20 by 24 glyph has radii 10 and 8 and
        // its centre at row 15, so it spans rows 7 to 23.
        const int rx = width / 2, ry = height / 3, cx = rx, cy = height - ry - 1;
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            const double dx = double(x - cx) / rx, dy = double(y - cy) / ry;
            const double r = dx * dx + dy * dy, inner = 1.0 - 2.0 * thick / std::max(rx, ry);
            if (r <= 1.0 && r >= inner * inner) glyph.Set(x, y, 1);
          }
        }
      }
    }
  }
  return glyph;
}

Picture Picture::FromRows(const JBig2_PageBuffer& rows, bool one_is_black) {
  Picture picture(rows.width, rows.height);
  for (int y = 0; y < rows.height; ++y) {
    for (int x = 0; x < rows.width; ++x)
      picture.Set(x, y, (rows.data[y * rows.pitch + x / 8] >> (7 - x % 8) & 1) == one_is_black);
  }
  return picture;
}

Picture Picture::FromBitmap(const CJBig2_Bitmap& bitmap) {
  Picture picture(bitmap.width(), bitmap.height());
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) picture.Set(x, y, bitmap.GetPixel(x, y));
  }
  return picture;
}

// Storing just 0 or 1 lets the default comparison of pictures work on the raw values.
void Picture::Set(int x, int y, int black) {
  if (Contains(x, y)) pixels_[y * width_ + x] = black != 0;
}

// The area may reach past the picture, and what lies outside comes out white.
Picture Picture::Crop(int x, int y, int width, int height) const {
  Picture part(width, height);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) part.Set(i, j, At(x + i, y + j));
  }
  return part;
}

Picture& Picture::Draw(const Picture& source, int x, int y, JBig2_ComposeOp op) {
  for (int j = 0; j < source.height_; ++j) {
    for (int i = 0; i < source.width_; ++i) {
      const int d = At(x + i, y + j), s = source.At(i, j);
      // Indexed by the operator's value, so the order here must match that of JBig2_ComposeOp.
      const int results[] = {d | s, d & s, d != s, d == s, s};
      Set(x + i, y + j, results[static_cast<int>(op)]);
    }
  }
  return *this;
}

// The leftmost pixel is the highest bit. A row of 10 pixels takes 2 bytes, whose last 6 bits stay
// 0.
Bytes Picture::Packed() const {
  const int pitch = (width_ + 7) / 8;
  Bytes rows(pitch * height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) rows[y * pitch + x / 8] |= At(x, y) << (7 - x % 8);
  }
  return rows;
}

CJBig2_Bitmap Picture::ToBitmap(CJBig2_Module* module) const {
  CJBig2_Bitmap bitmap = CJBig2_Bitmap::Create(module, width_, height_).value();
  // Filling comes first, as the loop then overwrites just the real pixels.
  bitmap.Fill(true);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) bitmap.SetPixel(x, y, At(x, y));
  }
  return bitmap;
}

std::ostream& operator<<(std::ostream& out, const Picture& picture) {
  out << picture.width() << " x " << picture.height();
  for (int y = 0; y < picture.height(); ++y) {
    out << '\n';
    for (int x = 0; x < picture.width(); ++x) out << ".#"[picture.At(x, y)];
  }
  return out;
}

}  // namespace jbig2_test
