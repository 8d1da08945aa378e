// CMYK to sRGB without a colour profile, through a built-in model of process inks on coated paper.

#pragma once

#include <cstdint>

// The opaque ARGB value of a CMYK value (0xCCMMYYKK).
uint32_t KV_CmykToArgb(uint32_t cmyk);

// Converts a run of colours, and answers a repeated one from memory.
class CKV_CmykConverter {
 public:
  uint32_t ToArgb(uint32_t cmyk) {
    if (cmyk != last_cmyk_) {
      last_cmyk_ = cmyk;
      last_argb_ = KV_CmykToArgb(cmyk);
    }
    return last_argb_;
  }

 private:
  uint32_t last_cmyk_ = 0;
  uint32_t last_argb_ = 0xFFFFFFFF;
};

// Only the low byte of each ink counts. Each thread has a converter of its own for these two.
void Codec_CmykToRgb(int c, int m, int y, int k, uint8_t* red, uint8_t* green, uint8_t* blue);

// Inks and results run from 0 to 1. An ink outside that range is clamped, and NaN is 0.
void Codec_CmykToRgbFloat(float c, float m, float y, float k, float* red, float* green,
                          float* blue);
