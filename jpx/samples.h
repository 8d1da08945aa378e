// Rows of coefficients or samples, whose element type only the tile-component's SampleFormat tells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "jpx/memory.h"
#include "jpx/tile.h"

namespace jpx {

template <SampleFormat kFormat>
using SampleOf =
    std::conditional_t<kFormat == SampleFormat::kFloat, float,
                       std::conditional_t<kFormat == SampleFormat::kInt32, int32_t, int16_t>>;

constexpr bool IsReversible(SampleFormat format) {
  return format == SampleFormat::kInt16 || format == SampleFormat::kInt32;
}

constexpr size_t SampleSize(SampleFormat format) {
  return format == SampleFormat::kInt16 || format == SampleFormat::kFixed16 ? 2 : 4;
}

// Calls `body.operator()<format>()`: the step from a format known at run time into a template.
template <typename Body>
decltype(auto) WithFormat(SampleFormat format, Body body) {
  switch (format) {
    case SampleFormat::kInt16: return body.template operator()<SampleFormat::kInt16>();
    case SampleFormat::kInt32: return body.template operator()<SampleFormat::kInt32>();
    case SampleFormat::kFixed16: return body.template operator()<SampleFormat::kFixed16>();
    case SampleFormat::kFloat: break;
  }
  return body.template operator()<SampleFormat::kFloat>();
}

// Damaged data may drive any integer out of range. These wrap, which gives wrong samples and no
// more.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSubtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMultiply(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Rounds a product with a constant of 16 fraction bits.
constexpr int32_t RoundFixed(int32_t product) { return WrapAdd(product, 0x8000) >> 16; }

// Rows of one width and format, zero at first.
class RowBuffer {
 public:
  [[nodiscard]] int32_t Allocate(JpxLib_Allocator& allocator, SampleFormat format, int64_t width,
                                 int64_t rows) {
    pitch_ = static_cast<size_t>(width) * SampleSize(format);
    return bytes_.Resize(allocator, pitch_ * static_cast<size_t>(rows));
  }

  void* Row(int64_t row) { return bytes_.data() + row * pitch_; }

  template <typename Sample>
  Sample* Row(int64_t row) {
    return static_cast<Sample*>(Row(row));
  }

 private:
  Array<std::byte> bytes_;
  size_t pitch_ = 0;
};

}  // namespace jpx
