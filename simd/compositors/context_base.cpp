// The life of a compositor, and its destination side. The source side is in context_sources.cpp.

#include "simd/compositors/context_base.h"

#include <cstddef>
#include <limits>
#include <utility>

#include "simd/compositors/primitives.h"
#include "simd/rows/blend.h"
#include "simd/rows/row_loop.h"

using simd::Dest;
using simd::Setup;
using simd::Source;

namespace {

constexpr KV_BlendType kNoBlend{-1};

constexpr uint32_t kBlackAndWhite[] = {0x000000, 0xFFFFFF};

constexpr auto kGrayRamp = [] {
  std::array<uint32_t, 256> ramp = {};
  for (uint32_t level = 0; level < ramp.size(); ++level) ramp[level] = level * 0x010101;
  return ramp;
}();

// The size of a pixel, where `given` is what the caller says; 0 if that cannot be.
int CheckedPixelBytes(int given) {
  return given == simd::kRgbBytes || given == simd::kArgbBytes ? given : 0;
}

int SourceBytes(simd::RowKind kind, int given) {
  switch (kind.source) {
    // The gray compositors read ARGB sources as 4-byte pixels only.
    case Source::kArgb:
      return kind.onto_gray() && given != simd::kArgbBytes ? 0 : CheckedPixelBytes(given);
    case Source::kRgb: return CheckedPixelBytes(given);
    case Source::kArgb32:
    case Source::kTranslatedArgb:
    case Source::kCmyka: return simd::kArgbBytes;
    default: return 1;
  }
}

int DestBytes(simd::RowKind kind, int given) {
  switch (kind.dest) {
    case Dest::kArgb32:
    case Dest::kArgb32RedFirst: return simd::kArgbBytes;
    case Dest::kRgba: return simd::kRgbBytes;
    default: return kind.onto_color() ? CheckedPixelBytes(given) : 1;
  }
}

// The source planes that the set-up computes in the scratch block, whatever the width.
struct SourceNeeds {
  int channels = 0;
  bool alpha = false;
  bool converted = false;
};

SourceNeeds NeedsOf(simd::RowKind kind) {
  const int channels = kind.dest == Dest::kMask ? 0 : 3;
  switch (kind.source) {
    case Source::kArgb:
    case Source::kArgb32: return {.channels = channels, .alpha = true};
    case Source::kTranslatedArgb: return {.channels = channels, .alpha = true, .converted = true};
    case Source::kRgb: return {.channels = channels};
    case Source::kCmyka: return {.channels = channels, .converted = true};
    case Source::kBitPalette:
    case Source::kBytePalette:
      return {.channels = kind.onto_gray() ? 1 : channels, .converted = kind.onto_color()};
    case Source::kBitMask: return {.alpha = true};
    default: return {};
  }
}

}  // namespace

bool CKVHAL_SIMDContext_Base::Init(KV_BlendType blend, int32_t width, int32_t src_bytes,
                                   int32_t dest_bytes, void* transform) {
  Release();
  constexpr int32_t kPadding = simd::kGroupPixels - 1;
  if (width < 0 || width > std::numeric_limits<int32_t>::max() - kPadding) return false;
  m_Width = width;
  m_PaddedWidth = (width + kPadding) & ~kPadding;
  m_bInPlace = m_PaddedWidth == width;
  m_SrcBytesPerPixel = SourceBytes(kind_, src_bytes);
  m_DestBytesPerPixel = DestBytes(kind_, dest_bytes);
  m_BlendType = kind_.ignores == simd::Ignores::kBlendType ? kNoBlend : blend;
  m_pColorTransform = transform;
  initialised_ = m_SrcBytesPerPixel != 0 && m_DestBytesPerPixel != 0 && AllocatePlanes();
  return initialised_;
}

bool CKVHAL_SIMDContext_Base::AllocatePlanes() {
  const SourceNeeds source = NeedsOf(kind_);
  const bool copies = !m_bInPlace, color = kind_.onto_color();
  const std::pair<uint8_t*&, size_t> parts[] = {
      {own_.src[0], source.channels > 0},
      {own_.src[1], source.channels > 1},
      {own_.src[2], source.channels > 2},
      {own_.src_alpha, source.alpha || copies},
      {own_.clip, copies},
      {own_.dest[0], color || copies},
      {own_.dest[1], color},
      {own_.dest[2], color},
      {own_.dest_alpha, color || copies},
      {own_.converted, source.converted ? simd::kArgbBytes : 0},
  };
  size_t size = 0;
  for (const auto& [plane, bytes] : parts) size += bytes * m_PaddedWidth;
  // Zero-filled: the kernels read the padding too, and their shortcuts look at whole groups.
  if (!m_pScratch.Allocate(size)) return false;
  uint8_t* next = m_pScratch.data();
  for (const auto& [plane, bytes] : parts) {
    if (bytes != 0) plane = std::exchange(next, next + bytes * m_PaddedWidth);
  }
  return true;
}

