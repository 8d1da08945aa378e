// The order of a tile's packets (T.800 B.12).
#pragma once

#include <cstdint>

#include "jpx/codestream.h"
#include "jpx/markers.h"
#include "jpx/stream.h"

namespace jpx {

// Reads the packets of a tile-part of a built and planned tile, going on where its last one
// stopped. In LRCP and RLCP a damaged or short packet ends the tile quietly; in the others it is a
// failure.
int32_t WalkPackets(JpxLib_Stream& stream, JpxLib_Codestream& codestream, TilePart& part);

}  // namespace jpx
