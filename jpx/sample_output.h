// The last stage of a channel: its rows are scaled, cut to the region, packed and delivered.
#pragma once

#include <array>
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

  // The rows below and the packed row lie in a block that the caller gives, of `row_units`:
  // the widths of the first three and the units of the last.
  std::array<uint64_t, 4> row_widths = {};
  uint64_t row_units = 0;
  std::span<int32_t> row;         // one of the source
  std::span<int32_t> kept_row;    // scaling down, the running means; scaling up, the previous row
  std::span<int32_t> scaled_row;  // scaling up, one of the target
  std::span<uint8_t> packed;
};

}  // namespace jpx

// Sets `output` up but for the memory of its rows. Its source is empty when the tile has nothing
// in the region.
void JpxLib_PlanOutput(jpx::ChannelOutput& output, const jpx::Options& options, uint16_t channel,
                       const jpx::Component& component, const JpxLib_TileComponent& samples,
                       const jpx::Area& region);

// Lays the rows out in `block`, of the output's row units.
void JpxLib_PlaceOutputRows(jpx::ChannelOutput& output, std::span<int32_t> block);

// Takes the rows of the source in order, in the tile-component's sample format.
int32_t JpxLib_OutputRow(jpx::ChannelOutput& output, const void* row, int64_t y);
