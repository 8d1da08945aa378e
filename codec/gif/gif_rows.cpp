#include "codec/gif/gif_rows.h"

#include <algorithm>
#include <iterator>

namespace gif {
namespace {

// GIF89a Appendix E.
constexpr struct {
  int32_t start;
  int32_t step;
} kInterlacePasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

}  // namespace

bool RowWriter::Allocate() {
  if (descriptor_.width == 0 ||
      !pixels_.AllocateUninitialized(descriptor_.width + CCodec_GifLzwDecoder::kOvershoot))
    return false;
  pixels_end_ = pixels_.data();
  return true;
}

CCodec_GifLzwDecoder::Result RowWriter::Decode(CCodec_GifLzwDecoder& lzw,
                                               std::span<const uint8_t> data) {
  using Result = CCodec_GifLzwDecoder::Result;
  const int32_t width = descriptor_.width;
  while (!IsComplete()) {
    const Result result = lzw.Decode(data, pixels_end_, pixels_.data() + width);
    if (result != Result::kGoalReached) return result;
    uint8_t* row = pixels_.data();
    for (; pixels_end_ - row >= width && !IsComplete(); row += width) Deliver(row);
    pixels_end_ = std::copy(row, pixels_end_, pixels_.data());
  }
  return Result::kGoalReached;
}

void RowWriter::FinishRow() {
  if (IsComplete()) return;
  std::fill(pixels_end_, pixels_.data() + descriptor_.width, 0);
  pixels_end_ = pixels_.data();
  Deliver(pixels_.data());
}

void RowWriter::FinishFrame() {
  FinishRow();
  std::fill_n(pixels_.data(), descriptor_.width, 0);
  while (!IsComplete()) Deliver(pixels_.data());
}

void RowWriter::Deliver(const uint8_t* indices) {
  deliver_(user_data_, row_, indices);
  if (!descriptor_.interlaced()) {
    ++row_;
    return;
  }
  row_ += kInterlacePasses[pass_].step;
  while (row_ >= descriptor_.height && ++pass_ < std::size(kInterlacePasses))
    row_ = kInterlacePasses[pass_].start;
}

}  // namespace gif
