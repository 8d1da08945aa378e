/*
 * Turns the code-blocks of one built tile into output rows, pulled one at a time through each
 * channel. JpxLib_DecodeTile plans the channels first, because the shared buffers, the wavelets
 * and the component transform are sized from the planned source areas. DecodeRows then keeps
 * picking the lowest pending row on the reference grid and decodes it in the channels that have
 * one there. Such a row comes from the channel's wavelet or from the shared zeros, and goes
 * straight to the output stage or waits until the three transformed components are together.
 */
#include "jpx/tile_decoder.h"

#include <algorithm>
#include <array>

#include "jpx/sample_conversion.h"
#include "jpx/sample_output.h"
#include "jpx/wavelet.h"

namespace {

using jpx::kTransformedComponents;

using Channel = jpx::TileChannel;

// The six members without a default are filled by position in JpxLib_DecodeTile, so their order
// matters, and `channels` must stay behind `memory`, which initialises it. All channels share one
// `tier1`, so its counters cover the whole tile.
struct TileDecode {
  JpxLib_Handle& handle;
  const jpx::Options& options;
  int index;
  const JpxLib_Tile& tile;
  jpx::TileMemory& memory;
  jpx::Tier1 tier1;
  jpx::Array<Channel>& channels = memory.channels;
  // The rows that wait for the component transform, and its results, by component.
  std::array<const void*, kTransformedComponents> gathered = {};
  jpx::RowBuffer transformed = {};
};

// `position` counts output channels and `c` codestream components. With the order 2, 1, 0,
// position 0 takes component 2 and regions[2].
void PlanChannel(TileDecode& decode, std::span<const jpx::Area> regions, uint16_t position) {
  const JpxLib_Handle& handle = decode.handle;
  Channel& channel = decode.channels[position];
  const int c = channel.component = handle.channels.order[position];
  const JpxLib_TileComponent& samples = decode.tile.components[c];
  const jpx::Component& component = handle.codestream.components[c];
  JpxLib_PlanOutput(channel.output, decode.options, position, component, samples, regions[c]);
  // With a step_y of 2 and a reduction of 4, decoded row 3 lies at grid row 24.
  channel.grid_step = component.step_y * samples.reduction;
  // A source without columns may still have a range of rows; the empty range keeps DecodeRows from
  // asking for them.
  channel.rows_left = channel.output.source.empty() ? jpx::Range{} : channel.output.source.y;
}

// The output rows of all channels, and the row of zeros for those without coded data, in the
// memory that the tiles share.
int32_t JpxLib_AllocRegionBuffers(TileDecode& decode) {
  uint64_t units = 0;
  int64_t zeros_width = 0;
  for (const Channel& channel : decode.channels) {
    units += channel.output.row_units;
    if (!decode.tile.components[channel.component].has_data)
      zeros_width = std::max(zeros_width, channel.output.source.x.size());
  }
  JpxLib_Allocator& allocator = *decode.handle.allocator;
  jpx::TileMemory& memory = decode.memory;
  if (const int32_t error = memory.output_rows.GrowTo(allocator, units)) return error;
  if (zeros_width > memory.zeros_width) {
    // Samples of 32 bits are as wide as those of any format, so one row serves the 16-bit formats
    // too.
    if (const int32_t error =
            memory.zeros.Allocate(allocator, jpx::SampleFormat::kInt32, zeros_width, 1))
      return error;
    memory.zeros_width = zeros_width;
  }
  // Taken only after the growth, which may move the memory. An earlier tile may have left more
  // than `units`. Channels of 100, 50 and 50 units start at 0, 100 and 150.
  std::span<int32_t> rest(memory.output_rows.data(), units);
  for (Channel& channel : decode.channels) {
    JpxLib_PlaceOutputRows(channel.output, rest.first(channel.output.row_units));
    rest = rest.subspan(channel.output.row_units);
  }
  return kJpxOk;
}

int32_t CreateWavelet(TileDecode& decode, Channel& channel) {
  const JpxLib_TileComponent& samples = decode.tile.components[channel.component];
  // JpxLib_DecodeComponentRow never touches the wavelet of such a channel: it has no rows, or it
  // reads the zeros.
  if (channel.output.source.empty() || !samples.has_data) return kJpxOk;
  const JpxLib_Handle& handle = decode.handle;
  return JpxLib_IdwtCreate(channel.wavelet, *handle.allocator, samples,
                           handle.codestream.StylesOf(decode.tile)[channel.component],
                           channel.output.source);
}

// The first three channels must be the three transformed components, in any order.
int32_t PrepareComponentTransform(TileDecode& decode) {
  constexpr std::array<uint16_t, kTransformedComponents> kComponents = {0, 1, 2};
  // The order 2, 0, 1 passes; 0, 0, 1 and 0, 1, 3 do not, as they would leave an entry of
  // `gathered` unfilled.
  if (!std::is_permutation(kComponents.begin(), kComponents.end(),
                           decode.handle.channels.order.begin()))
    return kJpxBadComponentIndex;
  return decode.transformed.Allocate(*decode.handle.allocator, decode.tile.components[0].format,
                                     decode.channels[0].output.source.x.size(),
                                     kTransformedComponents);
}

int32_t JpxLib_OutputComponentTriple(TileDecode& decode, int64_t y) {
  const jpx::SampleFormat format = decode.tile.components[0].format;
  const auto count = static_cast<size_t>(decode.channels[0].output.source.x.size());
  const auto transform = IsReversible(format) ? JpxLib_InverseRct : JpxLib_InverseIct;
  transform(format, decode.gathered, count, decode.transformed);
  // Both `gathered` and `transformed` are indexed by component, so each channel finds its own
  // result whatever the channel order.
  for (Channel& channel : std::span(decode.channels).first(kTransformedComponents)) {
    if (const int32_t error =
            JpxLib_OutputRow(channel.output, decode.transformed.Row(channel.component), y))
      return error;
  }
  return kJpxOk;
}

int32_t JpxLib_DecodeComponentRow(TileDecode& decode, size_t position) {
  Channel& channel = decode.channels[position];
  const jpx::Options& options = decode.options;
  // Asked before each row of each channel, thus three times for one transformed triple, and before
  // the row is counted as taken.
  if (options.pause &&
      options.pause(options.pause_user, &decode.handle, decode.index, channel.component))
    return kJpxPaused;
  const void* row = decode.memory.zeros.Row(0);
  if (decode.tile.components[channel.component].has_data) {
    if (const int32_t error = JpxLib_IdwtNextRow(channel.wavelet, decode.tier1, row)) return error;
  }
  const int64_t y = channel.rows_left.begin++;
  if (!decode.tile.style.component_transform || position >= kTransformedComponents)
    return JpxLib_OutputRow(channel.output, row, y);
  decode.gathered[channel.component] = row;
  // The first two channels only store their row. The third completes the set, and its `y` stands
  // for all three, whose rows must therefore run in step.
  return position + 1 == kTransformedComponents ? JpxLib_OutputComponentTriple(decode, y) : kJpxOk;
}

// With grid steps of 1 and 2 and rows from 0, grid row 0 decodes both channels, row 1 the first
// alone and row 2 both again. Decoding advances the channel's range, which is what ends the loop.
int32_t DecodeRows(TileDecode& decode) {
  while (true) {
    int64_t grid_row = Channel::kNoMoreRows;
    for (const Channel& channel : decode.channels)
      grid_row = std::min(grid_row, channel.NextGridRow());
    if (grid_row == Channel::kNoMoreRows) return kJpxOk;
    for (size_t position = 0; position < decode.channels.size(); ++position) {
      if (decode.channels[position].NextGridRow() != grid_row) continue;
      if (const int32_t error = JpxLib_DecodeComponentRow(decode, position)) return error;
    }
  }
}

}  // namespace

