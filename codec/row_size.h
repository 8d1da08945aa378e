// The size of a row of samples whose dimensions are untrusted.

#pragma once

#include <cstdint>

#include "core/checked_int.h"
#include "core/numeric.h"

// Without padding. 0 when a factor is not positive or the row has 2^31 bits or more.
constexpr uint32_t Codec_RowBytes(int32_t width, int32_t components, int32_t bits_per_component) {
  if (width <= 0 || components <= 0 || bits_per_component <= 0) return 0;
  const CKV_CheckedInt32 bits = CKV_CheckedInt32(width) * components * bits_per_component;
  return bits.IsValid() ? static_cast<uint32_t>(CeilDiv(bits.value(), 8)) : 0;
}

// The same, padded to a multiple of four bytes.
constexpr uint32_t Codec_RowPitch(int32_t width, int32_t components, int32_t bits_per_component) {
  return CeilDiv(Codec_RowBytes(width, components, bits_per_component), 4) * 4;
}
