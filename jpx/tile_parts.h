// Finds and reads the tile-parts of the tiles in the decode window, building those tiles on the
// way.
#pragma once

#include <cstdint>
#include <span>

#include "core/byte_reader.h"
#include "jpx/handle.h"

namespace jpx {

// A tile-part of a tile in the decode window.
struct TilePartPlace {
  int tile = 0;
  uint64_t position = 0;  // of its SOT marker
  size_t order = 0;       // among the tile-parts of the window, in the stream
  ByteReader ppm;         // the PPM data from its own share on
};

}  // namespace jpx

// The tile-parts of the tiles in the decode window, sorted by tile and then in the order of the
// stream. Only their SOT segments are read, so that each tile can be built, read and decoded in
// turn and no more than one tile's structures exist at a time. Through the TLM index the
// tile-parts of other tiles are not even touched.
int32_t JpxLib_FindTileParts(JpxLib_Handle& handle, jpx::Array<jpx::TilePartPlace>& places);

// Reads the tile-parts of one tile, building it with the first. A damaged tile-part header is
// skipped.
int32_t JpxLib_ReadTileParts(JpxLib_Handle& handle, std::span<const jpx::TilePartPlace> parts);
