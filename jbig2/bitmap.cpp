/*
 * Creates, cuts, edits and combines one-bit images, whose pixels lie in the bitmap's own storage
 * or in borrowed memory. Both kinds are reached through data_, so the code works on either, except
 * SetHeight, which needs the storage. SubBitmap and ComposePart read through GetWord, which takes
 * 32 pixels from any position and gives 0 outside the image, so neither has to shift or clip the
 * source itself.
 */
#include "jbig2/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The largest multiple of 32 in an int32_t, so that a width rounded up to whole words still fits.
constexpr int64_t kMaxWidth = 0x7FFFFFE0;

// Every operator is (d AND s) XOR d XOR s XOR 1 with some of the terms left out, so one loop
// without a branch serves all five.
struct Combiner {
  uint32_t operator()(uint32_t d, uint32_t s) const {
    return (d & s & product) ^ (d & target) ^ (s & source) ^ constant;
  }

  uint32_t product, target, source, constant;
};

constexpr uint32_t kAll = ~0u;
// Indexed by JBig2_ComposeOp, so the rows keep the order of its values.
constexpr Combiner kCombiners[] = {
    {kAll, kAll, kAll, 0},  // OR
    {kAll, 0, 0, 0},        // AND
    {0, kAll, kAll, 0},     // XOR
    {0, kAll, kAll, kAll},  // XNOR
    {0, 0, kAll, 0},        // REPLACE
};

// Combines the pixels of `mask` in the big-endian word at `word`, of which only `room` bytes need
// exist: a borrowed row may end inside its last word.
void CombineWord(uint8_t* word, size_t room, uint32_t source, uint32_t mask, Combiner combine) {
  const auto update = [&](uint8_t* bytes) {
    const uint32_t old = LoadBE<uint32_t>(bytes);
    StoreBE<uint32_t>(bytes, (old & ~mask) | (combine(old, source) & mask));
  };
  if (room >= 4) return update(word);
  // A borrowed row 40 pixels wide with a stride of 5 has one byte left for its second word. The
  // mask has no bits in the padding, so nothing is lost when only `room` bytes go back.
  uint8_t padded[4] = {};
  std::memcpy(padded, word, room);
  update(padded);
  std::memcpy(word, padded, room);
}

}  // namespace

bool CJBig2_Bitmap::IsAllowedSize(int64_t width, int64_t height) {
  // Bounding both sides first keeps width * height inside 64 bits.
  if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX) return false;
  return height == 0 || (width <= kMaxWidth && width * height <= INT32_MAX);
}

std::optional<CJBig2_Bitmap> CJBig2_Bitmap::Create(CJBig2_Module* module, int64_t width,
                                                   int64_t height) {
  if (!IsAllowedSize(width, height)) return std::nullopt;
  CJBig2_Bitmap bitmap(module, static_cast<int32_t>(width), 0,
                       static_cast<int32_t>(CeilDiv(width, 32) * 4));
  if (!bitmap.SetHeight(height, false)) return std::nullopt;
  return bitmap;
}

CJBig2_Bitmap CJBig2_Bitmap::Wrap(CJBig2_Module* module, int32_t width, int32_t height,
                                  int32_t stride, uint8_t* data) {
  CJBig2_Bitmap bitmap(module, width, height, stride);
  bitmap.data_ = data;
  return bitmap;
}

std::optional<CJBig2_Bitmap> CJBig2_Bitmap::SubBitmap(int64_t x, int64_t y, int32_t width,
                                                      int32_t height) const {
  auto part = Create(storage_.module(), width, height);
  if (!part || !part->HasPixels()) return part;
  for (int32_t row = 0; row < height; ++row) {
    uint8_t* out = part->Row(row);
    // The last store may run past the width, which fits because Create rounds rows up to whole
    // words.
    for (int32_t column = 0; column < width; column += 32)
      StoreBE<uint32_t>(out + column / 8, GetWord(x + column, y + row));
  }
  return part;
}

