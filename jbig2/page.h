// The page that immediate regions are drawn on (T.88 7.4.8 and 8.2).
#pragma once

#include <cstdint>
#include <optional>

#include "jbig2/bitmap.h"
#include "jbig2/data_reader.h"
#include "jbig2/segment.h"

// 7.4.8.
struct JBig2_PageRecord {
  static constexpr uint32_t kUnknownHeight = 0xFFFFFFFF;

  uint32_t width = 0;
  uint32_t height = 0;
  bool default_pixel = false;
  bool striped = false;
  uint32_t max_stripe_size = 0;
};

// 7.4.1.
struct JBig2_RegionField {
  [[nodiscard]] bool Read(CJBig2_DataReader& reader);

  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  JBig2_ComposeOp op = JBig2_ComposeOp::kOr;
};

namespace jbig2 {

// The area of the page that a page information segment whose data is `data` makes; 0 when the data
// is too short or no page of that size can be made. A page of unknown height counts as its stripe
// size, or as `stripe_rows` when its stripes end further down.
int64_t PageAreaOf(std::span<const uint8_t> data, int64_t stripe_rows = 0);

class Page {
 public:
  explicit Page(CJBig2_Module* module) : module_(module) {}

  // Draws into `buffer`, whatever size the page information gives.
  void UseCallerBuffer(CJBig2_Bitmap buffer);

  // The page information segment.
  Result Begin(CJBig2_DataReader& reader);
  void EndStripe(uint32_t last_row) { stripe_end_ = int64_t{last_row} + 1; }
  // Gives a page of unknown height its final one.
  Result Finish();

  // To be called for every region drawn. Grows a page of unknown height to its lower edge.
  [[nodiscard]] bool MakeRoom(const JBig2_RegionField& region);

  // The page's own pixels, when decoding the region into them is the same as drawing it: the usual
  // scan, which is one region over a white page.
  std::optional<CJBig2_Bitmap> BorrowForWholePage(const JBig2_RegionField& region);

  // The part of the region, in its own coordinates, that lands on the page once the page has made
  // room for it. Empty when the region's corner lies beyond the offset limit.
  Rect VisiblePart(const JBig2_RegionField& region) const;
  // A page of unknown height counts as at least its stripe size.
  int64_t Area() const;

  bool has_begun() const { return record_.has_value(); }
  // Whether the pixels exist and will stay where they are.
  bool IsSettled() const { return bitmap_ && !CanGrow(); }
  // Null until there is a page.
  CJBig2_Bitmap* bitmap() { return bitmap_ ? &*bitmap_ : nullptr; }

 private:
  bool CanGrow() const {
    return !caller_buffer_ && record_ && record_->height == JBig2_PageRecord::kUnknownHeight;
  }
  // The height of a page that can grow, unless its last end of stripe says otherwise.
  int64_t ReservedHeight() const;

  CJBig2_Module* module_;
  std::optional<JBig2_PageRecord> record_;
  std::optional<CJBig2_Bitmap> bitmap_;
  bool caller_buffer_ = false;
  bool white_ = false;
  std::optional<int64_t> stripe_end_;  // of the last stripe, unless a region has come since
};

}  // namespace jbig2
