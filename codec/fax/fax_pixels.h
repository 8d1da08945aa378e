// Searching and painting packed bi-level rows, a 64-bit word at a time. Inline, because these are
// the inner loops of the fax decoders and encoder.

#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "codec/fax/fax_codes.h"
#include "core/numeric.h"

namespace fax {

inline constexpr uint64_t kAllBits = ~uint64_t{0};

// The 64 pixels from byte `offset` of a row of `size` bytes; those beyond it are white.
inline uint64_t LoadPixels(const uint8_t* row, int64_t size, int64_t offset) {
  if (offset + 8 <= size) [[likely]]
    return LoadBE<uint64_t>(row + offset);
  if (size >= 8 && offset < size)
    return ~(~LoadBE<uint64_t>(row + size - 8) << 8 * (offset + 8 - size));
  uint64_t word = 0;
  for (int64_t i = offset; i < offset + 8; ++i) word = word << 8 | (i < size ? row[i] : 0xFF);
  return word;
}

// What a word is XORed with so that its pixels of `color` become 1.
constexpr uint64_t Selector(Color color) { return uint64_t{color} - 1; }

// Moves `offset` over the long stretches of `color` that margins consist of. It may stop early.
inline int64_t SkipStretch(const uint8_t* row, int64_t size, int64_t offset, Color color) {
  constexpr int64_t kStride = 32;
  for (; offset + kStride <= size; offset += kStride) {
    const auto word = [&](int i) {
      return LoadLE<uint64_t>(row + offset + 8 * i) ^ Selector(color);
    };
    if ((word(0) & word(1) & word(2) & word(3)) != kAllBits) break;
  }
  return offset;
}

}  // namespace fax

// The first position from `start` (0 at the least) whose pixel is `color`, or `columns`.
inline int64_t Codec_FaxFindBit(const uint8_t* row, int64_t columns, int64_t start,
                                fax::Color color) {
  const int64_t size = (columns + 7) >> 3;
  start = std::max<int64_t>(start, 0);
  uint64_t wanted = fax::kAllBits >> (start & 7);
  for (int64_t offset = start >> 3; offset < size; offset += 8, wanted = fax::kAllBits) {
    const uint64_t found = (fax::LoadPixels(row, size, offset) ^ fax::Selector(color)) & wanted;
    if (found) return std::min(offset * 8 + std::countl_zero(found), columns);
  }
  return columns;
}

namespace fax {

// FindB1 at any distance, and at the ends of the row.
inline int64_t ScanForB1(const uint8_t* reference, int64_t columns, int64_t a0, Color color) {
  const int64_t size = (columns + 7) >> 3;
  // `before` stands for the pixel left of each word; an imaginary white one precedes the row.
  uint64_t before = a0 < 0 && color == kWhite;
  a0 = std::max<int64_t>(a0, 0);
  uint64_t wanted = kAllBits >> (a0 & 7);
  for (int64_t offset = a0 >> 3; offset < size; offset += 8, wanted = kAllBits) {
    const uint64_t same = (LoadPixels(reference, size, offset) ^ Selector(color)) & wanted;
    const uint64_t changes = (before << 63 | same >> 1) & ~same;
    if (changes) return std::min(offset * 8 + std::countl_zero(changes), columns);
    before = same & 1;
    if (same == kAllBits) offset = SkipStretch(reference, size, offset + 8, color) - 8;
  }
  return columns;
}

// T.4 4.2.1.3.1: the first change of the reference row after a0 from `color` to its opposite.
// It nearly always lies within a word of a0.
[[gnu::always_inline]] inline int64_t FindB1(const uint8_t* reference, int64_t columns, int64_t a0,
                                             Color color) {
  if (a0 >= 0 && a0 < columns - 64) [[likely]] {
    const uint64_t pixels = LoadBE<uint64_t>(reference + (a0 >> 3));
    const uint64_t opposite = (pixels ^ Selector(Opposite(color))) << (a0 & 7);
    const uint64_t changes = opposite << 1 & ~opposite;
    if (changes) [[likely]]
      return a0 + 1 + std::countl_zero(changes);
  }
  return ScanForB1(reference, columns, a0, color);
}

struct ChangingElements {
  int64_t b1;
  int64_t b2;
};

}  // namespace fax

// The two changes of the reference row that follow a0, whose run has the colour `color`.
[[gnu::always_inline]] inline fax::ChangingElements Codec_FaxFindB1B2(const uint8_t* reference,
                                                                      int64_t columns, int64_t a0,
                                                                      fax::Color color) {
  const int64_t b1 = fax::FindB1(reference, columns, a0, color);
  return {b1, fax::FindB1(reference, columns, b1, Opposite(color))};
}

// Blackens the part of [start, end) that lies in the row.
inline void Codec_FaxFillBlack(uint8_t* row, int64_t columns, int64_t start, int64_t end) {
  start = std::max<int64_t>(start, 0);
  end = std::min(end, columns);
  if (start >= end) return;

  const int64_t first = start >> 3;
  const int64_t reach = end - first * 8;
  if (reach < 64 && first * 8 + 64 <= columns) [[likely]] {
    const uint64_t run = (fax::kAllBits >> (start & 7)) ^ (fax::kAllBits >> reach);
    StoreBE<uint64_t>(row + first, LoadBE<uint64_t>(row + first) & ~run);
    return;
  }

  const int64_t last = (end - 1) >> 3;
  const auto kept_before = static_cast<uint8_t>(0xFF00 >> (start & 7));
  const auto kept_after = static_cast<uint8_t>(0x7F >> ((end - 1) & 7));
  if (first == last) {
    row[first] &= kept_before | kept_after;
    return;
  }
  row[first] &= kept_before;
  std::memset(row + first + 1, 0, static_cast<size_t>(last - first - 1));
  row[last] &= kept_after;
}
