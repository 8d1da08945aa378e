// The last stage of a channel: its rows are scaled, cut to the region, packed and delivered.
#pragma once

#include <cstdint>
#include <span>

#include "jpx/handle.h"
#include "jpx/memory.h"
#include "jpx/tile.h"

namespace jpx {

// One channel in one tile.
struct ChannelOutput {
  const Options* options = nullptr;
  uint16_t channel = 0;
  Component component;
  const JpxLib_TileComponent* samples = nullptr;

  // In samples at the output scale.
  Area region;
  Area scaled;  // the whole tile-component
  Area target;  // what the two have in common
  // The samples of the decoded resolution that go into the target.
  Area source;

  // The rows below and the packed row share one block: a tile of a few samples then costs one
  // allocation a channel.
  Array<int32_t> buffer;
  std::span<int32_t> row;         // one of the source
  std::span<int32_t> kept_row;    // scaling down, the running means; scaling up, the previous row
  std::span<int32_t> scaled_row;  // scaling up, one of the target
  std::span<uint8_t> packed;
};

}  // namespace jpx

// Sets `output` up. Its source is empty when the tile has nothing in the region.
int32_t JpxLib_AllocRegionBuffers(jpx::ChannelOutput& output, JpxLib_Allocator& allocator,
                                  const jpx::Options& options, uint16_t channel,
                                  const jpx::Component& component,
                                  const JpxLib_TileComponent& samples, const jpx::Area& region);

// Takes the rows of the source in order, in the tile-component's sample format.
int32_t JpxLib_OutputRow(jpx::ChannelOutput& output, const void* row, int64_t y);