bool CKVHAL_SIMDContext_Base::Release() {
  m_pScratch.Reset();
  m_pColorTransform = nullptr;
  own_ = {};
  initialised_ = row_in_planes_ = false;
  return true;
}

bool CKVHAL_SIMDContext_Base::SetupCompositeRect(const uint8_t* color, uint8_t* dest,
                                                 uint8_t* dest_alpha, bool has_alpha,
                                                 uint8_t /*flag*/, int32_t alpha) {
  return Load(Setup::kCompositeRect, {.dest = dest,
                                      .dest_alpha = dest_alpha,
                                      .color = {color[0], color[1], color[2]},
                                      .color_alpha = static_cast<uint8_t>(alpha),
                                      .dest_is_opaque = !has_alpha});
}

bool CKVHAL_SIMDContext_Base::SetupMaskRow(const uint8_t* mask, uint8_t* dest, const uint8_t* clip,
                                           uint8_t* dest_alpha, int32_t gray, int32_t alpha,
                                           int32_t bit_offset, int32_t red, int32_t green,
                                           int32_t blue) {
  const auto byte = [](int32_t value) { return static_cast<uint8_t>(value); };
  return Load(Setup::kMaskRow,
              {.src = mask,
               .dest = dest,
               .clip = clip,
               .dest_alpha = dest_alpha,
               .bit_offset = bit_offset,
               .color = {byte(kind_.onto_gray() ? gray : blue), byte(green), byte(red)},
               .color_alpha = byte(alpha)});
}

bool CKVHAL_SIMDContext_Base::SetupPaletteRow(const uint8_t* src, uint8_t* dest,
                                              const uint8_t* clip, uint8_t* dest_alpha,
                                              const uint8_t* src_alpha, const uint32_t* palette,
                                              int32_t bit_offset) {
  return Load(Setup::kPaletteRow, {.src = src,
                                   .dest = dest,
                                   .clip = clip,
                                   .dest_alpha = dest_alpha,
                                   .src_alpha = src_alpha,
                                   .palette = palette,
                                   .bit_offset = bit_offset});
}

bool CKVHAL_SIMDContext_Base::SetupPaletteToGrayRow(const uint8_t* src, uint8_t* dest,
                                                    const uint8_t* clip, uint8_t* dest_alpha,
                                                    const uint8_t* src_alpha, const uint8_t* grays,
                                                    int32_t bit_offset) {
  return Load(Setup::kPaletteToGrayRow, {.src = src,
                                         .dest = dest,
                                         .clip = clip,
                                         .dest_alpha = dest_alpha,
                                         .src_alpha = src_alpha,
                                         .grays = grays,
                                         .bit_offset = bit_offset});
}

bool CKVHAL_SIMDContext_Base::SetupPaletteRowRgbByteOrder(const uint8_t* src, uint8_t* dest,
                                                          const uint8_t* clip,
                                                          const uint32_t* palette,
                                                          int32_t bit_offset) {
  if (!palette) palette = kind_.source == Source::kBitPalette ? kBlackAndWhite : kGrayRamp.data();
  return Load(
      Setup::kPaletteRowRgbByteOrder,
      {.src = src, .dest = dest, .clip = clip, .palette = palette, .bit_offset = bit_offset});
}

bool CKVHAL_SIMDContext_Base::SetupArgbRow(const uint8_t* src, uint8_t* dest, const uint8_t* clip,
                                           uint8_t* dest_alpha, const uint8_t* src_alpha) {
  return Load(
      Setup::kArgbRow,
      {.src = src, .dest = dest, .clip = clip, .dest_alpha = dest_alpha, .src_alpha = src_alpha});
}

bool CKVHAL_SIMDContext_Base::SetupArgbToRgbRow(const uint8_t* src, uint8_t* dest,
                                                const uint8_t* clip, const uint8_t* src_alpha) {
  return Load(Setup::kArgbToRgbRow,
              {.src = src, .dest = dest, .clip = clip, .src_alpha = src_alpha});
}

bool CKVHAL_SIMDContext_Base::SetupRgbToArgbRow(const uint8_t* src, uint8_t* dest,
                                                const uint8_t* clip, uint8_t* dest_alpha) {
  return Load(Setup::kRgbToArgbRow,
              {.src = src, .dest = dest, .clip = clip, .dest_alpha = dest_alpha});
}

bool CKVHAL_SIMDContext_Base::SetupRowWithClip(const uint8_t* src, uint8_t* dest,
                                               const uint8_t* clip) {
  return Load(Setup::kRowWithClip, {.src = src, .dest = dest, .clip = clip});
}

