// Every entry of the dispatch tables in every layout of its rows, and sample rows to run it on.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/blend_type.h"
#include "simd/compositors/context.h"

namespace simd_test {

using Bytes = std::vector<uint8_t>;

std::vector<KV_BlendType> DefinedBlendTypes();

// Noise in which a quarter of the bytes are 0 and a quarter 255.
Bytes Levels(size_t size, uint32_t seed);

// Little CMS transforms, made on first use along with the modules that they need.
struct Transforms {
  void* rgb_to_rgb;
  void* rgb_to_cmyk;
  void* rgb_to_gray;
  void* cmyk_to_rgb;
  void* cmyk_to_cmyk;
  void* cmyk_to_gray;
};
const Transforms& SampleTransforms();

// One pixel through a transform. Four bytes are answered, whatever it writes.
Bytes TranslatePixel(void* transform, const uint8_t* pixel);

// Indices of KVHAL_g_CompositorFactories.
enum Factory {
  kNoCompositor = -1,
  kArgb2Argb = 0,
  kCmyka2Mask,
  kArgb2Mask,
  kRgba2Mask,
  kRgb2Mask,
  kRgb2ArgbBlend,
  kRgb2ArgbBlendClip,
  kUnusedFactory,
  kArgb2Rgb,
  kRgb2ArgbClip,
  kArgb2RgbBlend,
  kRgb2RgbBlend,
  kRgb2RgbBlendClip,
  kRgb2RgbClip,
  kArgb2ArgbTransform,
  kArgb2RgbBlendTransform,
  kArgb2RgbTransform,
  kArgb2ArgbRedFirst,
  kRgb2ArgbBlendRedFirst,
  kArgb2RgbBlendRedFirst,
  kRgb2RgbBlendRedFirst,
  kArgb2RgbRedFirst,
  kRgb2ArgbBlendClipRedFirst,
  kRgb2RgbBlendClipRedFirst,
  kRgb2ArgbClipRedFirst,
  kRgb2RgbClipRedFirst,
  kArgb2Graya,
  kArgb2Gray,
  kRgb2Graya,
  kRgb2Gray,
  kCmyka2Graya,
  kCmyka2Gray,
  kBitMask2Graya,
  kBitMask2Gray,
  kBitMask2Mask,
  kBitMask2Argb,
  kBitMask2ArgbRedFirst,
  kBitMask2Rgb,
  kBitMask2RgbRedFirst,
  kByteMask2Mask,
  kByteMask2Graya,
  kByteMask2Gray,
  kByteMask2Argb,
  kByteMask2Rgba,
  kByteMask2ArgbRedFirst,
  kByteMask2Rgb,
  kByteMask2RgbRedFirst,
  kRect,
  k1bpp2Graya,
  k1bpp2Gray,
  k1bpp2Argb,
  k1bpp2ArgbRedFirst,
  k1bpp2Rgba,
  k1bpp2Rgb,
  k1bpp2RgbRedFirst,
  k8bpp2Graya,
  k8bpp2Gray,
  k8bpp2Argb,
  k8bpp2ArgbRedFirst,
  k8bpp2Rgba,
  k8bpp2Rgb,
  k8bpp2RgbRedFirst,
  kFactoryCount,
};

// Null if it cannot be made or initialised.
std::unique_ptr<CKVHAL_SIMDContext> NewCompositor(Factory factory, KV_BlendType blend, int width,
                                                  int src_bytes, int dest_bytes,
                                                  void* transform = nullptr);

enum class Table {
  kRedFirst,
  kRgb,
  kRgbTransform,
  kRgb2Cmyk,
  kCmyk2Rgb,
  kCmyk,
  kCmyk2RgbTransform,
  kCmykTransform,
  kNcomp,
  kPalette
};

enum class Alpha { kNone, kInPixel, kRow };

struct Layout {
  int bytes;
  Alpha alpha = Alpha::kNone;
};

// Each buffer has exactly the size that is needed, and is empty if the row is absent.
struct Rows {
  int width = 0;
  Bytes src, src_alpha, clip, dest, dest_alpha, scratch;
  std::vector<uint32_t> palette;
};

template <typename Buffer>
auto* OrNull(Buffer& buffer) {
  return buffer.empty() ? nullptr : buffer.data();
}

struct RowCase {
  static constexpr int kBitOffset = 5;

  Table table;
  Layout src;
  Layout dest;
  bool blends = false;
  bool clipped = false;
  bool one_bit = false;       // For kPalette.
  bool cmyk_palette = false;  // Likewise.

  std::string Name() const;
  bool onto_ink() const;
  void* transform() const;

  // kNoCompositor where the dispatcher has no SIMD road.
  Factory factory() const;
  std::unique_ptr<CKVHAL_SIMDContext> NewCompositor(KV_BlendType blend, int width) const;

  Rows MakeRows(int width, uint32_t seed) const;
  void Dispatch(Rows& rows, KV_BlendType blend, CKVHAL_SIMDContext* context, bool use_simd) const;
};

std::vector<RowCase> AllRowCases();

}  // namespace simd_test
