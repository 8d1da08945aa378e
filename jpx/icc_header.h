// The little that the decoder needs to know of an ICC profile.
#pragma once

#include <cstdint>
#include <span>

namespace jpx {

struct IccHeader {
  uint32_t colour_space = 0;  // its four-letter signature
  uint32_t channels = 0;
  bool restricted = false;  // a monochrome or three-component matrix input profile (T.800 I.3.2)
};

}  // namespace jpx

int32_t JpxLib_ParseIccHeader(std::span<const uint8_t> profile, jpx::IccHeader& header);