int32_t JpxLib_DecodeTile(JpxLib_Handle& handle, const jpx::Options& options,
                          std::span<const jpx::Area> regions, int tile_index,
                          jpx::TileMemory& memory) {
  const JpxLib_Tile& tile = handle.codestream.tiles[tile_index];
  if (!tile.built()) return kJpxOk;
  TileDecode decode = {handle, options, tile_index,
                       tile,   memory,  {handle.stream, tile.contributions}};
  // The channels of the last tile are planned anew, field by field.
  if (const int32_t error = decode.channels.Resize(*handle.allocator, regions.size())) return error;
  for (uint16_t position = 0; position < regions.size(); ++position)
    PlanChannel(decode, regions, position);
  if (const int32_t error = JpxLib_AllocRegionBuffers(decode)) return error;
  for (Channel& channel : decode.channels) {
    if (const int32_t error = CreateWavelet(decode, channel)) return error;
  }
  if (tile.style.component_transform) {
    if (const int32_t error = PrepareComponentTransform(decode)) return error;
  }
  // Held back rather than returned at once, so that a pause or an error also drops the wavelets
  // and adds up the counters.
  const int32_t result = DecodeRows(decode);
  // A tile's wavelets hold rows of its own width; the next tile makes its own.
  for (Channel& channel : decode.channels) channel.wavelet = {};
  handle.codestream.coding_passes += decode.tier1.passes_run;
  handle.codestream.groups_refined_at_once += decode.tier1.passes.groups_refined_at_once;
  return result;
}
