// From channel values to bytes, and the row loop that the colour spaces share.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/buffers/small_buffer.h"
#include "core/numeric.h"
#include "pdf/colorspace/color_space.h"

namespace pdf {

// What is added to a scaled channel before its fraction is dropped.
inline constexpr float kTruncate = 0;
inline constexpr float kRound = 0.5f;

// Clamps, and takes NaN as 0.
inline uint8_t ChannelToByte(float channel, float rounding) {
  return SaturatingCast<uint8_t>(channel * 255 + rounding);
}

// NaN stays.
inline float ClampToUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

inline void UnpackCmyk(const float* cmyk, float& c, float& m, float& y, float& k) {
  c = cmyk[0];
  m = cmyk[1];
  y = cmyk[2];
  k = cmyk[3];
}

inline size_t RowLength(int32_t pixels) { return std::max(pixels, 0); }

}  // namespace pdf

// `convert(float* values, std::array<float, kChannels>& channels)` answers whether it succeeded.
template <size_t kChannels, typename Convert>
void CPDF_ColorSpace::ConvertRow(uint8_t* dest, const uint8_t* src, int32_t pixels, float rounding,
                                 Convert convert) const {
  using Pixel = std::array<uint8_t, kChannels>;
  const size_t length = pdf::RowLength(pixels);
  CKV_SmallBuffer scratch;
  float* const values = scratch.Allocate<float>(component_count_);
  // The components of a pixel cannot name a pattern.
  if (!values || IsPattern()) {
    std::fill_n(dest, length * kChannels, 0);
    return;
  }

  const auto convert_pixel = [&](const uint8_t* source) {
    DecodePixel(source, values);
    std::array<float, kChannels> channels = {};
    Pixel pixel = {};
    if (!convert(values, channels)) return pixel;
    for (size_t i = 0; i < kChannels; ++i) pixel[i] = pdf::ChannelToByte(channels[i], rounding);
    return pixel;
  };

  if (component_count_ != 1) {
    for (size_t x = 0; x < length; ++x, src += component_count_, dest += kChannels)
      std::memcpy(dest, convert_pixel(src).data(), kChannels);
    return;
  }

  // A single component has few values, so each is converted once.
  std::array<Pixel, 256> table;
  std::array<bool, 256> known = {};
  for (size_t x = 0; x < length; ++x, ++src, dest += kChannels) {
    const uint8_t byte = *src;
    if (!std::exchange(known[byte], true)) table[byte] = convert_pixel(src);
    std::memcpy(dest, table[byte].data(), kChannels);
  }
}
