/*
 * Composites a row of pixels in place, with one template loop built for each mix of colour model,
 * pixel source, blend and alpha handling. CompositeRow and CompositePaletteRow turn the row
 * descriptions into a Job, a source and a blend, and the helpers below pick the matching
 * CompositePixels. There a pixel's coverage is found, the destination alpha is updated and the
 * coverage becomes a weight, by which the colour is then copied or blended. CopyRow bypasses all
 * of this.
 */
#include "simd/rows/row_loop.h"

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "core/memory/memory.h"
#include "core/numeric.h"
#include "graphics/dib/dib_format.h"
#include "simd/rows/blend.h"

namespace simd {
namespace {

// Colour models. `Place` finds a channel of the source in the destination pixel.

struct Light {
  static constexpr int channels = kRgbBytes;
  bool red_first = false;

  // Channel 0 is blue, so with red first it goes to byte 2, and channel 2 goes to byte 0.
  int Place(int channel) const { return red_first ? 2 - channel : channel; }
  static int AsLight(int value) { return value; }
  void BlendWhole(KV_BlendType type, const uint8_t* source, const uint8_t* dest,
                  int32_t* out) const {
    const uint8_t backdrop[] = {dest[Place(0)], dest[Place(1)], dest[Place(2)]};
    KVDIB_NonSeparableBlend(type, source, backdrop, out);
  }
};

struct Ink {
  int channels = kCmykBytes;

  static int Place(int channel) { return channel; }
  // ISO 32000, 11.3.4: subtractive colours are blended as their complements.
  static int AsLight(int value) { return 255 - value; }
  static void BlendWhole(KV_BlendType type, const uint8_t* source, const uint8_t* dest,
                         int32_t* out) {
    KVDIB_NonSeparableBlendCmyk(type, source, dest, out);
  }
};

// Blends. `Begin` sees each pixel before any of its channels is written.

template <KV_BlendType kType, typename Model>
struct Separable {
  void Begin(Model, const uint8_t*, const uint8_t*) {}
  // Under darken, ink 200 over ink 50 becomes light 55 against 205; 55 wins and turns back into
  // ink 200.
  int Channel(int, int backdrop, int source) const {
    return Model::AsLight(
        KVDIB_SeparableBlend(kType, Model::AsLight(backdrop), Model::AsLight(source)));
  }
};

template <typename Model>
using Normal = Separable<KV_BlendType::kNormal, Model>;

template <typename Model>
struct NonSeparable {
  KV_BlendType type;
  int32_t result[kCmykBytes] = {};

  // The result depends on all channels of the backdrop, so it is worked out whole before the loop
  // overwrites the first one.
  void Begin(Model model, const uint8_t* source, const uint8_t* dest) {
    model.BlendWhole(type, source, dest, result);
  }
  int Channel(int channel, int, int) const { return result[channel]; }
};

// Sources answer the bytes of pixel `x`.

struct DirectSource {
  const uint8_t* pixels;
  ptrdiff_t step;

  const uint8_t* Pixel(int x) const { return pixels + x * step; }
};

template <int kBits, typename Model>
struct IndexedSource {
  PaletteRow row;
  // Each call to Pixel overwrites this, so the pointer it returns is good for one pixel only.
  uint8_t entry[sizeof(uint32_t)] = {};

  const uint8_t* Pixel(int x) {
    const int index = kBits == 1 ? KV_GetBit(row.indices, row.bit_offset + x) : row.indices[x];
    if constexpr (std::is_same_v<Model, Ink>) {
      StoreBE<uint32_t>(entry, row.palette[index]);
    } else {
      // 0x00112233 becomes 0x33, 0x22, 0x11, 0: blue first, as in a direct source.
      StoreLE<uint32_t>(entry, row.palette[index]);
    }
    return entry;
  }
};

struct Coverage {
  const uint8_t* alpha;
  ptrdiff_t alpha_step;
  const uint8_t* clip;

