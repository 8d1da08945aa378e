#include "jpx/wavelet.h"

#include <array>

#include "jpx/lifting.h"

namespace {

using jpx::Area;
using jpx::Range;
using jpx::SampleFormat;

// A step works on two new rows and on as many old ones as there are lifting steps.
constexpr int RingRows(SampleFormat format) { return jpx::LiftingSteps(format) + 2; }

struct LevelExtent {
  Area wanted;
  Area window;
};
using LevelExtents = std::array<LevelExtent, jpx::kMaxLevels + 1>;

// Works out what each level must make, from the top down.
void JpxLib_LevelExtents(SampleFormat format, const JpxLib_TileComponent& component, Area wanted,
                         LevelExtents& extents) {
  for (int r = component.decoded_levels; r >= 0; --r) {
    const int margin = r == 0 || wanted.empty() ? 0 : jpx::LiftingSteps(format);
    extents[r] = {wanted, wanted.Widen(margin).Clip(component.resolutions[r].area)};
    wanted = extents[r].window.Band(jpx::Orientation::kLL);
  }
}

// The lowest levels, which need not be built. Where nothing is wanted of them (the sample above
// lies in a high band), one of them stays as the empty source of the low band above. Where a level
// is a single sample at even coordinates, it hands on the sample of its low band unchanged (T.800
// F.3.7, a signal of one sample). Either way a tiny tile-component with many levels costs what its
// other levels do.
int SkippedLevels(const JpxLib_TileComponent& component, const LevelExtents& extents) {
  int empty = 0;
  while (empty < component.decoded_levels && extents[empty].wanted.empty()) ++empty;
  if (empty > 0) return empty - 1;
  const auto passes = [](const Area& window) {
    return window.x.size() == 1 && window.y.size() == 1 && window.x.begin % 2 == 0 &&
           window.y.begin % 2 == 0;
  };
  int levels = 0;
  while (levels < component.decoded_levels && passes(extents[levels + 1].window)) ++levels;
  return levels;
}

// Level i is resolution `skipped` + i; level 0, unless it is empty, reads the LL band of
// resolution 0.
int32_t JpxLib_IdwtSetupLevels(JpxLib_IdwtContext& context, JpxLib_Allocator& allocator,
                               const JpxLib_TileComponent& component,
                               const jpx::ComponentStyle& style, int skipped) {
  float gain = 1;
  for (int i = static_cast<int>(context.levels.size()) - 1;
       i >= 0 && !context.levels[i].wanted.empty(); --i) {
    JpxLib_IdwtLevel& level = context.levels[i];
    if (i == 0) {
      // Skipped levels with samples are single samples, which the K factors of the 9/7 filter leave
      // be.
      return JpxLib_BandCreate(level.bands[0], allocator, component, style, 0, 0, level.window,
                               gain);
    }
    const int r = skipped + i;
    const JpxLib_Resolution& resolution = component.resolutions[r];
    for (int b = 0; b < resolution.band_count; ++b) {
      const Area window = level.window.Band(resolution.bands[b].orientation);
      if (const int32_t error =
              JpxLib_BandCreate(level.bands[b], allocator, component, style, r, b, window, gain)) {
        return error;
      }
    }
    if (const int32_t error = level.rows.Allocate(allocator, context.format,
                                                  level.window.x.size() + jpx::kSynthesisPadding,
                                                  RingRows(context.format) + 1)) {
      return error;
    }
    gain = jpx::GainBelow(resolution, gain);
  }
  return kJpxOk;
}

template <SampleFormat kFormat>
class Synthesis {
 public:
  Synthesis(JpxLib_IdwtContext& context, jpx::Tier1& tier1) : context_(context), tier1_(tier1) {}

  int32_t JpxLib_LevelNextRow(size_t resolution, const void*& row) {
    JpxLib_IdwtLevel& level = context_.levels[resolution];
    row = nullptr;
    if (level.wanted.empty()) return kJpxOk;
    if (resolution == 0) return JpxLib_BandNextRow(level.bands[0], tier1_, row);
    while (level.next_row > level.front - jpx::LiftingSteps(kFormat)) {
      if (const int32_t error = JpxLib_LevelStep(resolution)) return error;
    }
    row = RingRow(level, level.next_row++) + (level.wanted.x.begin - level.window.x.begin);
    return kJpxOk;
  }

