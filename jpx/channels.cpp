/*
 * Works out which component or palette column feeds each output channel, and in which role.
 * JpxLib_MapChannels completes the component mapping, sizes the arrays of the ChannelMap and lets
 * a Mapper fill them. MapPalette handles the palette's columns, if there are any, and
 * MapDirectChannels the remaining components; both place colours first, then opacities, then what
 * is left over. They share the counters channels_ and positions_, so MapPalette has to run first.
 */
#include "jpx/channels.h"

#include <algorithm>
#include <bitset>

#include "jpx/coding_parameters.h"

namespace {

constexpr int32_t kNoAssociation = 65535;

// With 0, the result for kNone, no channel is given a colour role.
int ColourCount(const jpx::ColourSpec& colour) {
  switch (colour.space) {
    case JpxLib_ColorSpace::kGrey: return 1;
    case JpxLib_ColorSpace::kSrgb:
    case JpxLib_ColorSpace::kSycc:
    case JpxLib_ColorSpace::kLab: return 3;
    case JpxLib_ColorSpace::kCmyk: return 4;
    case JpxLib_ColorSpace::kIcc: return static_cast<int>(colour.icc.channels);
    case JpxLib_ColorSpace::kNone: break;
  }
  return 0;
}

// Sends component 0 through every palette column: three columns give {0, true, 0}, {0, true, 1}
// and {0, true, 2}. Without a palette the mapping stays empty.
int32_t JpxLib_DefaultComponentMapping(JpxLib_Allocator& allocator, JpxLib_ImageInfo& info) {
  if (const int32_t error = info.mapping.Resize(allocator, info.palette.precisions.size()))
    return error;
  uint8_t column = 0;
  for (JpxLib_ComponentMapping& entry : info.mapping) entry = {0, true, column++};
  return kJpxOk;
}

// An opacity that is defined once for each of several colours becomes one for the whole image.
int32_t MergeRepeatedDefinitions(JpxLib_Allocator& allocator,
                                 jpx::Array<JpxLib_ChannelDefinition>& definitions) {
  // Points into `definitions` itself, which is compacted in place. Entries already kept do not
  // move, since later ones are written behind them and the array is only cut at the end.
  jpx::Array<JpxLib_Channel*> first_of_channel;
  size_t kept = 0;
  for (const JpxLib_ChannelDefinition definition : definitions) {
    if (definition.role.type != JpxLib_Channel::kColour) {
      if (const int32_t error = first_of_channel.GrowTo(allocator, definition.channel + 1))
        return error;
      JpxLib_Channel*& first = first_of_channel[definition.channel];
      if (first) {
        // Opacity definitions of channel 3 for colours 1, 2 and 3 shrink to one with association
        // 0, the whole image. A first entry without an association keeps that value.
        if (first->association != kNoAssociation) first->association = 0;
        continue;
      }
      first = &definitions[kept].role;
    }
    definitions[kept++] = definition;
  }
  definitions.Truncate(kept);
  return kJpxOk;
}

// Fills a map whose arrays have their final sizes.
class Mapper {
 public:
  Mapper(const JpxLib_ImageInfo& info, jpx::ChannelMap& map)
      : info_(info), map_(map), colours_(ColourCount(info.colour)) {}

  // Fills one channel for each palette column, then puts the component that holds the palette
  // indices first in map_.order.
  int32_t MapPalette() {
    for (int colour = 1; colour <= colours_ && !Full(); ++colour) {
      const JpxLib_ChannelDefinition* definition = FindColour(colour);
      // Without definitions, colour n is channel n - 1. Once there are any, a missing colour is an
      // error instead of a reason to fall back on that rule.
      if (!definition && !info_.definitions.empty()) return kJpxUndefinedColour;
      const size_t channel = definition ? definition->channel : colour - 1;
      if (channel >= info_.mapping.size() || !info_.mapping[channel].through_palette)
        return kJpxBadMapping;
      if (const int32_t error =
              AddColumn(info_.mapping[channel].column, {JpxLib_Channel::kColour, colour}))
        return error;
    }
    for (int association = 0; association <= colours_ && !Full(); ++association) {
      const JpxLib_ChannelDefinition* definition = FindOpacity(association);
      if (!definition) continue;
      if (definition->channel >= info_.mapping.size()) return kJpxBadComponentIndex;
      const JpxLib_ComponentMapping& entry = info_.mapping[definition->channel];
      // An opacity that bypasses the palette is left for MapDirectChannels, which looks it up
      // again.
      if (!entry.through_palette) continue;
      if (const int32_t error = AddColumn(entry.column, definition->role)) return error;
    }
    // Needs no bound on `column`: while fewer channels than columns are filled, some column is
    // still unused, even if another was used twice.
    for (size_t column = 0; channels_ < map_.columns.size(); ++column) {
      if (used_columns_[column]) continue;
      if (const int32_t error = AddColumn(column, {})) return error;
    }
    const auto* index = std::find_if(info_.mapping.begin(), info_.mapping.end(),
                                     [](const auto& entry) { return entry.through_palette; });
    return index == info_.mapping.end() ? kJpxBadMapping : AddPosition(index->component);
  }

