// What one stream may spend on decoding, drawing and holding pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/numeric.h"
#include "jbig2/bitmap.h"

namespace jbig2 {

// What a bitmap of that size costs: a unit for each pixel, decoded or drawn, and one for each byte
// that holds it, its rows padded to whole words. Costs saturate.
constexpr int64_t BitmapCost(int64_t width, int64_t height) {
  width = std::max<int64_t>(width, 0);
  height = std::max<int64_t>(height, 0);
  return SaturatingMultiply(SaturatingAdd(width, CeilDiv(width, 32) * 4), height);
}

// A few bytes can declare billions of pixels: arithmetic data decodes on past its end at no cost to
// its bytes, and sizes, instance counts and grids come from the data. So every pixel that the
// decoder makes, decodes or draws, and every byte of the records that hold symbols, is paid from
// one allowance: a fixed part, a part for each byte of the stream, and some times the area of the
// page that the stream decodes. That page is known before the first segment (the caller's buffer,
// or the first page information segment, found ahead), so that whether a page decodes never depends
// on where its dictionaries lie.
class WorkBudget {
 public:
  explicit WorkBudget(size_t stream_size)
      : from_data_(SaturatingAdd(
            kFreeUnits, SaturatingMultiply(kUnitsPerByte, static_cast<int64_t>(stream_size)))) {}

  // The page that the stream decodes from now on; a page that replaces another serves alone.
  void ServePage(int64_t area) { page_area_ = std::max<int64_t>(area, 0); }

  // False once the total passes the allowance; the caller then gives up the segment.
  [[nodiscard]] bool Spend(int64_t units) {
    spent_ = SaturatingAdd(spent_, std::max<int64_t>(units, 0));
    return spent_ <= SaturatingAdd(from_data_, SaturatingMultiply(kPagesWorth, page_area_));
  }

  // Pays `times` over for a bitmap of that size: for copies of it, or for pixels that cost more to
  // decode. A size that no bitmap can have is not paid for: making it fails on its own, with its
  // message.
  [[nodiscard]] bool PayForBitmap(int64_t width, int64_t height, int64_t times = 1) {
    return !CJBig2_Bitmap::IsAllowedSize(width, height) ||
           Spend(SaturatingMultiply(BitmapCost(width, height), times));
  }

  int64_t spent() const { return spent_; }

  // What the arithmetic decoders of the stream may still do, together, from the 1-bits past their
  // data at the top of the interval (CJBig2_MQDecoder::NoteWork): the part of the allowance that
  // the stream's bytes give, and half the page's area, not 16 areas. Valid data ends at the top
  // when it ends in a run of more probable symbols, such as the white rows below a page's last
  // line, where generic regions pay a unit for eight pixels and refinements one for 30, or a black
  // border: a page of 4,960 x 7,016 decodes its last 49 rows there, a region cut short on purpose
  // all of its 399 x 400 pixels, and a page of the test encoder 70% of its refined black half.
  // Pages decoded there again and again come of data that is not there.
  int64_t work_at_top_left() const {
    return std::max<int64_t>(SaturatingAdd(from_data_, page_area_ / 2) - work_at_top_, 0);
  }
  void SpendWorkAtTop(int64_t units) {
    work_at_top_ = SaturatingAdd(work_at_top_, std::max<int64_t>(units, 0));
  }

  // What a byte of data may cost beyond the pages it serves. What real encoders write for a page
  // costs more a byte (measured on the test encoder's output, records included): arithmetic-coded
  // symbols 50 to 165 units, MMR-coded ones 30 to 225, refined ones 35 to 1,700, uncompressed ones
  // 18 to 27, generic regions about 75. The page they serve pays for that. This part is for what no
  // page shows. Counted with callgrind on data past its end, a unit takes 46 instructions in a
  // generic region (35 with its AT pixels moved, at three units a pixel) and 58 in a refinement of
  // the page, so a megabyte of data of little output takes at most some 2.1 billion instructions,
  // three times what the yardstick takes.
  static constexpr int64_t kUnitsPerByte = 32;
  // The densest pages made to test this cost 2.7 times their area (600 dpi, 20,000 distinct
  // symbols), 7 (500 symbols of 400 x 200 on a page at 300 dpi) and 8 (a shared dictionary of
  // 200,000 symbols serving a page at 300 dpi); real pages draw each pixel a few times at most.
  static constexpr int64_t kPagesWorth = 16;
  // Any small stream, ten times what any sample file takes, and a few milliseconds of decoding.
  static constexpr int64_t kFreeUnits = int64_t{1} << 22;

 private:
  int64_t from_data_;
  int64_t work_at_top_ = 0;
  int64_t page_area_ = 0;
  int64_t spent_ = 0;
};

// What `count` records of type T hold, a unit a byte: a record costs no more time to make than a
// pixel, and memory stays within a byte a unit.
template <typename T>
constexpr int64_t RecordCost(int64_t count) {
  return SaturatingMultiply(count, static_cast<int64_t>(sizeof(T)));
}

}  // namespace jbig2
