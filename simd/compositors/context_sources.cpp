// The source side of a compositor: each kind of source row, brought into planes.

#include <cstddef>

#include "core/numeric.h"
#include "graphics/dib/dib_format.h"
#include "simd/compositors/context_base.h"
#include "simd/rows/blend.h"
#include "simd/rows/color_conversion.h"

using simd::Source;

namespace {

// Calls `put(x, index)` for each pixel of a row of bits or of bytes.
template <typename Put>
void ForEachIndex(Source source, const uint8_t* row, int bit_offset, int width, Put put) {
  // Only kBytePalette is read as bytes. Any other source takes the bit branch, where bit_offset is
  // the position of the first pixel's bit; bytes ignore it.
  if (source == Source::kBytePalette) {
    for (ptrdiff_t x = 0; x < width; ++x) put(x, row[x]);
  } else {
    for (int x = 0; x < width; ++x) put(x, KV_GetBit(row, bit_offset + x));
  }
}

// The table needs an entry for each index the row can hold: two for bits, up to 256 for bytes.
void LookUpGrays(Source source, const uint8_t* row, int bit_offset, int width, const uint8_t* grays,
                 uint8_t* out) {
  ForEachIndex(source, row, bit_offset, width,
               [=](ptrdiff_t x, int index) { out[x] = grays[index]; });
}

}  // namespace

// Points the colour planes at this object's own buffers, then fills what the source kind supplies.
// For kAlphaRow, kByteMask and kBitMask only the alpha plane is loaded, so a kernel for them must
// not read the colour planes.
void CKVHAL_SIMDContext_Base::LoadSource(const Row& row) {
  planes_.src = {own_.src[0], own_.src[1], own_.src[2]};
  switch (kind_.source) {
    case Source::kArgb: return LoadPixels(row.src, row.src_alpha, /*has_alpha=*/true);
    case Source::kArgb32:
    case Source::kTranslatedArgb: return LoadPixels(row.src, nullptr, /*has_alpha=*/true);
    case Source::kRgb: return LoadPixels(row.src, nullptr, /*has_alpha=*/false);
    case Source::kCmyka:
      planes_.src_alpha = AsPlane(row.src_alpha, own_.src_alpha);
      return LoadCmyk(row.src);
    case Source::kBytePalette:
      planes_.src_alpha = AsPlane(row.src_alpha, own_.src_alpha);
      return LoadPalette(row);
    case Source::kBitPalette: return LoadPalette(row);
    case Source::kBitMask: {
      // A clear bit becomes 0 and a set bit kOpaque, with nothing between, which the
      // kTakesColorInMask backdrop depends on.
      constexpr uint8_t kCoverageOfBit[] = {0, simd::kOpaque};
      LookUpGrays(kind_.source, row.src, row.bit_offset, m_Width, kCoverageOfBit, own_.src_alpha);
      planes_.src_alpha = own_.src_alpha;
      return;
    }
    case Source::kAlphaRow:
    case Source::kByteMask: planes_.src_alpha = AsPlane(row.src, own_.src_alpha); return;
    case Source::kColor: return;
  }
}

// Gray kernels read only the first plane, so for a gray destination the three colours are reduced
// right after the split. A null `fourth` drops the fourth byte.
void CKVHAL_SIMDContext_Base::SplitSource(const uint8_t* pixels, int pixel_bytes, uint8_t* fourth) {
  const auto [blue, green, red] = own_.src;
  simd::SplitPixels(pixels, pixel_bytes, m_Width, {blue, green, red, fourth});
  if (kind_.onto_gray()) simd::ReduceToGray(blue, green, red, m_Width);
}