  int At(int x) const {
    const int source_alpha = alpha ? alpha[x * alpha_step] : kOpaque;
    return clip ? Div255(source_alpha * clip[x]) : source_alpha;
  }
};

template <typename Model>
struct Job {
  Model model;
  DestRow dest;
  Coverage coverage;
  int width;
  EmptyPixel empty;
};

// The job is taken by value because writes through a uint8_t pointer may alias a referenced one,
// and its fields would then have to be reloaded for each pixel.
template <bool kDestAlpha, typename Model, typename Source, typename Blend>
void CompositePixels(const Job<Model> job, Source source, Blend blend) {
  constexpr bool kNormal = std::is_same_v<Blend, Normal<Model>>;
  const Model model = job.model;
  for (int x = 0; x < job.width; ++x) {
    const int coverage = job.coverage.At(x);
    int backdrop_alpha = kOpaque;
    int weight = coverage;
    if constexpr (kDestAlpha) {
      uint8_t& alpha = job.dest.alpha[ptrdiff_t{x} * job.dest.alpha_step];
      backdrop_alpha = alpha;
      alpha = static_cast<uint8_t>(Union(backdrop_alpha, coverage));
      if (backdrop_alpha == 0) {
        // The colour under alpha 0 must not tint the result, so the source replaces it whole,
        // however low the coverage.
        if (coverage != 0 || job.empty == EmptyPixel::kTakesColor) weight = kOpaque;
      } else if (coverage != 0 && alpha != kOpaque) {
        // Old alpha 85 under coverage 102 unites to 85 + 102 - 34 = 153, so the source's share of
        // the colour is 102 * 255 / 153 = 170.
        weight = coverage * kOpaque / alpha;
      }
    }
    if (weight == 0) continue;

    const uint8_t* const from = source.Pixel(x);
    uint8_t* const to = job.dest.pixels + ptrdiff_t{x} * job.dest.step;
    // Under the normal blend, full weight leaves nothing of the old colour. Other blends still
    // need the backdrop at full weight, so they copy only over an empty one.
    if (kNormal ? weight == kOpaque : backdrop_alpha == 0) {
#pragma GCC unroll 3
      for (int c = 0; c < model.channels; ++c) to[model.Place(c)] = from[c];
      continue;
    }
    blend.Begin(model, from, to);
#pragma GCC unroll 3
    for (int c = 0; c < model.channels; ++c) {
      uint8_t& backdrop = to[model.Place(c)];
      int color = blend.Channel(c, backdrop, from[c]);
      // The blend result counts only as far as the backdrop was opaque; the rest is plain source.
      // Under normal the two are equal, so the step is left out.
      if constexpr (kDestAlpha && !kNormal) color = Mix(from[c], color, backdrop_alpha);
      backdrop = static_cast<uint8_t>(Mix(backdrop, color, weight));
    }
  }
}

template <typename Model, typename Source, typename Blend>
void Composite(const Job<Model>& job, Source source, Blend blend) {
  if (job.dest.alpha) return CompositePixels<true>(job, source, blend);
  CompositePixels<false>(job, source, blend);
}

template <KV_BlendType kType, typename Model>
void CompositeSeparable(const Job<Model>& job, DirectSource source) {
  Composite(job, source, Separable<kType, Model>());
}

template <typename Model, int... kTypes>
constexpr auto SeparableLoops(std::integer_sequence<int, kTypes...>) {
  return std::array{&CompositeSeparable<KV_BlendType{kTypes}, Model>...};
}

template <typename Model>
void CompositeDirect(const Job<Model>& job, DirectSource source, KV_BlendType blend) {
  if (!KV_IsSeparableBlend(blend)) return Composite(job, source, NonSeparable<Model>{blend});
  static constexpr auto kLoops =
      SeparableLoops<Model>(std::make_integer_sequence<int, kSeparableBlendCount>());
  const auto index = static_cast<size_t>(blend);
  // A type past the table, or a negative one made huge by the cast, falls back to slot 0.
  kLoops[index < kLoops.size() ? index : 0](job, source);
}

template <typename Model>
void CompositeIndexed(const Job<Model>& job, PaletteRow row) {
  if (row.bits == 1) return Composite(job, IndexedSource<1, Model>{row}, Normal<Model>());
  Composite(job, IndexedSource<8, Model>{row}, Normal<Model>());
}

}  // namespace

void CompositeRow(Colorants colorants, DestRow dest, SourceRow source, int width,
                  KV_BlendType blend, const uint8_t* clip, EmptyPixel empty) {
  const Coverage coverage{source.alpha, source.alpha_step, clip};
  const DirectSource pixels{source.pixels, source.step};
  if (colorants == Colorants::kBgr || colorants == Colorants::kRgb) {
    const Light light{.red_first = colorants == Colorants::kRgb};
    CompositeDirect<Light>({light, dest, coverage, width, empty}, pixels, blend);
  } else if (colorants == Colorants::kCmyk || KV_IsSeparableBlend(blend)) {
    // The pixel step doubles as the number of channels. A non-separable blend on kInks reaches
    // neither branch, since its result array holds four channels.
    CompositeDirect<Ink>({{dest.step}, dest, coverage, width, empty}, pixels, blend);
  }
}

void CompositePaletteRow(Colorants colorants, DestRow dest, PaletteRow source, int width,
                         const uint8_t* clip) {
  const Coverage coverage{source.alpha, 1, clip};
  // Only a source with its own alpha row gives its colour to empty pixels at coverage 0.
  const EmptyPixel empty = source.alpha ? EmptyPixel::kTakesColor : EmptyPixel::kKeepsColor;
  if (colorants == Colorants::kCmyk) {
    CompositeIndexed<Ink>({{}, dest, coverage, width, empty}, source);
  } else {
    CompositeIndexed<Light>({{}, dest, coverage, width, empty}, source);
  }
}

void CopyRow(uint8_t* dest, const uint8_t* source, int width, int pixel_bytes,
             uint8_t* dest_alpha) {
  // This must come before the cast below, which would turn a negative width into a huge size.
  if (width <= 0) return;
  KV_MemCopy(dest, source, static_cast<size_t>(width) * pixel_bytes);
  if (dest_alpha) KV_MemSetByte(dest_alpha, kOpaque, width);
}

}  // namespace simd
