/*
 * Does the pixel arithmetic of a stretch in 16.16 fixed point. SetColumns comes first and sizes
 * the sums; FilterRow then mixes a source row horizontally into a row of destination layout,
 * Accumulate adds such rows by vertical weight, and Finish turns the sums into bytes and clears
 * them. Where there is alpha, the rows in between hold colours multiplied by it, and Finish
 * divides it out again. The format is resolved once per row into a compile-time Shape, which keeps
 * that choice out of the pixel loops.
 */
#include "graphics/dib/resample_kernel.h"

#include <algorithm>
#include <span>

#include "graphics/dib/dib_bitmap.h"

namespace graphics {
namespace {

// No alpha, the fourth byte of the pixel, or a mask row of its own.
enum class Alpha { kNone, kInPixel, kSeparate };

// A destination pixel: its colour bytes, its size and where its alpha is.
template <int kChannelCount, int kPixelBytes, Alpha kAlphaPlace>
struct Shape {
  // Channels can be fewer than the stride: Argb and Rgb32 have three colour bytes in four. The
  // kernel leaves the fourth byte of Rgb32 unwritten.
  static constexpr int kChannels = kChannelCount;
  static constexpr int kStride = kPixelBytes;
  static constexpr Alpha kAlpha = kAlphaPlace;
};

constexpr int32_t kHalf = kWeightOne / 2;
constexpr int32_t kMaxSum = 255 * kWeightOne;

// Bicubic weights can be negative, and can add up to a little more than one.
constexpr uint32_t Saturate(int32_t sum) { return std::min(std::max(sum, 0), kMaxSum); }
// Without the clamp a slightly negative sum would wrap to white: -65536 >> 16 is -1, which is 255
// as a byte.
constexpr uint8_t ToByte(int32_t sum) {
  return static_cast<uint8_t>(Saturate(sum) >> kWeightShift);
}

template <typename Shape, typename Reader>
void FilterPixel(Reader read, const uint8_t* colors, const uint8_t* alpha,
                 CKV_FilterWeights::Entry entry, int32_t rounding, uint8_t* out,
                 uint8_t* out_alpha) {
  // A lone opaque pixel is copied as it is. One with alpha still has to be multiplied, because
  // Finish will divide, so it goes on with a weight of exactly one.
  if (entry.weights.size() == 1) {
    if constexpr (Shape::kAlpha == Alpha::kNone) {
      return StorePixel<Shape::kChannels>(out, read(colors, entry.first));
    }
    entry.weights = {&kWeightOne, 1};
  }
  int32_t sums[4] = {rounding, rounding, rounding, rounding};
  int32_t coverage = 0;
  int x = entry.first;
  for (int32_t weight : entry.weights) {
    const uint32_t pixel = read(colors, x);
    if constexpr (Shape::kAlpha != Alpha::kNone) {
      const int32_t opacity = Shape::kAlpha == Alpha::kInPixel ? pixel >> 24 : alpha[x];
      // Weighting by opacity keeps transparent pixels from bleeding their colour into the result.
      // At full weight, alpha 128 gives 65536 * 128 / 255 = 32896, and a channel of 200 is stored
      // as 100.
      weight = weight * opacity / 255;
      coverage += weight;
    }
#pragma GCC unroll 4
    for (int c = 0; c < Shape::kChannels; ++c) {
      sums[c] += weight * static_cast<int32_t>(pixel >> 8 * c & 0xFF);
    }
    ++x;
  }
#pragma GCC unroll 4
  for (int c = 0; c < Shape::kChannels; ++c) out[c] = ToByte(sums[c]);
  // Coverage runs up to kWeightOne, so times 255 it is on the scale of a colour sum. The 32896
  // above gives an alpha of 127.
  if constexpr (Shape::kAlpha != Alpha::kNone) *out_alpha = ToByte(coverage * 255);
}

template <typename Shape>
uint8_t* AlphaOf(ResampleKernel::Row row, size_t x) {
  if constexpr (Shape::kAlpha == Alpha::kInPixel) return row.colors + x * 4 + kAlphaOffset;
  return Shape::kAlpha == Alpha::kSeparate ? row.alpha + x : nullptr;
}

template <typename Shape>
void FinishOpaque(std::span<const int32_t> sums, size_t width, uint8_t* out) {
  // Single-channel results are truncated, colours are rounded to nearest.
  constexpr int32_t kRounding = Shape::kChannels > 1 ? kHalf : 0;
  for (size_t at = 0; at < width * Shape::kStride; at += Shape::kStride) {
#pragma GCC unroll 4
    for (int c = 0; c < Shape::kChannels; ++c) out[at + c] = ToByte(sums[at + c] + kRounding);
  }
}

template <typename Shape>
void FinishTranslucent(std::span<const int32_t> sums, std::span<const int32_t> alpha_sums,
                       size_t width, ResampleKernel::Row out) {
  for (size_t x = 0, at = 0; x < width; ++x, at += Shape::kStride) {
    // An in-pixel alpha was summed with the colour bytes, so it sits at the same offset in sums.
    const uint32_t alpha =
        Saturate(Shape::kAlpha == Alpha::kInPixel ? sums[at + kAlphaOffset] : alpha_sums[x]);
    *AlphaOf<Shape>(out, x) = static_cast<uint8_t>(alpha >> kWeightShift);
    // Avoids dividing by zero; the colour bytes in out keep what they held.
    if (alpha == 0) continue;
#pragma GCC unroll 4
    for (int c = 0; c < Shape::kChannels; ++c) {
      // The product just fits 32 unsigned bits: 16711680 * 255 = 4261478400. A stored 100 with
      // alpha 127 comes back as 25500 / 127 = 200. The cast caps a colour that exceeds its alpha.
      out.colors[at + c] = SaturatingCast<uint8_t>(Saturate(sums[at + c]) * 255 / alpha);
    }
  }
}

// The length comes from sums, so with empty alpha sums the bytes pointer is not read.
void AddWeighted(std::span<int32_t> sums, const uint8_t* bytes, int32_t weight) {
  for (size_t i = 0; i < sums.size(); ++i) sums[i] += weight * bytes[i];
}

}  // namespace

ResampleKernel::ResampleKernel(const CKV_DIBSource& source, KV_DIBFormat dest_format)
    : source_bpp_(source.bpp()),
      dest_format_(dest_format),
      has_mask_(KV_HasSeparateMask(dest_format) && source.alpha_mask()) {
  if (KV_BitsPerPixel(dest_format) > 8) {
    table_ = PaletteWords(source);
  } else {
    // An 8-bit result uses the table only for 1-bit sources, whose set bits become 255; 8-bit
    // sources are read directly.
    table_[1] = 255;
  }
}

template <typename Use>
void ResampleKernel::WithShape(Use use) const {
  using enum Alpha;
  // These two go first, since by their depth alone they would get the four-channel shape.
  if (dest_format_ == KV_DIBFormat::kArgb) return use(Shape<3, 4, kInPixel>{});
  if (dest_format_ == KV_DIBFormat::kRgb32) return use(Shape<3, 4, kNone>{});
  switch (KV_BitsPerPixel(dest_format_)) {
    case 8: return has_mask_ ? use(Shape<1, 1, kSeparate>{}) : use(Shape<1, 1, kNone>{});
    case 24: return has_mask_ ? use(Shape<3, 3, kSeparate>{}) : use(Shape<3, 3, kNone>{});
    default: return has_mask_ ? use(Shape<4, 4, kSeparate>{}) : use(Shape<4, 4, kNone>{});
  }
}

bool ResampleKernel::SetColumns(int begin, int end) {
  begin_ = begin;
  end_ = end;
  // One sum for each byte of a row, so sums and band rows share their offsets.
  return color_sums_.Allocate(KV_RowBytes(end - begin, KV_BitsPerPixel(dest_format_))) &&
         alpha_sums_.Allocate(has_mask_ ? end - begin : 0);
}

void ResampleKernel::FilterRow(const uint8_t* colors, const uint8_t* alpha,
                               const CKV_FilterWeights& columns, Row out) const {
  WithShape([&]<typename Shape>(Shape) {
    // Only opaque pixels that are colours in the source too are rounded; the others are truncated.
    const int32_t rounding = source_bpp_ > 8 && Shape::kAlpha == Alpha::kNone ? kHalf : 0;
    const auto filter = [=, &columns, begin = begin_, end = end_](auto read) {
      for (int column = begin; column < end; ++column) {
        const auto x = static_cast<size_t>(column - begin);
        FilterPixel<Shape>(read, colors, alpha, columns[column], rounding,
                           out.colors + x * Shape::kStride, AlphaOf<Shape>(out, x));
      }
    };
    // A source deeper than 8 bits must match the destination's pixel size, because anything else
    // is read through the table. An 8-bit source for a 24-bit result takes that way, as 8 differs
    // from 8 * 3.
    if (source_bpp_ == 8 * Shape::kStride) return filter(DirectReader<Shape::kStride>{});
    source_bpp_ == 1 ? filter(TableReader<1>{table_}) : filter(TableReader<8>{table_});
  });
}

// Rows must come from FilterRow with the same columns. Bytes 100 and 201 at half weight each sum
// to 150.5 in fixed point, which Finish makes 151 for an opaque colour and 150 for a single
// channel.
void ResampleKernel::Accumulate(Row row, int32_t weight) {
  AddWeighted(color_sums_, row.colors, weight);
  AddWeighted(alpha_sums_, row.alpha, weight);
}

void ResampleKernel::Finish(Row out) {
  const auto width = static_cast<size_t>(end_ - begin_);
  WithShape([&]<typename Shape>(Shape) {
    if constexpr (Shape::kAlpha == Alpha::kNone) {
      FinishOpaque<Shape>(color_sums_, width, out.colors);
    } else {
      FinishTranslucent<Shape>(color_sums_, alpha_sums_, width, out);
    }
  });
  // The next destination row adds onto these sums, so they must start from zero.
  std::ranges::fill(color_sums_, 0);
  std::ranges::fill(alpha_sums_, 0);
}

}  // namespace graphics