 private:
  using Sample = jpx::SampleOf<kFormat>;

  static Sample* RingRow(JpxLib_IdwtLevel& level, int64_t y) {
    return level.rows.Row<Sample>(y % RingRows(kFormat));
  }

  // Takes in the rows `front` and `front` + 1, and gives each older row its next lifting step.
  // Afterwards the rows up to the new `front` less the number of steps are finished.
  int32_t JpxLib_LevelStep(size_t resolution) {
    JpxLib_IdwtLevel& level = context_.levels[resolution];
    const Range rows = level.window.y;
    for (const int64_t y : {level.front, level.front + 1}) {
      if (!rows.Contains(y)) continue;
      if (const int32_t error = TakeInRow(resolution, y)) return error;
    }
    const auto width = static_cast<size_t>(level.window.x.size());
    if (rows.size() > 1) {
      jpx::ForEachLiftingStep<kFormat>([&]<int kStep>() {
        const int64_t y = level.front - kStep;
        if (!rows.Contains(y)) return;
        const Sample* above = RingRow(level, y > rows.begin ? y - 1 : y + 1);
        const Sample* below = RingRow(level, y + 1 < rows.end ? y + 1 : y - 1);
        jpx::LiftRow<kFormat, kStep>(RingRow(level, y), above, below, width);
      });
    } else if (rows.begin == level.front + 1) {
      Sample* only = RingRow(level, rows.begin);
      std::transform(only, only + width, only, jpx::HalveSample<Sample>);
    }
    level.front += 2;
    return kJpxOk;
  }

  // An even row comes from LL and HL, an odd one from LH and HH.
  int32_t TakeInRow(size_t resolution, int64_t y) {
    JpxLib_IdwtLevel& level = context_.levels[resolution];
    auto& [hl, lh, hh] = level.bands;
    const bool even = y % 2 == 0;
    const void* low = nullptr;
    const void* high = nullptr;
    if (const int32_t error =
            even ? JpxLib_LevelNextRow(resolution - 1, low) : JpxLib_BandNextRow(lh, tier1_, low)) {
      return error;
    }
    if (const int32_t error = JpxLib_BandNextRow(even ? hl : hh, tier1_, high)) return error;
    JpxLib_HorizontalSynthesis<kFormat>(
        level.window.x, static_cast<const Sample*>(low), static_cast<const Sample*>(high),
        level.rows.Row<Sample>(RingRows(kFormat)), RingRow(level, y));
    return kJpxOk;
  }

  JpxLib_IdwtContext& context_;
  jpx::Tier1& tier1_;
};

}  // namespace

int32_t JpxLib_IdwtCreate(JpxLib_IdwtContext& context, JpxLib_Allocator& allocator,
                          const JpxLib_TileComponent& component, const jpx::ComponentStyle& style,
                          const Area& wanted) {
  context.format = component.format;
  LevelExtents extents;
  JpxLib_LevelExtents(context.format, component, wanted, extents);
  const int skipped = SkippedLevels(component, extents);
  if (const int32_t error =
          context.levels.Resize(allocator, component.decoded_levels + 1 - skipped))
    return error;
  for (size_t i = 0; i < context.levels.size(); ++i) {
    JpxLib_IdwtLevel& level = context.levels[i];
    const LevelExtent& extent = extents[skipped + i];
    level.wanted = extent.wanted;
    // A level that stands for single samples reads what resolution 0 has of theirs.
    level.window = i == 0 ? extents[0].window : extent.window;
    level.next_row = extent.wanted.y.begin;
    level.front = level.window.y.begin & ~int64_t{1};
  }
  return JpxLib_IdwtSetupLevels(context, allocator, component, style, skipped);
}

int32_t JpxLib_IdwtNextRow(JpxLib_IdwtContext& context, jpx::Tier1& tier1, const void*& row) {
  return jpx::WithFormat(context.format, [&]<SampleFormat kFormat>() {
    return Synthesis<kFormat>(context, tier1).JpxLib_LevelNextRow(context.levels.size() - 1, row);
  });
}
