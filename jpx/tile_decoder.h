// Turns a tile whose packets are read into rows for the output callback.
#pragma once

#include <cstdint>
#include <span>

#include "jpx/handle.h"

// Delivers the part of each component's region that lies in the tile, in the order of the rows on
// the reference grid and then of the channels. A tile that was never built delivers nothing.
int32_t JpxLib_DecodeTile(JpxLib_Handle& handle, const jpx::Options& options,
                          std::span<const jpx::Area> regions, int tile_index);
