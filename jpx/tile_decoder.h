// Turns a tile whose packets are read into rows for the output callback.
#pragma once

#include <cstdint>
#include <span>

#include "jpx/handle.h"
#include "jpx/memory.h"
#include "jpx/sample_output.h"
#include "jpx/samples.h"
#include "jpx/wavelet.h"

namespace jpx {

// The pipeline of one output channel in one tile.
struct TileChannel {
  static constexpr int64_t kNoMoreRows = INT64_MAX;

  int component = 0;
  int64_t grid_step = 1;  // reference grid rows per decoded row
  Range rows_left;
  JpxLib_IdwtContext wavelet;
  ChannelOutput output;

  int64_t NextGridRow() const {
    return rows_left.empty() ? kNoMoreRows : rows_left.begin * grid_step;
  }
};

// Memory that the tiles of a region take turns with, so that a tile of a few samples costs no
// allocation of its own. It only grows.
struct TileMemory {
  Array<TileChannel> channels;
  Array<int32_t> output_rows;  // the rows of every channel's output stage
  // What every row of a tile-component without coded data holds: zero is all zero bits in every
  // format. Nothing writes to it.
  RowBuffer zeros;
  int64_t zeros_width = 0;
};

}  // namespace jpx

// Delivers the part of each component's region that lies in the tile, in the order of the rows on
// the reference grid and then of the channels. A tile that was never built delivers nothing.
int32_t JpxLib_DecodeTile(JpxLib_Handle& handle, const jpx::Options& options,
                          std::span<const jpx::Area> regions, int tile_index,
                          jpx::TileMemory& memory);