  int32_t MapDirectChannels() {
    for (int colour = 1; colour <= colours_; ++colour) {
      if (const int32_t error = AddDefined(FindColour(colour))) return error;
    }
    for (int association = 0; association <= colours_; ++association) {
      if (const int32_t error = AddDefined(FindOpacity(association))) return error;
    }
    // Takes the components that nothing has claimed. Without definitions they receive the colours
    // in turn: four sRGB components get colours 1, 2 and 3 and an empty role. If there are
    // definitions, the leftovers all get an empty role.
    for (size_t component = 0; !Full(); ++component) {
      if (used_components_[component]) continue;
      const int colour = static_cast<int>(channels_) + 1;
      const bool is_colour = colour <= colours_ && info_.definitions.empty();
      if (const int32_t error = AddPosition(component)) return error;
      map_.channels[channels_++] =
          is_colour ? JpxLib_Channel{JpxLib_Channel::kColour, colour} : JpxLib_Channel{};
    }
    return kJpxOk;
  }

 private:
  bool Full() const { return channels_ == map_.channels.size(); }

  template <typename Matches>
  const JpxLib_ChannelDefinition* Find(Matches matches) const {
    const auto* found =
        std::find_if(info_.definitions.begin(), info_.definitions.end(),
                     [&](const auto& definition) { return matches(definition.role); });
    return found == info_.definitions.end() ? nullptr : found;
  }
  const JpxLib_ChannelDefinition* FindColour(int colour) const {
    return Find([=](JpxLib_Channel role) {
      return role == JpxLib_Channel{JpxLib_Channel::kColour, colour};
    });
  }
  const JpxLib_ChannelDefinition* FindOpacity(int association) const {
    return Find(
        [=](JpxLib_Channel role) { return role.IsOpacity() && role.association == association; });
  }

  int32_t AddColumn(size_t column, JpxLib_Channel role) {
    if (column >= map_.columns.size() || channels_ >= map_.columns.size()) return kJpxBadMapping;
    const jpx::PaletteTable& palette = info_.palette;
    used_columns_[column] = true;
    map_.depths[channels_] = static_cast<uint8_t>(palette.Depth(column));
    map_.signs[channels_] = palette.IsSigned(column);
    // The values lie column after column, so with 256 entries column 2 begins at 512. The pointer
    // leads into info_.palette, which must therefore outlive the map.
    map_.columns[channels_] = &palette.values[column * palette.entries];
    map_.channels[channels_++] = role;
    return kJpxOk;
  }

  int32_t AddPosition(size_t component) {
    if (component >= map_.order.size()) return kJpxBadMapping;
    used_components_[component] = true;
    // Stays within the array because the callers that add direct channels test Full() first, and
    // MapPalette adds only the first position.
    map_.order[positions_++] = static_cast<uint16_t>(component);
    return kJpxOk;
  }

  // Adds the channel of a definition, if there is one and it does not come from the palette.
  int32_t AddDefined(const JpxLib_ChannelDefinition* definition) {
    // Once all channels are filled, further definitions are ignored. Unlike in MapPalette, a
    // missing colour is no error here.
    if (!definition || Full()) return kJpxOk;
    size_t component = definition->channel;
    if (!info_.mapping.empty()) {
      if (component >= info_.mapping.size()) return kJpxBadMapping;
      if (info_.mapping[component].through_palette) return kJpxOk;
      // A definition names a channel, and the mapping, where there is one, tells which component
      // that is.
      component = info_.mapping[component].component;
    }
    map_.channels[channels_++] = definition->role;
    return AddPosition(component);
  }

  const JpxLib_ImageInfo& info_;
  jpx::ChannelMap& map_;
  const int colours_;
  // How many are filled. Behind the palette the two advance together, and are full together.
  size_t channels_ = 0;
  // With 2 components and 3 columns, MapPalette leaves channels_ at 3 of 4 and positions_ at 1 of
  // 2, so one more step fills both.
  size_t positions_ = 0;
  std::bitset<UINT8_MAX> used_columns_;
  std::bitset<jpx::kMaxComponents> used_components_;
};

}  // namespace

int32_t JpxLib_MapChannels(JpxLib_Allocator& allocator, JpxLib_ImageInfo& info, size_t components,
                           jpx::ChannelMap& map) {
  const size_t columns = info.palette.precisions.size();
  if (columns == 0 && !info.mapping.empty()) return kJpxMappingWithoutPalette;
  // The columns take the place of the one component that holds their indices: 2 components and 3
  // columns give 2 + 3 - 1 = 4 channels.
  const size_t channels = columns > 0 ? components + columns - 1 : components;
  // More definitions than channels means that repeats are likely, and only then are they merged.
  // Any failure in this chain is reported as a lack of memory.
  if ((info.mapping.empty() && JpxLib_DefaultComponentMapping(allocator, info)) ||
      (info.definitions.size() > channels &&
       MergeRepeatedDefinitions(allocator, info.definitions)) ||
      map.order.Resize(allocator, components) || map.channels.Resize(allocator, channels) ||
      map.depths.Resize(allocator, columns) || map.signs.Resize(allocator, columns) ||
      map.columns.Resize(allocator, columns)) {
    return kJpxOutOfMemory;
  }
  // Stores the addresses of arrays that the Mapper fills afterwards, so they must have their final
  // sizes by now; a later resize could leave these pointers dangling.
  map.palette = {static_cast<int32_t>(info.palette.entries), static_cast<int32_t>(columns),
                 map.depths.data(), map.signs.data(), map.columns.data()};

  Mapper mapper(info, map);
  if (columns > 0) {
    if (const int32_t error = mapper.MapPalette()) return error;
  }
  return mapper.MapDirectChannels();
}
