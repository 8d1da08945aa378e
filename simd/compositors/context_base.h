// What every compositor shares: the scratch block, and the passage of a row into planes and back.
//
// Pixels are split into a plane for each channel. A row of one byte a pixel is a plane already, and
// is worked on where it lies if the width is a multiple of 16; otherwise it is copied for padding.

#pragma once

#include <array>
#include <cstdint>

#include "core/memory/heap_array.h"
#include "simd/compositors/context.h"
#include "simd/compositors/kernels.h"
#include "simd/compositors/planes.h"
#include "simd/compositors/row_kind.h"

class CKVHAL_SIMDContext_Base : public CKVHAL_SIMDContext {
 public:
  bool Init(KV_BlendType blend, int32_t width, int32_t src_bytes, int32_t dest_bytes,
            void* transform) final;
  bool Release() final;

  bool SetupCompositeRect(const uint8_t* color, uint8_t* dest, uint8_t* dest_alpha, bool has_alpha,
                          uint8_t flag, int32_t alpha) final;
  bool SetupMaskRow(const uint8_t* mask, uint8_t* dest, const uint8_t* clip, uint8_t* dest_alpha,
                    int32_t gray, int32_t alpha, int32_t bit_offset, int32_t red, int32_t green,
                    int32_t blue) final;
  bool SetupPaletteRow(const uint8_t* src, uint8_t* dest, const uint8_t* clip, uint8_t* dest_alpha,
                       const uint8_t* src_alpha, const uint32_t* palette, int32_t bit_offset) final;
  bool SetupPaletteToGrayRow(const uint8_t* src, uint8_t* dest, const uint8_t* clip,
                             uint8_t* dest_alpha, const uint8_t* src_alpha, const uint8_t* grays,
                             int32_t bit_offset) final;
  bool SetupPaletteRowRgbByteOrder(const uint8_t* src, uint8_t* dest, const uint8_t* clip,
                                   const uint32_t* palette, int32_t bit_offset) final;
  bool SetupArgbRow(const uint8_t* src, uint8_t* dest, const uint8_t* clip, uint8_t* dest_alpha,
                    const uint8_t* src_alpha) final;
  bool SetupArgbToRgbRow(const uint8_t* src, uint8_t* dest, const uint8_t* clip,
                         const uint8_t* src_alpha) final;
  bool SetupRgbToArgbRow(const uint8_t* src, uint8_t* dest, const uint8_t* clip,
                         uint8_t* dest_alpha) final;
  bool SetupRowWithClip(const uint8_t* src, uint8_t* dest, const uint8_t* clip) final;
  bool SetupRow(const uint8_t* src, uint8_t* dest) final;
  bool SetupRgbToMaskRow(uint8_t* dest, const uint8_t* clip) final;

  bool OutputRowWithAlpha(uint8_t* dest, uint8_t* dest_alpha) final;
  bool OutputRow(uint8_t* dest) final;

 protected:
  explicit CKVHAL_SIMDContext_Base(simd::RowKind kind) : kind_(kind) {}

  bool RunKernel(simd::Kernel* kernel);

 private:
  // The arguments of any set-up operation.
  struct Row {
    const uint8_t* src = nullptr;
    uint8_t* dest = nullptr;
    const uint8_t* clip = nullptr;
    uint8_t* dest_alpha = nullptr;
    const uint8_t* src_alpha = nullptr;
    const uint32_t* palette = nullptr;
    const uint8_t* grays = nullptr;
    int32_t bit_offset = 0;
    std::array<uint8_t, 3> color = {};
    uint8_t color_alpha = 0;
    bool dest_is_opaque = false;
  };

  // The parts of the scratch block. Those that the kind never needs are null.
  struct OwnPlanes {
    std::array<uint8_t*, 3> src = {};
    uint8_t* src_alpha = nullptr;
    uint8_t* clip = nullptr;
    std::array<uint8_t*, 3> dest = {};
    uint8_t* dest_alpha = nullptr;  // Also the fourth byte of an opaque pixel.
    uint8_t* converted = nullptr;   // Source pixels of up to 4 bytes, before they are split.
  };

  bool AllocatePlanes();

  bool Load(simd::Setup operation, const Row& row);
  // The row itself, or a copy in `own`; null for null.
  template <typename Byte>
  Byte* AsPlane(Byte* row, uint8_t* own) const {
    if (!row || m_bInPlace) return row;
    return static_cast<Byte*>(KV_MemCopy(own, row, m_Width));
  }

  bool NeedsDestAlphaRow() const;
  void LoadSource(const Row& row);
  void LoadPixels(const uint8_t* src, const uint8_t* alpha_row, bool has_alpha);
  void LoadCmyk(const uint8_t* src);
  void SplitSource(const uint8_t* pixels, int pixel_bytes, uint8_t* fourth = nullptr);
  void LoadPalette(const Row& row);
  bool IsBarePalette(const Row& row) const;
  void PaintBarePalette(const Row& row);

  void LoadDest(const Row& row);
  simd::BytePlanes DestBytePlanes() const;
  bool Output(uint8_t* dest, uint8_t* dest_alpha);
  bool HasBothOutputs() const;

  const simd::RowKind kind_;

  int32_t m_Width = 0;
  int32_t m_PaddedWidth = 0;
  int32_t m_SrcBytesPerPixel = 0;
  int32_t m_DestBytesPerPixel = 0;
  KV_BlendType m_BlendType = KV_BlendType::kNormal;
  void* m_pColorTransform = nullptr;
  bool m_bInPlace = false;
  HeapArray<uint8_t> m_pScratch;
  OwnPlanes own_;
  bool initialised_ = false;

  // The row between its set-up and its output.
  bool row_in_planes_ = false;
  simd::Planes planes_;
  uint8_t* dest_alpha_row_ = nullptr;
};
