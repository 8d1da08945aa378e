/*
 * Reads page information and region headers, and keeps the bitmap that regions are drawn on. Begin
 * sets the bitmap up, MakeRoom lengthens a page of unknown height as regions arrive, and Finish
 * settles its height from the last end of stripe. A caller's buffer keeps its size throughout.
 * While the page is still untouched and white, BorrowForWholePage can hand out its own pixels.
 */
#include "jbig2/page.h"

#include <algorithm>
#include <utility>

bool JBig2_RegionField::Read(CJBig2_DataReader& reader) {
  uint8_t flags = 0;
  if (!reader.bytes().ReadBE(width, height, x, y, flags)) return false;
  op = jbig2::ComposeOpFromField(flags);
  return true;
}

namespace jbig2 {
namespace {

std::optional<JBig2_PageRecord> ReadPageRecord(ByteReader& in) {
  JBig2_PageRecord record;
  uint32_t x_resolution = 0, y_resolution = 0;
  uint8_t flags = 0;
  uint16_t striping = 0;
  if (!in.ReadBE(record.width, record.height, x_resolution, y_resolution, flags, striping))
    return std::nullopt;
  record.default_pixel = Bit(flags, 2);
  record.striped = Bit(striping, 15);
  record.max_stripe_size = Bits(striping, 0, 15);
  return record;
}

}  // namespace

int64_t PageAreaOf(std::span<const uint8_t> data, int64_t stripe_rows) {
  ByteReader in(data);
  const auto record = ReadPageRecord(in);
  if (!record) return 0;
  const int64_t height = record->height == JBig2_PageRecord::kUnknownHeight
                             ? std::max<int64_t>(record->max_stripe_size, stripe_rows)
                             : int64_t{record->height};
  return CJBig2_Bitmap::IsAllowedSize(record->width, height) ? record->width * height : 0;
}

void Page::UseCallerBuffer(CJBig2_Bitmap buffer) {
  bitmap_ = std::move(buffer);
  caller_buffer_ = true;
}

Result Page::Begin(CJBig2_DataReader& reader) {
  const auto record = ReadPageRecord(reader.bytes());
  if (!record) return Fail(module_, Result::kTooShort, "segment data too short.");
  const bool unknown_height = record->height == JBig2_PageRecord::kUnknownHeight;
  if (unknown_height && !record->striped)
    module_->ReportWarning("page height = 0xffffffff buf stripe field is 0");

  if (!caller_buffer_) {
    // A page of unknown height reaches its stripe size at the least, but its rows are made as its
    // regions or its end ask for them: its last end of stripe may leave far fewer.
    if (unknown_height && !CJBig2_Bitmap::IsAllowedSize(record->width, record->max_stripe_size))
      return Result::kInvalid;
    bitmap_ = CJBig2_Bitmap::Create(module_, record->width, unknown_height ? 0 : record->height);
    if (!bitmap_) return Result::kInvalid;
  }
  white_ = !record->default_pixel;
  // A caller's buffer may hold earlier pixels, so it is filled for either colour; a bitmap made
  // here is filled only for a black page.
  if (caller_buffer_ || !white_) bitmap_->Fill(!white_);
  record_ = record;
  // An end of stripe from an earlier page must not set the height of this one.
  stripe_end_.reset();
  return Result::kOk;
}

Result Page::Finish() {
  if (!CanGrow()) return Result::kOk;
  // With no end of stripe since the last region, 40 rows and a stripe size of 64 give a height of
  // 64; an end of stripe at row 49 gives 50 instead.
  const int64_t height = stripe_end_.value_or(ReservedHeight());
  return bitmap_->SetHeight(height, record_->default_pixel) ? Result::kOk : Result::kInvalid;
}

bool Page::MakeRoom(const JBig2_RegionField& region) {
  // Cleared even if the region turns out to draw nothing, so BorrowForWholePage has to be asked
  // before this call.
  white_ = false;
  stripe_end_.reset();
  if (!CanGrow()) return true;
  // A page with rows to come has one at the least, so that a region above it draws nothing, as
  // it would on the rows to come, rather than failing to draw on none.
  const int64_t bottom = std::max<int64_t>(int64_t{region.y} + region.height,
                                           std::min<int64_t>(record_->max_stripe_size, 1));
  if (bottom <= bitmap_->height()) return true;
  return bitmap_->SetHeight(bottom, record_->default_pixel);
}

int64_t Page::Area() const {
  if (!bitmap_) return 0;
  return int64_t{bitmap_->width()} * (CanGrow() ? ReservedHeight() : bitmap_->height());
}

int64_t Page::ReservedHeight() const {
  return std::max<int64_t>(bitmap_->height(), record_->max_stripe_size);
}

Rect Page::VisiblePart(const JBig2_RegionField& region) const {
  const int64_t x = region.x, y = region.y;
  const int64_t width = std::max(region.width, 0), height = std::max(region.height, 0);
  if (!bitmap_ || !IsWithinOffsetLimit(x, y)) return {};
  // MakeRoom may not have run yet, so this works out the height it would leave for a region that
  // reaches below the current rows.
  const int64_t page_height =
      CanGrow() ? std::max(y + height, int64_t{bitmap_->height()}) : int64_t{bitmap_->height()};
  // A region 100 wide at x = -10 on a page 50 wide shows its columns 10 to 59: left is 10 and
  // right is 50 + 10 = 60. Taking `left` and `top` as lower bounds below makes a region wholly off
  // the page come out empty, never with a negative size.
  const int64_t left = std::clamp<int64_t>(-x, 0, width);
  const int64_t top = std::clamp<int64_t>(-y, 0, height);
  const int64_t right = std::clamp<int64_t>(bitmap_->width() - x, left, width);
  const int64_t bottom = std::clamp<int64_t>(page_height - y, top, height);
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
          static_cast<int32_t>(bottom)};
}

std::optional<CJBig2_Bitmap> Page::BorrowForWholePage(const JBig2_RegionField& region) {
  // On white, which is 0, the other operators leave the source as it is, whereas AND would give
  // all 0 and XNOR the inverse.
  const bool keeps_source =
      region.op != JBig2_ComposeOp::kAnd && region.op != JBig2_ComposeOp::kXnor;
  if (!white_ || !keeps_source || region.width == 0 || region.height == 0 || region.x != 0 ||
      region.y != 0 || region.width != bitmap_->width() || region.height != bitmap_->height()) {
    return std::nullopt;
  }
  return CJBig2_Bitmap::Wrap(module_, region.width, region.height, bitmap_->stride(),
                             bitmap_->Row(0));
}

}  // namespace jbig2
