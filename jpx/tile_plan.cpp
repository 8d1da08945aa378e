#include "jpx/tile_plan.h"

#include <algorithm>
#include <bit>

#include "jpx/dequantisation.h"

namespace {

using jpx::SampleFormat;

// What 16-bit samples have room for. Each 9/7 level scales the bands below it up by K squared.
constexpr int kMaxNarrowReversibleBits = 13;
constexpr int kMaxNarrowIrreversibleBits = 16;
constexpr int kMaxNarrowIrreversibleLevels = 7;

int LevelsToDrop(const JpxLib_Handle& handle, int levels) {
  const int halvings = std::countr_zero(static_cast<uint64_t>(handle.options.scale.down));
  // Palette indices cannot be filtered.
  if (halvings == 0 || handle.info.palette.present()) return 0;
  const auto& components = handle.codestream.components;
  const bool bilevel =
      components.size() == 1 && components[0].depth == 1 && !components[0].is_signed;
  // The low band of a bilevel image is bilevel too; averaging at the output gives it shades.
  if (bilevel && handle.options.expand_one_bit)
    return std::max(0, std::min(halvings - 2, levels - 1));
  return std::min(halvings, levels);
}

bool NeedsWideSamples(const JpxLib_TileComponent& component, bool reversible, int planes) {
  if (reversible) return planes > kMaxNarrowReversibleBits;
  return planes > kMaxNarrowIrreversibleBits ||
         component.decoded_levels > kMaxNarrowIrreversibleLevels;
}

// Components whose rows are combined must agree in size and format.
// `planes` gives the largest Mb of each component.
template <typename Planes>
void PlanTogether(const JpxLib_Handle& handle, std::span<JpxLib_TileComponent> components,
                  bool reversible, Planes planes) {
  int dropped = jpx::kMaxLevels;
  for (const JpxLib_TileComponent& component : components)
    dropped = std::min(dropped, LevelsToDrop(handle, component.levels));
  bool wide = handle.options.wide_samples;
  for (size_t c = 0; c < components.size(); ++c) {
    JpxLib_TileComponent& component = components[c];
    component.decoded_levels = component.levels - dropped;
    component.reduction = int64_t{1} << dropped;
    component.remaining_reduction = handle.options.scale.down >> dropped;
    component.reduce_by_picking = handle.info.palette.present();
    // Resolution r holds the area halved levels - r times.
    component.decoded_area = component.area.Subsample(component.reduction);
    wide |= NeedsWideSamples(component, reversible, planes(c));
  }
  for (JpxLib_TileComponent& component : components) {
    component.format = reversible ? (wide ? SampleFormat::kInt32 : SampleFormat::kInt16)
                                  : (wide ? SampleFormat::kFloat : SampleFormat::kFixed16);
  }
}

}  // namespace

void JpxLib_PlanTile(const JpxLib_Handle& handle, JpxLib_Tile& tile) {
  const JpxLib_Codestream& codestream = handle.codestream;
  const std::span<const jpx::ComponentStyle> styles = codestream.StylesOf(tile);
  for (size_t c = 0; c < styles.size();) {
    const size_t count = c == 0 && tile.style.component_transform ? jpx::kTransformedComponents : 1;
    const auto planes = [&](size_t i) {
      const size_t own = c + i;
      return tile.own_styles.empty()
                 ? codestream.magnitude_bits[own]
                 : JpxLib_MaxBandBitPlanes(styles[own].quantization, styles[own].coding.levels);
    };
    PlanTogether(handle, std::span(tile.components).subspan(c, count), styles[c].coding.reversible,
                 planes);
    c += count;
  }
}
