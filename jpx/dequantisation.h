// Quantisation steps, and the conversion of tier-1 value words into coefficients (T.800 Annexes E,
// H).
#pragma once

#include <cstdint>
#include <span>

#include "jpx/coding_parameters.h"
#include "jpx/tile.h"

namespace jpx {

struct Dequantiser {
  SampleFormat format = SampleFormat::kInt32;
  int roi_shift = 0;
  float float_step = 0;
  int32_t fixed_step = 0;
};

// `gain` is the band's share of the 9/7 filter's scaling, which the lifting leaves out.
Dequantiser MakeDequantiser(SampleFormat format, int roi_shift, float step, float gain);

}  // namespace jpx

// (1 + mantissa / 2^11) / 2^exponent.
float JpxLib_StepSize(int exponent, int mantissa);

// Gives every component of a tile the guard bits of its scale and, once the resolutions are made,
// every band its step and its number of magnitude bits.
void JpxLib_SetupBandSteps(JpxLib_Tile& tile, std::span<const jpx::ComponentStyle> styles);

// The largest number of magnitude bits (Mb) of any band of a tile-component, or 0.
int JpxLib_MaxBandBitPlanes(const JpxLib_Quantization& quantization, int levels);

// Converts a run of a code-block's value words, which it may alter, into `coefficients`.
void JpxLib_ConvertCodeBlock(const jpx::Dequantiser& dequantiser, std::span<uint32_t> values,
                             void* coefficients);
