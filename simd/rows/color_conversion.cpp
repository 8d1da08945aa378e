/*
 * Recodes a source row for compositing, through an ICC transform or a CMYK converter. Every
 * transform call goes through TranslateRow, which takes packed pixels. Alpha bypasses the
 * transform: TranslateRgb hands on the source's alpha pointer, and TranslateToArgb weaves the
 * bytes in afterwards.
 */
#include "simd/rows/color_conversion.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "codec/icc/icc_interface.h"
#include "codec/module_manager.h"
#include "core/numeric.h"
#include "graphics/dib/cmyk.h"
#include "graphics/graphics_module.h"

namespace simd {

const uint8_t* TranslateRow(void* transform, uint8_t* out, const uint8_t* source, int width) {
  ICodec_IccModule* icc = KV_GetGraphicsModule()->codec_module_manager()->GetIccModule();
  icc->TranslateScanline(transform, out, source, width);
  return out;
}

SourceRow TranslateRgb(void* transform, uint8_t* out, int out_bytes, SourceRow source, int width) {
  if (source.step == kRgbBytes) {
    TranslateRow(transform, out, source.pixels, width);
  } else {
    // A transform reads 3-byte pixels. Packing them a run at a time saves a call for each.
    constexpr ptrdiff_t kRun = 256;
    uint8_t packed[kRun * kRgbBytes];
    for (ptrdiff_t start = 0; start < width; start += kRun) {
      // The last run may be shorter: a width of 600 gives runs of 256, 256 and 88.
      const ptrdiff_t count = std::min(kRun, width - start);
      for (ptrdiff_t x = 0; x < count; ++x)
        std::memcpy(packed + x * kRgbBytes, source.pixels + (start + x) * source.step, kRgbBytes);
      TranslateRow(transform, out + start * out_bytes, packed, static_cast<int>(count));
    }
  }
  // The alpha still points into the source row, which must therefore outlive the result.
  return {out, out_bytes, source.alpha, source.alpha_step};
}

void TranslateToArgb(void* transform, uint8_t* out, SourceRow source, int width) {
  TranslateRgb(transform, out, kRgbBytes, source, width);
  // From the right, so that no pixel is overwritten before it has moved.
  for (ptrdiff_t x = ptrdiff_t{width} - 1; x >= 0; --x) {
    const uint8_t* color = out + x * kRgbBytes;
    // Copied aside first, since old and new places overlap for small x: pixel 1 moves from bytes
    // 3-5 to 4-7.
    const uint8_t pixel[] = {color[0], color[1], color[2], source.alpha[x * source.alpha_step]};
    std::memcpy(out + x * kArgbBytes, pixel, sizeof pixel);
  }
}

const uint8_t* CmykRowToRgb(uint8_t* out, const uint8_t* source, int width) {
  CKV_CmykConverter converter;
  for (ptrdiff_t x = 0; x < width; ++x) {
    const uint32_t argb = converter.ToArgb(LoadBE<uint32_t>(source + x * kCmykBytes));
    // Takes the low three bytes, first in little-endian memory, and drops the top one.
    std::memcpy(out + x * kRgbBytes, &argb, kRgbBytes);
  }
  return out;
}

}  // namespace simd
