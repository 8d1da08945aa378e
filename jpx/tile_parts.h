// Finds and reads the tile-parts of the tiles in the decode window, building those tiles on the
// way.
#pragma once

#include <cstdint>

#include "jpx/handle.h"

// One after the other, up to EOC or the end of the data. A damaged tile-part header is skipped.
int32_t JpxLib_ReadTileParts(JpxLib_Handle& handle);

// Through the TLM index, without touching the tile-parts of other tiles.
int32_t JpxLib_ReadTilePartsByTlm(JpxLib_Handle& handle);