void CKVHAL_SIMDContext_Base::LoadPixels(const uint8_t* src, const uint8_t* alpha_row,
                                         bool has_alpha) {
  // A separate alpha row wins over alpha held in the pixels. This stays null when there is such a
  // row or when the pixels have no alpha.
  uint8_t* const split_alpha = has_alpha && !alpha_row ? own_.src_alpha : nullptr;
  planes_.src_alpha = alpha_row ? AsPlane(alpha_row, own_.src_alpha) : split_alpha;

  // Onto gray, having a transform is enough. Onto colour only kTranslatedArgb uses it, so a kArgb
  // row is split untranslated even when a transform is set.
  const bool translates =
      kind_.onto_gray() ? m_pColorTransform != nullptr : kind_.source == Source::kTranslatedArgb;
  if (!translates) return SplitSource(src, m_SrcBytesPerPixel, split_alpha);

  // Translation yields colour alone, so the alpha has to come from the original pixels.
  if (split_alpha)
    simd::SplitPixels(src, m_SrcBytesPerPixel, m_Width, {nullptr, nullptr, nullptr, split_alpha});
  const simd::SourceRow colors{src, m_SrcBytesPerPixel};
  if (kind_.onto_gray()) {
    simd::TranslateRgb(m_pColorTransform, own_.src[0], 1, colors, m_Width);
  } else {
    simd::TranslateRgb(m_pColorTransform, own_.converted, simd::kRgbBytes, colors, m_Width);
    SplitSource(own_.converted, simd::kRgbBytes);
  }
}

// With a transform the result goes straight into the first plane, the one gray kernels read.
// Without one, the row becomes RGB first and SplitSource does any reduction to gray.
void CKVHAL_SIMDContext_Base::LoadCmyk(const uint8_t* src) {
  if (m_pColorTransform) {
    simd::TranslateRow(m_pColorTransform, own_.src[0], src, m_Width);
  } else {
    SplitSource(simd::CmykRowToRgb(own_.converted, src, m_Width), simd::kRgbBytes);
  }
}

void CKVHAL_SIMDContext_Base::LoadPalette(const Row& row) {
  if (kind_.onto_gray())
    return LookUpGrays(kind_.source, row.src, row.bit_offset, m_Width, row.grays, own_.src[0]);
  ForEachIndex(kind_.source, row.src, row.bit_offset, m_Width,
               [out = own_.converted, palette = row.palette](ptrdiff_t x, int index) {
                 // Little-endian order puts blue first, as SplitPixels expects: 0xFF112233 is
                 // stored as 33 22 11 FF. The split below then drops the alpha byte.
                 StoreLE<uint32_t>(out + x * simd::kArgbBytes, palette[index]);
               });
  SplitSource(own_.converted, simd::kArgbBytes);
}

// Whether the row is palette entries that simply replace the destination.
bool CKVHAL_SIMDContext_Base::IsBarePalette(const Row& row) const {
  const bool opaque = kind_.source == Source::kBitPalette ||
                      (kind_.source == Source::kBytePalette && !row.src_alpha);
  // The palette kernels onto colour ignore the blend type, so it matters only onto gray.
  return opaque && !row.clip && (kind_.onto_color() || m_BlendType == KV_BlendType::kNormal);
}

void CKVHAL_SIMDContext_Base::PaintBarePalette(const Row& row) {
  if (kind_.may_have_alpha_row()) KV_MemSet(row.dest_alpha, simd::kOpaque, m_Width);
  if (kind_.onto_gray())
    return LookUpGrays(kind_.source, row.src, row.bit_offset, m_Width, row.grays, row.dest);
  // Blue and red swap ends around green: blue at 2 gives red at 0, and blue at 0 gives red at 2.
  const int step = m_DestBytesPerPixel, blue = kind_.red_first() ? 2 : 0;
  // In a four-byte pixel without alpha, the last byte is left as it was.
  const bool sets_alpha = kind_.has_dest_alpha() && step == simd::kArgbBytes;
  ForEachIndex(kind_.source, row.src, row.bit_offset, m_Width,
               [=, dest = row.dest, palette = row.palette](ptrdiff_t x, int index) {
                 const KV_ArgbParts color = KV_SplitArgb(palette[index]);
                 uint8_t* const pixel = dest + x * step;
                 pixel[blue] = static_cast<uint8_t>(color.blue);
                 pixel[1] = static_cast<uint8_t>(color.green);
                 pixel[2 - blue] = static_cast<uint8_t>(color.red);
                 if (sets_alpha) pixel[3] = simd::kOpaque;
               });
}
