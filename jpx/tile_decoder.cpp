#include "jpx/tile_decoder.h"

#include <algorithm>
#include <array>

#include "jpx/sample_conversion.h"
#include "jpx/sample_output.h"
#include "jpx/wavelet.h"

namespace {

using jpx::kTransformedComponents;

constexpr int64_t kNoMoreRows = INT64_MAX;

// The pipeline of one output channel.
struct Channel {
  int component = 0;
  int64_t grid_step = 1;  // reference grid rows per decoded row
  jpx::Range rows_left;
  JpxLib_IdwtContext wavelet;
  jpx::ChannelOutput output;

  int64_t NextGridRow() const {
    return rows_left.empty() ? kNoMoreRows : rows_left.begin * grid_step;
  }
};

struct TileDecode {
  JpxLib_Handle& handle;
  const jpx::Options& options;
  int index;
  const JpxLib_Tile& tile;
  jpx::Tier1 tier1;
  jpx::Array<Channel> channels = {};
  // The rows that wait for the component transform, and its results, by component.
  std::array<const void*, kTransformedComponents> gathered = {};
  jpx::RowBuffer transformed = {};
  // What every row of a tile-component without coded data holds: zero is all zero bits in every
  // format.
  jpx::RowBuffer zeros = {};
};

int32_t CreateChannel(TileDecode& decode, std::span<const jpx::Area> regions, uint16_t position) {
  JpxLib_Handle& handle = decode.handle;
  Channel& channel = decode.channels[position];
  const int c = channel.component = handle.channels.order[position];
  const JpxLib_TileComponent& samples = decode.tile.components[c];
  const jpx::Component& component = handle.codestream.components[c];
  if (const int32_t error =
          JpxLib_AllocRegionBuffers(channel.output, *handle.allocator, decode.options, position,
                                    component, samples, regions[c])) {
    return error;
  }
  if (channel.output.source.empty()) return kJpxOk;
  channel.grid_step = component.step_y * samples.reduction;
  channel.rows_left = channel.output.source.y;
  if (!samples.has_data) return kJpxOk;
  return JpxLib_IdwtCreate(channel.wavelet, *handle.allocator, samples,
                           handle.codestream.StylesOf(decode.tile)[c], channel.output.source);
}

// The first three channels must be the three transformed components, in any order.
int32_t PrepareComponentTransform(TileDecode& decode) {
  constexpr std::array<uint16_t, kTransformedComponents> kComponents = {0, 1, 2};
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
  if (options.pause &&
      options.pause(options.pause_user, &decode.handle, decode.index, channel.component))
    return kJpxPaused;
  const void* row = decode.zeros.Row(0);
  if (decode.tile.components[channel.component].has_data) {
    if (const int32_t error = JpxLib_IdwtNextRow(channel.wavelet, decode.tier1, row)) return error;
  }
  const int64_t y = channel.rows_left.begin++;
  if (!decode.tile.style.component_transform || position >= kTransformedComponents)
    return JpxLib_OutputRow(channel.output, row, y);
  decode.gathered[channel.component] = row;
  return position + 1 == kTransformedComponents ? JpxLib_OutputComponentTriple(decode, y) : kJpxOk;
}

int32_t DecodeRows(TileDecode& decode) {
  while (true) {
    int64_t grid_row = kNoMoreRows;
    for (const Channel& channel : decode.channels)
      grid_row = std::min(grid_row, channel.NextGridRow());
    if (grid_row == kNoMoreRows) return kJpxOk;
    for (size_t position = 0; position < decode.channels.size(); ++position) {
      if (decode.channels[position].NextGridRow() != grid_row) continue;
      if (const int32_t error = JpxLib_DecodeComponentRow(decode, position)) return error;
    }
  }
}

}  // namespace

int32_t JpxLib_DecodeTile(JpxLib_Handle& handle, const jpx::Options& options,
                          std::span<const jpx::Area> regions, int tile_index) {
  const JpxLib_Tile& tile = handle.codestream.tiles[tile_index];
  if (!tile.built()) return kJpxOk;
  TileDecode decode = {handle, options, tile_index, tile, {handle.stream, tile.contributions}};
  if (const int32_t error = decode.channels.Resize(*handle.allocator, regions.size())) return error;
  for (uint16_t position = 0; position < regions.size(); ++position) {
    if (const int32_t error = CreateChannel(decode, regions, position)) return error;
  }
  if (tile.style.component_transform) {
    if (const int32_t error = PrepareComponentTransform(decode)) return error;
  }
  int64_t width = 0;
  for (const Channel& channel : decode.channels) {
    if (!tile.components[channel.component].has_data)
      width = std::max(width, channel.output.source.x.size());
  }
  if (width > 0) {
    if (const int32_t error =
            decode.zeros.Allocate(*handle.allocator, jpx::SampleFormat::kInt32, width, 1))
      return error;
  }
  const int32_t result = DecodeRows(decode);
  handle.codestream.coding_passes += decode.tier1.passes_run;
  return result;
}
