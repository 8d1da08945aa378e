// Adobe-Japan1 has mirrored, turned and shifted forms of characters, which a substitute font can
// only imitate with its ordinary glyphs.
#pragma once

#include <array>
#include <cstdint>

#include "core/geometry/matrix.h"

struct PDF_CIDTransform {
  // The translation is in thousandths of an em.
  constexpr CKV_Matrix GetMatrix() const {
    const auto value = [](int byte) {
      return static_cast<float>(byte < 0x80 ? byte : byte - 255) / 127;
    };
    return {value(bytes[0]), value(bytes[1]),        value(bytes[2]),
            value(bytes[3]), value(bytes[4]) * 1000, value(bytes[5]) * 1000};
  }

  uint16_t cid;
  std::array<uint8_t, 6> bytes;  // a to f in 127ths, as ones' complement numbers
};

// Ascending by CID.
inline constexpr PDF_CIDTransform PDF_Japan1VerticalTransforms[] = {
    {97, {0x81, 0, 0, 0x7F, 0x37, 0}},       // reverse solidus, from the solidus
    {7887, {0x7F, 0, 0, 0x7F, 0x4C, 0x59}},  // vertical ideographic comma
    {7889, {0, 0x81, 0x7F, 0, 0x11, 0x7F}},  // vertical overline
};
