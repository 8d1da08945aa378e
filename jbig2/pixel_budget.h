// What a stream may spend on work that its page never shows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/numeric.h"

namespace jbig2 {

// Symbols, patterns, gray-scale planes, intermediate regions and the parts of regions that lie off
// the page are decoded but never drawn as they are, and a few bytes can declare billions of their
// pixels. They are paid for from a budget that grows with the stream's bytes and with the page it
// serves, so that a stream may decode some pages' worth of them and far more than its data could
// describe: a real file compresses what it does not show no better than what it shows. A pixel is
// a bit of memory, so the records that hold symbols are paid for by their size in bits.
class PixelBudget {
 public:
  explicit PixelBudget(size_t stream_size)
      : from_data_(kFreePixels + kPixelsPerByte * static_cast<int64_t>(stream_size)),
        work_from_data_(kFreePixels + kWorkPerByte * static_cast<int64_t>(stream_size)) {}

  // For global data, the page of the stream that uses it.
  void ServePage(int64_t area) { page_area_ = std::max(page_area_, area); }
  // For a page that another replaces, which is never shown: from now on the new page alone counts.
  void ForgetPage() { page_area_ = 0; }

  // False once the total passes the budget, and from then on. What is not shown is also work.
  [[nodiscard]] bool Spend(int64_t pixels) {
    spent_ = SaturatingAdd(spent_, std::max<int64_t>(pixels, 0));
    const bool within =
        spent_ <= SaturatingAdd(from_data_, SaturatingMultiply(kPagesWorth, page_area_));
    return Draw(pixels) && within;
  }

  // Work on what is shown: the pixels of regions that lie on the page, and the instances and
  // patterns painted into regions. Arithmetic data past its end decodes at no cost to its bytes,
  // so a few bytes could draw the page again and again, and a few bytes more could decode every
  // unseen pixel that the budget above allows; a real page is drawn over a few times, and its
  // symbols hold far less than its area. False once the total passes the budget, and from then
  // on.
  [[nodiscard]] bool Draw(int64_t pixels) {
    worked_ = SaturatingAdd(worked_, std::max<int64_t>(pixels, 0));
    return worked_ <= SaturatingAdd(work_from_data_, SaturatingMultiply(kPagesWorth, page_area_));
  }

 private:
  // A generous compression ratio, 64 to 1, for what is not shown; symbols and gray-scale planes
  // compress far less. A megabyte of data may take 64 MB of them.
  static constexpr int64_t kPixelsPerByte = 512;
  // What a byte may cost in time beyond the pages it serves: decoding or drawing a pixel costs a
  // few nanoseconds, so a megabyte of data may take a fifth of a second.
  static constexpr int64_t kWorkPerByte = 32;
  static constexpr int64_t kPagesWorth = 16;
  // Enough for any small stream, ten times what any sample file takes, and a few milliseconds of
  // decoding.
  static constexpr int64_t kFreePixels = int64_t{1} << 22;

  int64_t from_data_;
  int64_t work_from_data_;
  int64_t page_area_ = 0;
  int64_t spent_ = 0;
  int64_t worked_ = 0;
};

// What a bitmap of that size holds, its rows padded to whole words. Costs saturate.
constexpr int64_t BitmapCost(int64_t width, int64_t height) {
  return SaturatingMultiply(CeilDiv(std::max<int64_t>(width, 0), 32) * 32,
                            std::max<int64_t>(height, 0));
}

// What `count` records of type T hold.
template <typename T>
constexpr int64_t RecordCost(int64_t count) {
  return SaturatingMultiply(count, static_cast<int64_t>(sizeof(T)) * 8);
}

}  // namespace jbig2