bool CJBig2_Bitmap::SetPixel(int64_t x, int64_t y, bool black) {
  if (!Contains(x, y)) return false;
  uint8_t& byte = data_[RowOffset(y) + x / 8];
  const uint8_t bit = 0x80 >> x % 8;
  byte = black ? byte | bit : byte & ~bit;
  return true;
}

void CJBig2_Bitmap::Fill(bool black) { std::ranges::fill(bytes(), uint8_t(black ? 0xFF : 0)); }

void CJBig2_Bitmap::Invert() {
  const std::span<uint8_t> all = bytes();
  size_t at = 0;
  // Load and store use the same byte order, so the complement is right on any machine.
  for (; at + 8 <= all.size(); at += 8) StoreLE<uint64_t>(&all[at], ~LoadLE<uint64_t>(&all[at]));
  for (; at < all.size(); ++at) all[at] = ~all[at];
}

void CJBig2_Bitmap::CopyRow(int32_t to, int32_t from) {
  if (!Contains(0, to)) return;
  if (Contains(0, from)) {
    std::memmove(Row(to), Row(from), stride_);
  } else {
    std::memset(Row(to), 0, stride_);
  }
}

bool CJBig2_Bitmap::SetHeight(int64_t height, bool black) {
  assert(data_ == storage_.data());
  // Taken before height_ changes, since ByteCount follows it; the fill below then covers the added
  // rows alone.
  const size_t old_size = ByteCount();
  if (!IsAllowedSize(width_, height) || !storage_.Resize(RowOffset(height))) return false;
  data_ = storage_.data();
  height_ = static_cast<int32_t>(height);
  if (black && ByteCount() > old_size) std::ranges::fill(bytes().subspan(old_size), uint8_t{0xFF});
  return true;
}

bool CJBig2_Bitmap::ComposePart(CJBig2_Bitmap& target, int64_t x, int64_t y, JBig2_ComposeOp op,
                                const jbig2::Rect& part) const {
  if (!HasPixels() || !target.HasPixels()) return false;
  if (!jbig2::IsWithinOffsetLimit(x, y)) return false;

  // The covered rectangle, in the target's coordinates.
  const int64_t left = std::max<int64_t>(x + part.left, 0);
  const int64_t right = std::min<int64_t>(x + part.right, target.width_);
  const int64_t top = std::max<int64_t>(y + part.top, 0);
  const int64_t bottom = std::min<int64_t>(y + part.bottom, target.height_);
  // Nothing to draw is a success; an empty range of rows ends the same way through the loop.
  if (left >= right) return true;

  const Combiner combine = kCombiners[static_cast<size_t>(op)];
  const int64_t to_source_x = -x, to_source_y = -y;
  const size_t stride = target.stride_;
  for (int64_t row = top; row < bottom; ++row) {
    uint8_t* out = target.Row(static_cast<int32_t>(row));
    // With left 5 and right 40, the first word starts at column 0 with mask 0x07FFFFFF and the
    // second at column 32 with 0xFF000000, for its 8 remaining pixels. The test for less than 32
    // also avoids a shift by 32, which is undefined.
    uint32_t mask = kAll >> left % 32;
    for (int64_t column = left - left % 32; column < right; column += 32, mask = kAll) {
      if (right - column < 32) mask &= ~(kAll >> (right - column));
      const size_t at = static_cast<size_t>(column) / 8;
      CombineWord(out + at, stride - at, GetWord(column + to_source_x, row + to_source_y), mask,
                  combine);
    }
  }
  return true;
}

// Reached with fewer than eight bytes left, where a full load would pass the end of the pixels.
// GetWord's offset lies inside them, so the subtraction cannot wrap.
uint64_t CJBig2_Bitmap::LoadLastBits(size_t offset) const {
  uint8_t padded[8] = {};
  std::memcpy(padded, data_ + offset, ByteCount() - offset);
  return LoadBE<uint64_t>(padded);
}
