// One packet (T.800 B.9, B.10): its header is decoded, and each code-block learns where in the
// input its new bytes lie. The body itself is not read.
#pragma once

#include <cstdint>

#include "jpx/bit_reader.h"
#include "jpx/coding_parameters.h"
#include "jpx/tile.h"

// Reads the next layer of a precinct and leaves `reader` at the packet behind it. A packet that
// fails adds nothing to any code-block.
int32_t JpxLib_ReadPacket(JpxLib_BitReader& reader, JpxLib_Tile& tile, jpx::PrecinctRef precinct,
                          const jpx::ComponentStyle& style);

// T.800 Table B.4: 1 to 164.
int JpxLib_ReadPassCount(JpxLib_BitReader& reader);