bool CKVHAL_SIMDContext_Base::SetupRow(const uint8_t* src, uint8_t* dest) {
  return Load(Setup::kRow, {.src = src, .dest = dest});
}

bool CKVHAL_SIMDContext_Base::SetupRgbToMaskRow(uint8_t* dest, const uint8_t* clip) {
  return Load(Setup::kRgbToMaskRow, {.dest = dest, .clip = clip});
}

bool CKVHAL_SIMDContext_Base::Load(Setup operation, const Row& row) {
  if (operation != kind_.setup || !initialised_) return false;
  row_in_planes_ = false;
  if (m_Width == 0) return true;
  // 3-byte pixels keep their alpha in a row of its own: without it the row has no coverage.
  const bool alpha_in_a_row =
      kind_.source == Source::kArgb && m_SrcBytesPerPixel == simd::kRgbBytes;
  if (alpha_in_a_row && !row.src_alpha) return false;
  if (NeedsDestAlphaRow() && !row.dest_alpha) return false;
  if (IsBarePalette(row)) {
    PaintBarePalette(row);
    return true;
  }
  planes_ = {.color = row.color, .color_alpha = row.color_alpha};
  if (kind_.ignores != simd::Ignores::kClip) planes_.clip = AsPlane(row.clip, own_.clip);
  LoadSource(row);
  LoadDest(row);
  row_in_planes_ = true;
  return true;
}

// The destinations whose kernels read and write an alpha row beside 3-byte or gray pixels.
bool CKVHAL_SIMDContext_Base::NeedsDestAlphaRow() const {
  const bool in_a_row =
      kind_.dest == Dest::kArgb || kind_.dest == Dest::kRgba || kind_.dest == Dest::kGraya;
  return in_a_row && m_DestBytesPerPixel != simd::kArgbBytes;
}

simd::BytePlanes CKVHAL_SIMDContext_Base::DestBytePlanes() const {
  const auto [blue, green, red] = own_.dest;
  if (kind_.red_first()) return {red, green, blue, own_.dest_alpha};
  return {blue, green, red, own_.dest_alpha};
}

void CKVHAL_SIMDContext_Base::LoadDest(const Row& row) {
  if (kind_.dest == Dest::kMask) {
    planes_.dest_alpha = AsPlane(row.dest, own_.dest_alpha);
    return;
  }
  if (kind_.onto_gray()) {
    planes_.dest[0] = AsPlane(row.dest, own_.dest[0]);
  } else {
    simd::SplitPixels(row.dest, m_DestBytesPerPixel, m_Width, DestBytePlanes());
    planes_.dest = own_.dest;
  }

  const bool has_alpha = kind_.has_dest_alpha() && !row.dest_is_opaque;
  const bool has_fourth_byte = m_DestBytesPerPixel == simd::kArgbBytes;
  dest_alpha_row_ = has_alpha && !has_fourth_byte ? row.dest_alpha : nullptr;
  if (has_alpha) {
    planes_.dest_alpha =
        has_fourth_byte ? own_.dest_alpha : AsPlane(row.dest_alpha, own_.dest_alpha);
  } else if (row.dest_is_opaque && has_fourth_byte) {
    KV_MemSet(own_.dest_alpha, simd::kOpaque, m_Width);
  }
}

bool CKVHAL_SIMDContext_Base::RunKernel(simd::Kernel* kernel) {
  return initialised_ && (!row_in_planes_ || kernel(planes_, m_PaddedWidth, m_BlendType));
}

bool CKVHAL_SIMDContext_Base::HasBothOutputs() const {
  return kind_.source == Source::kBitPalette && kind_.onto_color() && kind_.has_dest_alpha();
}

bool CKVHAL_SIMDContext_Base::OutputRowWithAlpha(uint8_t* dest, uint8_t* dest_alpha) {
  return (kind_.may_have_alpha_row() || HasBothOutputs()) && Output(dest, dest_alpha);
}

bool CKVHAL_SIMDContext_Base::OutputRow(uint8_t* dest) {
  return (!kind_.may_have_alpha_row() || HasBothOutputs()) && Output(dest, dest_alpha_row_);
}

bool CKVHAL_SIMDContext_Base::Output(uint8_t* dest, uint8_t* dest_alpha) {
  if (!std::exchange(row_in_planes_, false)) return initialised_;
  if (kind_.onto_color()) simd::MergePixels(dest, m_DestBytesPerPixel, m_Width, DestBytePlanes());
  if (m_bInPlace) return true;
  if (kind_.onto_gray()) KV_MemCopy(dest, own_.dest[0], m_Width);
  if (kind_.dest == Dest::kMask) KV_MemCopy(dest, own_.dest_alpha, m_Width);
  if (dest_alpha_row_) KV_MemCopy(dest_alpha, own_.dest_alpha, m_Width);
  return true;
}
