// A popularity quantiser with four bits a channel.

#pragma once

#include <cstdint>

#include "graphics/dib/dib_source.h"

// Writes a rectangle of a 24-bit or 32-bit RGB `source` as indices into a `palette` of 256 entries:
// the most frequent colours of the whole source, the commonest first. Their low four bits are 0.
bool KV_QuantizeToPalette(uint8_t* dest, int dest_pitch, int width, int height,
                          const CKV_DIBSource* source, int left, int top, uint32_t* palette);
